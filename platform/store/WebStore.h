// The browser's persistent store: the values live in memory for reads, and every write is
// also put into IndexedDB at once, as one IndexedDB transaction per write (or per
// StoreTransaction), so nothing waits on the disk inside a frame. The page reads the saved
// values before the game starts (web/store.js).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/KeyValueStore.h"
#include "platform/store/StoreValues.h"

namespace tt {

class WebStore final : public KeyValueStore {
public:
    struct OpenResult {
        std::unique_ptr<WebStore> store;  ///< never null
        /// Empty when the saved values read cleanly; otherwise one line naming what was
        /// wrong (IndexedDB unavailable: progress lasts for this visit; values of the wrong
        /// type: left where they are and not used).
        std::string warning;
    };
    /// The values the page read from IndexedDB database `name`.
    static OpenResult Open(const std::string& name);

    int GetInt(std::string_view key) const override { return values.GetInt(key); }
    std::string GetString(std::string_view key) const override { return values.GetString(key); }
    bool HasKey(std::string_view key) const override { return values.Has(key); }
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    std::vector<StoreEntry> Entries() const override { return values.Entries(); }

protected:
    void BeginWrites() override { beforeTransaction = values; }
    void CommitWrites() override;
    void AbandonWrites() override;

private:
    struct Write {
        std::string key;
        bool isDelete = false;
        StoreValues::Value value;
    };
    WebStore() = default;
    void Put(Write write);

    StoreValues values;
    StoreValues beforeTransaction;
    std::vector<Write> pending;
};

}  // namespace tt
