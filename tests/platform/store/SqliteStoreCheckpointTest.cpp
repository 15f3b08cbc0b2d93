// The write-ahead log is folded back into the file by the store's own thread: writes keep
// going meanwhile, the file itself ends up holding them, and nothing is lost on the way.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/store/SqliteStore.h"
#include "StoreTestSupport.h"

namespace tt::test {
namespace {

constexpr int keyCount = 2000;

std::string Value(int i) { return std::string(400, static_cast<char>('a' + i % 26)) + std::to_string(i); }

TEST(SqliteStoreCheckpointTest, TheStoresThreadFoldsTheLogIntoTheFileAndEveryWriteIsKept) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite3";
    {
        SqliteStore::OpenResult opened = SqliteStore::Open(file);
        ASSERT_FALSE(opened.store->IsInMemory());
        SqliteStore& store = *opened.store;
        const std::uintmax_t emptySize = fs::file_size(file);
        // About a page a write: the log passes the checkpoint mark several times.
        for (int i = 0; i < keyCount; ++i) {
            store.SetString("Key" + std::to_string(i), Value(i));
            store.SetInt("Count", i);
        }
        // The thread works on its own time, which a busy machine stretches: wait for its count.
        // The bound is a hang guard only (a healthy thread folds the log within milliseconds).
        for (int tries = 0; tries < 12000 && store.BackgroundCheckpointCount() == 0; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_GT(store.BackgroundCheckpointCount(), 0);
        EXPECT_GT(fs::file_size(file), emptySize + 200u * 1024u) << "the file itself holds the folded pages";
        EXPECT_EQ(store.GetString("Key0"), Value(0));
        EXPECT_EQ(store.GetInt("Count"), keyCount - 1);
    }
    SqliteStore::OpenResult reopened = SqliteStore::Open(file);
    ASSERT_EQ(reopened.warning, "");
    for (int i = 0; i < keyCount; i += 97) {
        EXPECT_EQ(reopened.store->GetString("Key" + std::to_string(i)), Value(i)) << i;
    }
    EXPECT_EQ(reopened.store->GetInt("Count"), keyCount - 1);
}

TEST(SqliteStoreCheckpointTest, AnInMemoryStoreHasNoLogToFold) {
    auto store = SqliteStore::OpenInMemory();
    for (int i = 0; i < 300; ++i) {
        store->SetString("Key" + std::to_string(i), Value(i));
    }
    EXPECT_EQ(store->BackgroundCheckpointCount(), 0);
    EXPECT_EQ(store->GetString("Key299"), Value(299));
}

}  // namespace
}  // namespace tt::test
