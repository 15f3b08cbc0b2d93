// The store's contract, run against every implementation: the in-memory one, SQLite on a
// file and SQLite in memory (the fallback when no file can be used).
#include <memory>

#include <gtest/gtest.h>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "StoreCases.h"
#include "StoreTestSupport.h"

namespace tt::test {
namespace {

struct MemoryStoreMaker {
    static std::unique_ptr<KeyValueStore> Make(const fs::path&) { return std::make_unique<MemoryStore>(); }
};

struct SqliteFileStoreMaker {
    static std::unique_ptr<KeyValueStore> Make(const fs::path& file) {
        SqliteStore::OpenResult opened = SqliteStore::Open(file);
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

    TempDir dir;
};

using StoreMakers = testing::Types<MemoryStoreMaker, SqliteFileStoreMaker, SqliteMemoryStoreMaker>;
TYPED_TEST_SUITE(KeyValueStoreTest, StoreMakers);

TYPED_TEST(KeyValueStoreTest, WritesReadBackAsTheTableSays) {
    int index = 0;
    for (const StoreCase& storeCase : StoreCases()) {
        SCOPED_TRACE(storeCase.name);
        std::unique_ptr<KeyValueStore> store = this->MakeStore("case" + std::to_string(index++) + ".sqlite3");
        storeCase.write(*store);
        EXPECT_EQ(store->GetInt(storeCase.key), storeCase.expectedInt);
        EXPECT_EQ(store->GetString(storeCase.key), storeCase.expectedString);
        EXPECT_EQ(store->HasKey(storeCase.key), storeCase.hasKey);
    }
}

}  // namespace
}  // namespace tt::test
