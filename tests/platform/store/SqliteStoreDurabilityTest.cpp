// What reaches the file stays there: across reopening, across processes, across a writer
// killed at random moments, and a write the disk refuses is reported, not dropped.
#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/SqliteStore.h"
#include "StoreCases.h"
#include "StoreTestSupport.h"

namespace tt::test {
namespace {

// The result is moved out of the OpenResult, so the caller is the store's sole owner. Called as a
// temporary, as in OpenCleanly(file)->SetInt(...), the store is destroyed at the end of that
// statement, which is what makes the next OpenCleanly on the same path a true reopening. The
// checks are EXPECTs: a failed one is recorded and the test goes on.
std::unique_ptr<SqliteStore> OpenCleanly(const fs::path& file) {
    SqliteStore::OpenResult opened = SqliteStore::Open(file);
    EXPECT_EQ(opened.warning, "");
    EXPECT_EQ(opened.keptAsideFile, fs::path());
    EXPECT_FALSE(opened.store->IsInMemory());
    return std::move(opened.store);
}

// Puts all three questions to the same key, so a case also pins down what the reader of the other
// type gives back, and whether the key counts as present.
void ExpectCase(const KeyValueStore& store, const StoreCase& storeCase) {
    SCOPED_TRACE(storeCase.name);
    EXPECT_EQ(store.GetInt(storeCase.key), storeCase.expectedInt);
    EXPECT_EQ(store.GetString(storeCase.key), storeCase.expectedString);
    EXPECT_EQ(store.HasKey(storeCase.key), storeCase.hasKey);
}

TEST(SqliteStoreDurabilityTest, ReopenedStoreReadsWhatWasWritten) {
    TempDir dir;
    const std::vector<StoreCase> cases = StoreCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A file of its own for each case keeps one case's keys out of the next one's reads.
        const fs::path file = dir / ("case" + std::to_string(i) + ".sqlite3");
        // The writing store is gone at the semicolon, so the check below reads through a second
        // store that can know the value from the file alone.
        cases[i].write(*OpenCleanly(file));
        ExpectCase(*OpenCleanly(file), cases[i]);
    }
}

TEST(SqliteStoreDurabilityTest, OpeningCreatesTheParentFolders) {
    TempDir dir;
    const fs::path file = dir / "deep" / "er" / "store.sqlite3";
    // Neither "deep" nor "er" exists yet, so two levels of folders have to be made before the file
    // can be.
    OpenCleanly(file)->SetInt("LevelCount", 4);
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(OpenCleanly(file)->GetInt("LevelCount"), 4);
}

TEST(SqliteStoreDurabilityTest, TheFileKeepsAWriteAheadLog) {
    // WAL is what lets a commit survive a crash without an fsync per write.
    TempDir dir;
    const fs::path file = dir / "store.sqlite3";
    OpenCleanly(file)->SetInt("Coins", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // SQLite records WAL mode in the database file itself, so this plain connection, which never
    // asks for it, still reports the mode the store chose.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement and must be compared before sqlite3_finalize releases it.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST(SqliteStoreDurabilityTest, AnotherProcessReadsWhatAChildWrote) {
    TempDir dir;
    const std::vector<StoreCase> cases = StoreCases();
    const auto fileOf = [&](std::size_t i) { return dir / ("case" + std::to_string(i) + ".sqlite3"); };
    // Each store is closed at the end of its loop turn, before _exit, which would skip its
    // destructor. Leaving through _exit also keeps the child from running on into the parent's
    // part of the test. Status 3 means that opening gave a warning.
    ChildProcess writer([&] {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SqliteStore::OpenResult opened = SqliteStore::Open(fileOf(i));
            if (!opened.warning.empty()) {
                _exit(3);
            }
            cases[i].write(*opened.store);
        }
        _exit(0);
    });
    const int status = writer.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ExpectCase(*OpenCleanly(fileOf(i)), cases[i]);
    }
}

// The writer child: every key it sets is acknowledged on the pipe right after Set returns.
std::string KillTestKey(int round, std::uint32_t index) {
    // The round is part of the key because all rounds write to one file: round 2, index 17 gives
    // "Round2Key17", which no other round touches.
    return "Round" + std::to_string(round) + "Key" + std::to_string(index);
}
// Values are computed from round and index, so the checking side can work them out again without
// any record from the killed child: round 2, index 10 gives 10 * 31 - 2 = 308.
int KillTestInt(int round, std::uint32_t index) { return static_cast<int>(index) * 31 - round; }
std::string KillTestString(int round, std::uint32_t index) {
    // The tail makes the lengths vary from 0 to 299 extra characters: index 301 ends in a single
    // '#', index 299 in 299 of them.
    return "value " + std::to_string(round) + "/" + std::to_string(index) + std::string(index % 300, '#');
}

