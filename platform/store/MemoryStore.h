// A key-value store that lives only as long as the object: for tests and tools that must not
// touch the player's file.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/KeyValueStore.h"
#include "platform/store/StoreValues.h"

namespace tt {

class MemoryStore final : public KeyValueStore {
public:
    int GetInt(std::string_view key) const override { return values.GetInt(key); }
    std::string GetString(std::string_view key) const override { return values.GetString(key); }
    bool HasKey(std::string_view key) const override { return values.Has(key); }
    void SetInt(std::string_view key, int value) override { values.Set(key, value); }
    void SetString(std::string_view key, std::string_view value) override { values.Set(key, std::string(value)); }
    void DeleteKey(std::string_view key) override { values.Delete(key); }
    std::vector<StoreEntry> Entries() const override { return values.Entries(); }

protected:
    void BeginWrites() override { beforeTransaction = values; }
    void CommitWrites() override { beforeTransaction = {}; }
    void AbandonWrites() override { values = std::move(beforeTransaction); }

private:
    StoreValues values;
    StoreValues beforeTransaction;
};

}  // namespace tt
