#include "platform/Connection.h"

#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <utility>

#include "platform/DataSources.h"
#include "platform/Error.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteSqlText.h"
#include "platform/Strings.h"
#include "platform/WaitMark.h"
#include "platform/WriteTurn.h"

namespace platform {

namespace {

// The value of DATA SOURCE (or DSN) in "key=value;key=value".
std::optional<std::string> DataSourceName(const std::string& connectionString) {
    for (const std::string& part : Split(connectionString, ";")) {
        std::size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(part.substr(0, eq));
        if (EqualsIgnoreCase(key, "DATA SOURCE") || EqualsIgnoreCase(key, "DSN"))
            return Trim(part.substr(eq + 1));
    }
    return std::nullopt;
}

// Until group `group` of `turn` is committed; raises its failure.
void WaitForSharedCommit(WriteTurn& turn, std::uint64_t group) {
    const WaitMark waiting;
    for (;;) {
        const auto outcome = turn.Group().Outcome(group, std::chrono::steady_clock::now() + CommitGroup::kPatience);
        if (outcome) {
            if (*outcome) std::rethrow_exception(*outcome);
            return;
        }
        try {
            turn.EndGroupIfStillOpen(group);
        } catch (const RuntimeError&) {
            // The line is full: whoever is in it ends the group.
        }
    }
}

}  // namespace

const char* const kBusyWithLongChange =
    "论坛正在进行一项费时的管理操作，你的数据没有保存，请过几分钟再试。";

Connection::Connection() = default;

Connection::~Connection() {
    try {
        Close();
    } catch (...) {
    }
}

void Connection::Open(const std::string& connectionString) {
    auto name = DataSourceName(connectionString);
    if (!name) SqliteDatabase::Fail(kNoDataSourceText);
    auto path = DataSources::Lookup(*name);
    if (!path) SqliteDatabase::Fail(kDataSourceNotFoundText + *name);
    OpenFile(*path);
}

void Connection::OpenFile(const std::string& path) {
    if (db_) SqliteDatabase::Fail(kConnectionOpenText);
    db_ = AcquireDatabase(path);
}

void Connection::Close() {
    if (!db_) return;
    db_->EndSnapshot();
    // The turn is passed on even when the rollback fails.
    std::exception_ptr failure;
    if (shared_) {
        try {
            RollbackTrans();
        } catch (...) {
            failure = std::current_exception();
        }
    } else if (!sqlite3_get_autocommit(db_->handle())) {
        try {
            db_->Exec("ROLLBACK");
        } catch (...) {
            failure = std::current_exception();
        }
    }
    EndWriteTurn();
    db_.reset();
    if (failure) std::rethrow_exception(failure);
}

ObjectState Connection::State() const { return db_ ? ObjectState::Open : ObjectState::Closed; }

std::shared_ptr<SqliteDatabase> Connection::Database() const {
    if (!db_) SqliteDatabase::Fail(kConnectionClosedText);
    return db_;
}

long Connection::Execute(const std::string& sql, const SqlParams& params) {
    auto db = Database();
    if (IsSetDateFormat(sql)) return 0;
    SqliteStatement statement(db, sql);
    statement.Bind(params);
    while (statement.Step()) {
    }
    return statement.ReadOnly() ? 0 : sqlite3_changes(db->handle());
}

void Connection::BeginTrans(CommitSharing commit) {
    WriteTurn& turn = TurnToWrite();
    // A writer that waits longer than SQLite's own busy timeout goes on to
    // SQLite's lock (which then decides) with its own handle, so a thread
    // that already holds a turn cannot lock itself out.
    if (turn.Acquire(std::chrono::milliseconds(kLockWaitMilliseconds)))
        TakeTurn(turn);
    else if (turn.HeldByOthersLongChange())
        SqliteDatabase::Fail(kBusyWithLongChange);
    db_->StartWriting();
    try {
        BeginOnTurnHandle(commit);
    } catch (...) {
        EndWriteTurn();
        throw;
    }
}

// A shared commit's writer joins the open group in a savepoint of its own,
// or opens one; any other writer first ends the group it finds open.
void Connection::BeginOnTurnHandle(CommitSharing commit) {
    const bool shares = own_ && commit == CommitSharing::WithOthers;
    if (!(shares && writeTurn_.Turn().Group().Open())) {
        ReadyTurnHandle(commit);
        SqliteStatement::Run(db_, "BEGIN IMMEDIATE");
        if (shares) writeTurn_.Turn().Group().Opened();
    }
    if (shares) {
        SqliteStatement::Run(db_, "SAVEPOINT shared_commit");
        shared_ = true;
    }
}

// Before BEGIN on the turn's handle: a group found open is ended, and the
// statement journals go where this transaction's belong. A post's (its
// row, its indexes, the rows its triggers update) outgrows SQLite's 64 KiB:
// on a file it was made, written and deleted in every turn. A group's stays
// in memory, as each member's part is let go at its end; other changes may
// be large, and theirs go to a file past that size.
void Connection::ReadyTurnHandle(CommitSharing commit) {
    if (!own_) return;
    WriteTurn& turn = writeTurn_.Turn();
    // Its members need not wait for this transaction too.
    if (turn.Group().Open()) {
        turn.EndGroup();
        turn.Group().WakeMembers();
    }
    db_->KeepStatementJournalsInMemory(commit == CommitSharing::WithOthers);
}

bool Connection::TryBeginTrans() {
    WriteTurn& turn = TurnToWrite();
    if (!turn.TryAcquire()) return false;
    TakeTurn(turn);
    db_->StartWriting();
    try {
        ReadyTurnHandle(CommitSharing::Alone);
        if (db_->TryExec("BEGIN IMMEDIATE")) return true;
    } catch (...) {
        EndWriteTurn();
        throw;
    }
    EndWriteTurn();
    return false;
}

// The file's write turn, for a connection about to begin a transaction.
WriteTurn& Connection::TurnToWrite() {
    if (InTransaction()) SqliteDatabase::Fail(kTransactionOpenText);
    Database()->EndSnapshot();
    return WriteTurn::Of(FilePath());
}

// The transaction runs on the turn's handle; this connection's own handle
// waits for its end. It reads without its memory map from now on, as a
// handle that writes does (see SqliteDatabase::StartWriting).
void Connection::TakeTurn(WriteTurn& turn) {
    writeTurn_ = HeldTurn(turn);
    std::shared_ptr<SqliteDatabase> writer;
    try {
        writer = turn.Writer();
    } catch (...) {
        writeTurn_.Reset();
        throw;
    }
    if (!writer) return;
    db_->ReadWithoutMap();
    own_ = std::exchange(db_, std::move(writer));
}

void Connection::CommitTrans() {
    if (!shared_) {
        SqliteStatement::Run(Database(), "COMMIT");
        EndWriteTurn();
        return;
    }
    try {
        SqliteStatement::Run(db_, "RELEASE shared_commit");
    } catch (...) {
        try {
            RollbackTrans();
        } catch (...) {
        }
        throw;
    }
    shared_ = false;
    WriteTurn& turn = writeTurn_.Turn();
    const auto now = std::chrono::steady_clock::now();
    const std::uint64_t group = turn.Group().Join(now);
    // Left open while the next writer may add to it.
    if (turn.OthersWaiting() && !turn.Group().Full(now)) {
        EndWriteTurn(true);
        WaitForSharedCommit(turn, group);
        return;
    }
    const std::exception_ptr failure = turn.EndGroup();
    EndWriteTurn();
    if (failure) std::rethrow_exception(failure);
}

void Connection::RollbackTrans() {
    if (!shared_) {
        Database()->Exec("ROLLBACK");
        EndWriteTurn();
        return;
    }
    // Only this writer's part goes; the group's other members keep theirs.
    shared_ = false;
    std::exception_ptr failure;
    try {
        db_->Exec("ROLLBACK TO shared_commit");
        db_->Exec("RELEASE shared_commit");
    } catch (...) {
        failure = std::current_exception();
    }
    EndWriteTurn();
    if (failure) std::rethrow_exception(failure);
}

// Back to the connection's own handle; the next writer goes first, then
// the log's checkpoint if one fell due.
void Connection::EndWriteTurn(bool groupStaysOpen) {
    if (!db_) return;
    shared_ = false;
    if (writeTurn_.Owns() && own_ && !groupStaysOpen && writeTurn_.Turn().Group().Open())
        writeTurn_.Turn().EndGroup();
    if (writeTurn_.Owns() && !groupStaysOpen) db_->RestartLogIfDue();
    const bool checkpointDue = db_->EndWriting();
    if (own_) {
        db_->ResetUnfinishedStatements();
        // Never hand the next writer an open transaction but its group's.
        if (!groupStaysOpen) db_->RollBackWhatIsOpen();
        turnIdentity_ = sqlite3_last_insert_rowid(db_->handle());
        db_ = std::exchange(own_, nullptr);
        ownChangesAfterTurn_ = sqlite3_total_changes(db_->handle());
    }
    writeTurn_.Reset();
    if (checkpointDue) db_->Checkpoint();
}

void Connection::MarkLongChange() {
    if (!InTransaction()) SqliteDatabase::Fail(kNoTransactionText);
    if (writeTurn_.Owns()) writeTurn_.Turn().MarkLongChange();
}

bool Connection::InTransaction() const {
    return db_ && !db_->InSnapshot() && !sqlite3_get_autocommit(db_->handle());
}

void Connection::ReadFromOneSnapshot() { Database()->WantSnapshot(true); }

std::shared_ptr<const void> Connection::KeptResultOfAnyType(const std::string& key) const {
    return Database()->KeptResult(key);
}

void Connection::KeepResultOfAnyType(std::string key, std::shared_ptr<const void> result, std::size_t bytes) const {
    Database()->KeepResult(std::move(key), std::move(result), bytes);
}

std::string Connection::ResultKey(std::initializer_list<std::string_view> parts) {
    std::string key;
    bool first = true;
    for (std::string_view part : parts) {
        if (!std::exchange(first, false)) key += '\0';
        key += part;
    }
    return key;
}

void Connection::CheckpointLog() {
    if (InTransaction()) SqliteDatabase::Fail(kLogCopyInTransactionText);
    Database()->EndSnapshot();
    Database()->Checkpoint();
}

long long Connection::TotalChanges() const { return sqlite3_total_changes64(Database()->handle()); }

std::string Connection::FilePath() const {
    const char* path = sqlite3_db_filename(Database()->handle(), "main");
    return path ? path : "";
}

long long Connection::LastIdentity() const {
    sqlite3* own = Database()->handle();
    // The last turn's insert, unless this connection's own handle has
    // written since.
    if (turnIdentity_ && !own_ && sqlite3_total_changes(own) == ownChangesAfterTurn_) return turnIdentity_;
    return sqlite3_last_insert_rowid(own);
}

void ForEachDatabase(const std::vector<std::string>& files, const std::function<void(Connection&)>& work) {
    for (const std::string& file : files) {
        Connection con;
        con.OpenFile(file);
        work(con);
    }
}

TimeBudget::TimeBudget(Connection& con, std::chrono::steady_clock::duration budget) : db_(con.Database()) {
    db_->SetDeadline(std::chrono::steady_clock::now() + budget);
}

TimeBudget::~TimeBudget() { db_->SetDeadline(std::nullopt); }

Transaction::Transaction(Connection& con, LockWait wait, CommitSharing commit) : con_(con) {
    if (wait == LockWait::Never) {
        open_ = con_.TryBeginTrans();
    } else {
        con_.BeginTrans(commit);
    }
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        if (con_.InTransaction()) con_.RollbackTrans();
    } catch (...) {
    }
}

void Transaction::Commit() {
    con_.CommitTrans();
    open_ = false;
}

}  // namespace platform