constexpr std::uint32_t keysPerRound = 3000;

// Never returns, whatever happens, so the child cannot unwind into the test it was started from.
// The exit status tells the parent why it ended: 3 for a store that did not open cleanly, 4 for a
// failed acknowledgement, 5 for an exception, 0 for all keys written.
[[noreturn]] void RunWriter(const fs::path& file, int round, int ackEnd) {
    try {
        SqliteStore::OpenResult opened = SqliteStore::Open(file);
        if (!opened.warning.empty() || opened.store->IsInMemory()) {
            _exit(3);
        }
        for (std::uint32_t i = 0; i < keysPerRound; ++i) {
            if (i % 2 == 0) {
                opened.store->SetInt(KillTestKey(round, i), KillTestInt(round, i));
            } else {
                opened.store->SetString(KillTestKey(round, i), KillTestString(round, i));
            }
            // Written after the key and before the acknowledgement. The progress checks at the end
            // of each round rest on this order.
            opened.store->SetInt("Progress", static_cast<int>(i));
            // Four bytes are far below the size up to which a pipe write is atomic, so a kill
            // cannot leave half an index in the pipe.
            if (write(ackEnd, &i, sizeof i) != sizeof i) {
                _exit(4);
            }
        }
    } catch (...) {
        _exit(5);
    }
    _exit(0);
}

TEST(SqliteStoreDurabilityTest, EveryAcknowledgedWriteSurvivesAKilledWriter) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite3";
    constexpr int rounds = 8;
    // How many writes each round acknowledged; the rounds share one file.
    std::vector<std::uint32_t> acknowledged;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The seed depends on the round alone, so each round draws the same numbers on every run,
        // while the rounds differ from each other.
        std::mt19937 random(static_cast<unsigned>(7919 * (round + 1)));
        // At least 1, so that a round has something to check, and at most 2999, so that the kill
        // is sent before the parent has counted the last write.
        const std::uint32_t killAfter = std::uniform_int_distribution<std::uint32_t>(1, keysPerRound - 1)(random);
        const int extraDelayMicroseconds = std::uniform_int_distribution<int>(0, 3000)(random);

        Pipe acks;
        ChildProcess writer([&] {
            acks.CloseReadEnd();
            RunWriter(file, round, acks.WriteEnd());
        });
        // The parent's own copy of the write end has to go, or read would never report the end of
        // the pipe once the child is dead.
        acks.CloseWriteEnd();

        std::uint32_t count = 0;
        bool isKilled = false;
        for (;;) {
            // After the kill the loop keeps reading until the pipe is empty. Acknowledgements
            // already sent still count, so count may end up above killAfter.
            if (!isKilled && count >= killAfter) {
                usleep(static_cast<useconds_t>(extraDelayMicroseconds));
                writer.Kill();
                isKilled = true;
            }
            pollfd waitForAck{acks.ReadEnd(), POLLIN, 0};
            // Only a guard against a hung child, generous for a sanitized child on busy cores.
            ASSERT_GT(poll(&waitForAck, 1, 300000), 0) << "the writer stopped answering";
            std::uint32_t index = 0;
            const ssize_t got = read(acks.ReadEnd(), &index, sizeof index);
            if (got == 0) {
                break;
            }
            ASSERT_EQ(got, static_cast<ssize_t>(sizeof index));
            // Indexes arrive as 0, 1, 2 and so on, which makes count both the number acknowledged
            // and the next index due.
            ASSERT_EQ(index, count);
            ++count;
        }
        const int status = writer.Wait();
        const bool isKilledBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        // The writer runs ahead of the reader and may be done before the kill reaches it, so a
        // normal end is accepted too.
        const bool hasFinished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(isKilledBySignal || hasFinished) << "writer status " << status;
        acknowledged.push_back(count);

        // The killed writer left a WAL behind; reopening must take it as sound, not as damage.
        std::unique_ptr<SqliteStore> store = OpenCleanly(file);
        // Earlier rounds are read again each time, since a later kill and reopening must not cost
        // them anything either.
        for (int pastRound = 0; pastRound <= round; ++pastRound) {
            const std::uint32_t acked = acknowledged[static_cast<std::size_t>(pastRound)];
            for (std::uint32_t i = 0; i < acked; ++i) {
                const std::string key = KillTestKey(pastRound, i);
                if (i % 2 == 0) {
                    ASSERT_EQ(store->GetInt(key), KillTestInt(pastRound, i)) << key;
                } else {
                    ASSERT_EQ(store->GetString(key), KillTestString(pastRound, i)) << key;
                }
            }
            // The write in flight may or may not have landed; nothing after it can have.
            for (std::uint32_t i = acked + 1; i < std::min(acked + 5, keysPerRound); ++i) {
                // With 10 acknowledged, keys 0 to 9 must be there, key 10 is left open, and keys
                // 11 to 14 must be absent.
                ASSERT_FALSE(store->HasKey(KillTestKey(pastRound, i))) << KillTestKey(pastRound, i);
            }
        }
        const int progress = store->GetInt("Progress");
        // With 10 acknowledged, the last index confirmed is 9, so Progress is 9, or 10 if the
        // write in flight got as far as its Progress but not its acknowledgement.
        EXPECT_GE(progress + 1, static_cast<int>(count));
        EXPECT_LE(progress, static_cast<int>(count));
    }
}

