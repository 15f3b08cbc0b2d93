// The store's contract, run against every implementation: the in-memory one, SQLite on a
// file and SQLite in memory (the fallback when no file can be used).
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "StoreCases.h"
#include "StoreTestSupport.h"

namespace tt::test {
namespace {

// The makers are the only thing that differs between the runs: each has a static Make that takes a
// path, used or not, so the fixture can call them alike.
struct MemoryStoreMaker {
    static std::unique_ptr<KeyValueStore> Make(const fs::path&) { return std::make_unique<MemoryStore>(); }
};

struct SqliteFileStoreMaker {
    static std::unique_ptr<KeyValueStore> Make(const fs::path& file) {
        SqliteStore::OpenResult opened = SqliteStore::Open(file);
        // No warning and a store not in memory show that the file was really used; otherwise these
        // runs would quietly repeat the in-memory ones.
        EXPECT_EQ(opened.warning, "");
        EXPECT_FALSE(opened.store->IsInMemory());
        return std::move(opened.store);
    }
};

struct SqliteMemoryStoreMaker {
    static std::unique_ptr<KeyValueStore> Make(const fs::path&) { return SqliteStore::OpenInMemory(); }
};

template <typename Maker>
class KeyValueStoreTest : public testing::Test {
protected:
    std::unique_ptr<KeyValueStore> MakeStore(const std::string& fileName) { return Maker::Make(dir / fileName); }

    // A store is a local of the test's body and the directory a member of the fixture, so the
    // store is closed before the directory goes.
    TempDir dir;
};

using StoreMakers = testing::Types<MemoryStoreMaker, SqliteFileStoreMaker, SqliteMemoryStoreMaker>;
// Every TYPED_TEST below is run once for each maker.
TYPED_TEST_SUITE(KeyValueStoreTest, StoreMakers);

TYPED_TEST(KeyValueStoreTest, WritesReadBackAsTheTableSays) {
    int index = 0;
    for (const StoreCase& storeCase : StoreCases()) {
        SCOPED_TRACE(storeCase.name);
        // A new file for each case, so that no case sees the writes of another. The base class
        // depends on the type parameter, hence the this-> before its members.
        std::unique_ptr<KeyValueStore> store = this->MakeStore("case" + std::to_string(index++) + ".sqlite3");
        storeCase.write(*store);
        EXPECT_EQ(store->GetInt(storeCase.key), storeCase.expectedInt);
        EXPECT_EQ(store->GetString(storeCase.key), storeCase.expectedString);
        EXPECT_EQ(store->HasKey(storeCase.key), storeCase.hasKey);
    }
}

TYPED_TEST(KeyValueStoreTest, ATransactionCommitsAllItsWritesTogether) {
    std::unique_ptr<KeyValueStore> store = this->MakeStore("commit.sqlite3");
    store->SetInt("Kept", 1);
    {
        StoreTransaction outer(*store);
        store->SetInt("LevelCount", 3);
        {
            StoreTransaction inner(*store);  // a nested operation joins the outer one
            store->SetInt("DiamondCount", 160);
            store->DeleteKey("Kept");
            // The inner commit only ends the inner level: the store is still in a transaction, and
            // the writes wait for the outer commit.
            inner.Commit();
        }
        EXPECT_TRUE(store->IsInTransaction());
        EXPECT_EQ(store->GetInt("DiamondCount"), 160) << "a transaction reads its own writes";
        EXPECT_FALSE(store->HasKey("Kept"));
        outer.Commit();
    }
    EXPECT_FALSE(store->IsInTransaction());
    EXPECT_EQ(store->GetInt("LevelCount"), 3);
    EXPECT_EQ(store->GetInt("DiamondCount"), 160);
    EXPECT_FALSE(store->HasKey("Kept"));
}

TYPED_TEST(KeyValueStoreTest, AnAbandonedTransactionLeavesNothing) {
    std::unique_ptr<KeyValueStore> store = this->MakeStore("abandon.sqlite3");
    store->SetInt("LevelCount", 2);
    store->SetString("Nickname", "Ada");
    // In the first round the inner transaction commits and the outer one is left by the second
    // throw; in the other the inner one is left too. Both must end alike.
    for (const bool isInnerAbandoned : {false, true}) {
        SCOPED_TRACE(isInnerAbandoned ? "inner abandoned" : "outer abandoned");
        try {
            StoreTransaction outer(*store);
            store->SetInt("LevelCount", 3);
            store->SetInt("DiamondCount", 50);
            {
                StoreTransaction inner(*store);
                store->DeleteKey("Nickname");
                if (isInnerAbandoned) {
                    // The exception passes both Commit calls by, so the transactions are given up
                    // by their destructors while the stack unwinds.
                    throw std::runtime_error("fails half-way");
                }
                inner.Commit();
            }
            throw std::runtime_error("fails before the commit");
        } catch (const std::runtime_error&) {
        }
        // Back to the values from before the loop, even where the inner transaction had committed
        // its deletion of Nickname.
        EXPECT_EQ(store->GetInt("LevelCount"), 2);
        EXPECT_FALSE(store->HasKey("DiamondCount"));
        EXPECT_EQ(store->GetString("Nickname"), "Ada");
        // The store goes on as before.
        store->SetInt("LevelCount", 2);
        EXPECT_EQ(store->GetInt("LevelCount"), 2);
    }
}

TYPED_TEST(KeyValueStoreTest, EntriesListEveryKeyWithItsValueInKeyOrder) {
    std::unique_ptr<KeyValueStore> store = this->MakeStore("entries.sqlite3");
    EXPECT_TRUE(store->Entries().empty());
    // Bytes outside ASCII must come back unchanged.
    store->SetString("Nickname", "Orca\xE2\x80\x8B");
    store->SetInt("LevelCount", 3);
    store->SetInt("DiamondCount", -7);
    store->SetString("Gone", "x");
    store->DeleteKey("Gone");
    store->SetInt("Swapped", 1);
    // A key holds one value of one type: the text replaces the number, and the list shows a single
    // entry for it.
    store->SetString("Swapped", "now text");
    {
        // Writes of an open transaction are what reads see, and so what the list shows.
        StoreTransaction transaction(*store);
        store->SetInt("LevelCount", 4);
        store->DeleteKey("DiamondCount");
        const std::vector<StoreEntry> inside = store->Entries();
        // DiamondCount is deleted in here and Gone was before, which leaves LevelCount, Nickname
        // and Swapped.
        ASSERT_EQ(inside.size(), 3u);
        EXPECT_EQ(inside[0].key, "LevelCount");
        EXPECT_EQ(std::get<int>(inside[0].value), 4);
        transaction.Commit();
    }
    const std::vector<StoreEntry> entries = store->Entries();
    const std::vector<std::pair<std::string, std::variant<int, std::string>>> expected = {
        {"LevelCount", 4}, {"Nickname", std::string("Orca\xE2\x80\x8B")}, {"Swapped", std::string("now text")}};
    // Fatal, because the loop indexes both lists by the expected size.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i].first);
        EXPECT_EQ(entries[i].value, expected[i].second) << entries[i].key;
    }
}

}  // namespace
}  // namespace tt::test
