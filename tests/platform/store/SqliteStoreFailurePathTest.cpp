// The store's failure paths keep the contract of KeyValueStore.h: a commit the disk refuses
// leaves none of its writes, a refused write leaves the connection ready for the next one, and
// writes waiting for another program's lock survive an abandoned transaction and are not
// written by a retry while a transaction is open.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/SqliteStore.h"
#include "StoreTestSupport.h"

namespace tt::test {
namespace {

// A file size limit stands in for a full disk (it holds for root too); lifted again when the
// object goes.
class FullDisk {
public:
    FullDisk() {
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        const rlimit limit{64 * 1024, previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, previousHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

// Another program's connection to the store, which can hold its write lock.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK); }
    ~OtherConnection() { sqlite3_close(db); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    void Lock() { ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); }
    void Unlock() { ASSERT_EQ(sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK); }
    /// From now on a write of `key` fails as a statement, inside the store's open transaction
    /// (SQLite rolls a whole transaction back by itself after a full disk, not after this).
    void RefuseWritesOf(const std::string& key) {
        const std::string sql = "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = '" + key +
                                "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }

private:
    sqlite3* db = nullptr;
};

const std::string bigValue(512 * 1024, 'b');

struct FailurePathCase {
    const char* name;
    /// Runs on a store that holds Coins = 5.
    std::function<void(SqliteStore& store, OtherConnection& other)> run;
    /// What the store reads when opened again afterwards.
    std::map<std::string, int> expectedInts;
    std::vector<std::string> absentKeys;
};

TEST(SqliteStoreFailurePathTest, FailedAndWaitingWritesKeepTheStoreContract) {
    const FailurePathCase cases[] = {
        {"a commit the disk refuses leaves none of its writes, readable or stored",
         [](SqliteStore& store, OtherConnection&) {
             {
                 FullDisk full;
                 StoreTransaction win(store);
                 store.SetInt("Coins", 7);
                 store.SetString("Big", bigValue);
                 EXPECT_THROW(win.Commit(), std::runtime_error);
             }
             EXPECT_EQ(store.GetInt("Coins"), 5);
             EXPECT_FALSE(store.HasKey("Big"));
             EXPECT_EQ(store.PendingWrites(), 0u);
             store.SetInt("After", 1);
         },
         {{"Coins", 5}, {"After", 1}},
         {"Big"}},
        {"after a write the disk refused, the next write is stored alone",
         [](SqliteStore& store, OtherConnection&) {
             {
                 FullDisk full;
                 EXPECT_THROW(store.SetString("Big", bigValue), std::runtime_error);
             }
             EXPECT_FALSE(store.HasKey("Big"));
             EXPECT_NO_THROW(store.SetInt("After", 1));
             StoreTransaction purchase(store);
             store.SetInt("Coins", 4);
             EXPECT_NO_THROW(purchase.Commit());
         },
         {{"Coins", 4}, {"After", 1}},
         {"Big"}},
        {"after a commit that failed within its writes, the next write is stored alone",
         [](SqliteStore& store, OtherConnection& other) {
             other.RefuseWritesOf("Refused");
             {
                 StoreTransaction win(store);
                 store.SetInt("Coins", 4);  // written before the refused one, then rolled back
                 store.SetInt("Refused", 1);
                 EXPECT_THROW(win.Commit(), std::runtime_error);
             }
             EXPECT_EQ(store.GetInt("Coins"), 5);
             EXPECT_NO_THROW(store.SetInt("After", 1));
         },
         {{"Coins", 5}, {"After", 1}},
         {"Refused"}},
        {"abandoning a transaction keeps the writes that wait for a lock",
         [](SqliteStore& store, OtherConnection& other) {
             other.Lock();
             store.SetInt("Coins", 6);
             ASSERT_EQ(store.PendingWrites(), 1u);
             {
                 StoreTransaction win(store);
                 store.SetInt("Gems", 3);
                 store.SetInt("Coins", 8);
             }  // abandoned
             EXPECT_EQ(store.GetInt("Coins"), 6);
             EXPECT_FALSE(store.HasKey("Gems"));
             EXPECT_EQ(store.PendingWrites(), 1u);
             other.Unlock();
             EXPECT_TRUE(store.RetryPendingWrites());
         },
         {{"Coins", 6}},
         {"Gems"}},
        {"a retry inside a transaction leaves its writes to the commit",
         [](SqliteStore& store, OtherConnection& other) {
             other.Lock();
             store.SetInt("Coins", 6);
             other.Unlock();
             {
                 StoreTransaction win(store);
                 store.SetInt("Gems", 3);
                 EXPECT_FALSE(store.RetryPendingWrites());
             }  // abandoned: Gems must never reach the file
             EXPECT_TRUE(store.RetryPendingWrites());
         },
         {{"Coins", 6}},
         {"Gems"}},
    };
    for (const FailurePathCase& failureCase : cases) {
        SCOPED_TRACE(failureCase.name);
        TempDir dir;
        const fs::path file = dir / "store.sqlite3";
        {
            std::unique_ptr<SqliteStore> store = SqliteStore::Open(file).store;
            store->SetInt("Coins", 5);
            OtherConnection other(file);
            failureCase.run(*store, other);
        }
        SqliteStore::OpenResult reopened = SqliteStore::Open(file);
        EXPECT_EQ(reopened.warning, "");
        for (const auto& [key, value] : failureCase.expectedInts) {
            EXPECT_EQ(reopened.store->GetInt(key), value) << key;
        }
        for (const std::string& key : failureCase.absentKeys) {
            EXPECT_FALSE(reopened.store->HasKey(key)) << key;
        }
    }
}

}  // namespace
}  // namespace tt::test