TEST(SqliteStoreDurabilityTest, WritesThatFindTheFileLockedWaitAndAreNeverDropped) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite3";
    std::unique_ptr<SqliteStore> store = OpenCleanly(file);
    std::vector<std::string> notices;
    store->noticeSink = [&](std::string_view line) { notices.emplace_back(line); };
    store->SetInt("LevelCount", 1);

    // Another program holds the write lock past the store's patience.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        StoreTransaction win(*store);
        store->SetInt("LevelCount", 2);
        store->SetInt("DiamondCount", 160);
        win.Commit();  // no throw: the win waits
    }
    store->SetString("Nickname", "Ada");
    // LevelCount and DiamondCount from the transaction, plus Nickname.
    EXPECT_EQ(store->PendingWrites(), 3u);
    EXPECT_EQ(store->GetInt("LevelCount"), 2) << "the game reads its own waiting values";
    EXPECT_FALSE(store->RetryPendingWrites());
    // Still one notice after the commit, the single write and the failed retry: the user is told
    // once per wait, not once per attempt.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(file.string()), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("locked by another program"), std::string::npos) << notices[0];

    ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    EXPECT_TRUE(store->RetryPendingWrites());
    EXPECT_EQ(store->PendingWrites(), 0u);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[1].find("saved"), std::string::npos) << notices[1];

    // The lock freed after the next write: the write carries the waiting ones along.
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Left waiting on purpose, with no retry call after the unlock; the MaterialCount write has to
    // bring it to the file.
    store->SetInt("DiamondCount", 170);
    ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    store->SetInt("MaterialCount", 1);
    EXPECT_EQ(store->PendingWrites(), 0u);
    // Closed before the reopening below, because the assignment would open the second store while
    // the first was still alive.
    store.reset();

    store = OpenCleanly(file);
    EXPECT_EQ(store->GetInt("LevelCount"), 2);
    EXPECT_EQ(store->GetInt("DiamondCount"), 170);
    EXPECT_EQ(store->GetInt("MaterialCount"), 1);
    EXPECT_EQ(store->GetString("Nickname"), "Ada");
}

TEST(SqliteStoreDurabilityTest, AWriteTheDiskRefusesThrowsNamingTheFile) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite3";
    OpenCleanly(file)->SetInt("Before", 1);

    Pipe report;
    ChildProcess writer([&] {
        report.CloseReadEnd();
        // Sent back as it is if nothing is thrown, so the parent's failing check shows what
        // happened.
        std::string message = "no exception";
        try {
            SqliteStore::OpenResult opened = SqliteStore::Open(file);
            // A file size limit stands in for a full disk; it holds for root too.
            signal(SIGXFSZ, SIG_IGN);
            // Set after the store is open, so that the write meets the limit and not the opening,
            // and in the child, so that the parent can still write freely. With the signal
            // ignored, passing 64 KiB makes the write fail instead of ending the process; the 512
            // KiB value is sure to pass it.
            const rlimit limit{64 * 1024, 64 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            opened.store->SetString("Big", std::string(512 * 1024, 'b'));
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        if (write(report.WriteEnd(), message.data(), message.size()) < 0) {
            _exit(4);
        }
        _exit(0);
    });
    report.CloseWriteEnd();
    std::string message;
    char buffer[512];
    // The message may come in pieces, so read on until the child's end is closed. Waiting for the
    // child comes afterwards, so it cannot hang on a full pipe.
    for (ssize_t got; (got = read(report.ReadEnd(), buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(got));
    }
    const int status = writer.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;

    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find("Could not write"), std::string::npos) << message;
    std::unique_ptr<SqliteStore> store = OpenCleanly(file);
    EXPECT_EQ(store->GetInt("Before"), 1);
    EXPECT_FALSE(store->HasKey("Big"));
}

}  // namespace
}  // namespace tt::test
