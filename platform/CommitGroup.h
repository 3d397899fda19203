#pragma once
// Writers that come while others wait for the write turn may share one
// commit: each runs its statements in its own turn, inside a savepoint of
// one transaction that stays open on the turn's handle, and a later writer
// commits them all. Most of a small change's cost is its commit (each
// page of the file it touched is written to the log, and a post touches
// the same tails of the same indexes as the posts around it), so a group
// of posts commits in little more than the time of one.
//
// A member learns its group's outcome before it answers: its work is
// stored only once the group is committed, and a failed commit fails
// every member. A group ends when no one else waits for the turn, when it
// is full or old (so that no member waits long), when a writer that does
// not share its commit takes the turn, or, should no one come, by a member
// that waited kPatience for it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

class CommitGroup {
public:
    using Time = std::chrono::steady_clock::time_point;
    static constexpr std::size_t kMostMembers = 32;
    static constexpr std::chrono::microseconds kLongestOpen{5000};
    static constexpr std::chrono::milliseconds kPatience{20};

    // By the turn's holder.
    // The turn's handle is in the group's transaction.
    bool Open() const { return open_; }
    void Opened();
    // Members whose work the open group holds.
    std::size_t Members() const { return members_; }
    // A member's work is in at `now`: the number of its group.
    std::uint64_t Join(Time now);
    // Whether the group takes no more members: its first has waited long.
    bool Full(Time now) const {
        return members_ >= kMostMembers || (members_ > 0 && now - firstJoined_ >= kLongestOpen);
    }
    // The group's transaction is over: committed when `failure` is null.
    // Its members learn it at the next WakeMembers.
    void Ended(std::exception_ptr failure);
    // Wakes the members of the groups ended since the last call. The turn
    // calls it once it has passed the turn on: woken inside the turn, a
    // member took the holder's core, and the turn waited for the member's
    // page to finish.
    void WakeMembers();

    // By a member, out of the turn: the outcome of group `number` (null
    // when committed), or nothing when it is still open at `until`.
    std::optional<std::exception_ptr> Outcome(std::uint64_t number, Time until);
    // Whether group `number` is still the open one (the turn is held).
    bool StillOpen(std::uint64_t number) const { return open_ && number_ == number; }

    // What members hear whose work is not stored, or may not be.
    static std::exception_ptr Lost();

private:
    static constexpr std::size_t kFailuresKept = 64;

    bool open_ = false;  // these four only change in the turn
    std::size_t members_ = 0;
    Time firstJoined_;
    std::uint64_t number_ = 1;  // of the open group, or the next one

    std::mutex lock_;  // guards the two below
    std::condition_variable ended_;
    std::uint64_t endedUpTo_ = 0;
    std::deque<std::pair<std::uint64_t, std::exception_ptr>> failures_;  // the last groups that failed
    std::uint64_t forgottenUpTo_ = 0;  // failures of groups up to this one are no longer kept
    std::atomic<bool> wakeDue_{false};  // a group ended since the members were last woken
};

}  // namespace platform
