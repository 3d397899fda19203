// Writers that come while others wait share one commit, and each learns
// the group's outcome before it goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <thread>

#include "TestDatabase.h"
#include "platform/Error.h"
#include "platform/Recordset.h"
#include "platform/WriteTurn.h"

namespace {

using platform::CommitSharing;
using platform::Connection;
using platform::Transaction;

long Notes(Connection& reader) {
    platform::Recordset rs;
    rs.Open("select count(*) from notes", reader);
    return static_cast<long>(rs.Fields(0).toDouble());
}

struct Board {
    TestDatabase db;
    platform::WriteTurn& turn = platform::WriteTurn::Of(db.Path());
    Connection first, reader;
    Board() {
        db.con.Execute("create table notes (text text unique)");
        first.OpenFile(db.Path());
        reader.OpenFile(db.Path());
    }
    void UntilOthersWait() {
        while (!turn.OthersWaiting()) std::this_thread::yield();
    }
};

// The first writer's commit waits for the second, who comes while it
// holds the turn; what the second does decides only its own part, unless
// it ends the shared transaction itself.
TEST(CommitGroup, AWriterCommitsWithTheOneBehindIt) {
    enum class Second { Stores, Fails, EndsTheTransaction };
    for (const Second second : {Second::Stores, Second::Fails, Second::EndsTheTransaction}) {
        Board board;
        board.first.BeginTrans(CommitSharing::WithOthers);
        board.first.Execute("insert into notes values ('first')");
        std::atomic<bool> firstAnswered = false;
        long seenBySecond = -1;
        std::thread secondWriter([&] {
            Connection con;
            con.OpenFile(board.db.Path());
            try {
                Transaction write(con, platform::LockWait::ForLock, CommitSharing::WithOthers);
                seenBySecond = Notes(board.reader) + (firstAnswered ? 10 : 0);
                if (second == Second::EndsTheTransaction) {
                    con.Execute("rollback");
                    return;
                }
                con.Execute("insert into notes values (?)", {second == Second::Fails ? "first" : "second"});
                write.Commit();
            } catch (const platform::RuntimeError&) {
            }
        });
        board.UntilOthersWait();
        std::exception_ptr firstFailure;
        try {
            board.first.CommitTrans();
        } catch (...) {
            firstFailure = std::current_exception();
        }
        firstAnswered = true;
        secondWriter.join();
        EXPECT_EQ(seenBySecond, 0) << "the first's commit waits, and its row with it";
        const long expected = second == Second::Stores ? 2 : second == Second::Fails ? 1 : 0;
        EXPECT_EQ(Notes(board.reader), expected);
        EXPECT_EQ(firstFailure != nullptr, second == Second::EndsTheTransaction)
            << "the first hears of its lost row, and only then";
        EXPECT_FALSE(board.turn.Group().Open());
    }
}

// When the writer that waited for the turn does not add to the group, the
// group's own member ends it after a while; one that does not share its
// commit ends the group before it begins.
TEST(CommitGroup, AGroupNoOneAddsToIsCommittedAllTheSame) {
    for (const bool plainWriterComes : {false, true}) {
        Board board;
        board.first.BeginTrans(CommitSharing::WithOthers);
        board.first.Execute("insert into notes values ('first')");
        long seenByPlainWriter = -1;
        std::thread other([&] {
            if (plainWriterComes) {
                Connection con;
                con.OpenFile(board.db.Path());
                Transaction write(con);
                seenByPlainWriter = Notes(board.reader);
                con.Execute("insert into notes values ('plain')");
                write.Commit();
            } else if (board.turn.Acquire(std::chrono::seconds(10))) {
                board.turn.Release();
            }
        });
        board.UntilOthersWait();
        board.first.CommitTrans();
        other.join();
        EXPECT_EQ(Notes(board.reader), plainWriterComes ? 2 : 1);
        if (plainWriterComes) {
            EXPECT_EQ(seenByPlainWriter, 1);
        }
        EXPECT_FALSE(board.turn.Group().Open());
    }
}

}  // namespace
