#include "platform/CommitGroup.h"

#include <algorithm>

#include "platform/Error.h"

namespace platform {

void CommitGroup::Opened() {
    open_ = true;
    members_ = 0;
}

std::uint64_t CommitGroup::Join(Time now) {
    if (members_++ == 0) firstJoined_ = now;
    return number_;
}

void CommitGroup::Ended(std::exception_ptr failure) {
    const std::uint64_t number = number_;
    open_ = false;
    members_ = 0;
    ++number_;
    {
        std::lock_guard guard(lock_);
        endedUpTo_ = number;
        if (failure) {
            failures_.emplace_back(number, std::move(failure));
            if (failures_.size() > kFailuresKept) {
                forgottenUpTo_ = failures_.front().first;
                failures_.pop_front();
            }
        }
        wakeDue_ = true;
    }
}

// Every release of the turn asks, so the common answer (nothing ended)
// takes no lock; the outcome itself was set under the lock.
void CommitGroup::WakeMembers() {
    if (wakeDue_.exchange(false)) ended_.notify_all();
}

std::optional<std::exception_ptr> CommitGroup::Outcome(std::uint64_t number, Time until) {
    std::unique_lock guard(lock_);
    if (!ended_.wait_until(guard, until, [&] { return endedUpTo_ >= number; })) return std::nullopt;
    const auto failed = std::find_if(failures_.begin(), failures_.end(),
                                     [&](const auto& entry) { return entry.first == number; });
    if (failed != failures_.end()) return failed->second;
    // Too long ago to tell: never answered as stored when it may not be.
    if (number <= forgottenUpTo_) return Lost();
    return nullptr;
}

std::exception_ptr CommitGroup::Lost() {
    return std::make_exception_ptr(RuntimeError(kErrDatabase, kSharedCommitFailedText, kBoardSource, kUnavailable));
}

}  // namespace platform
