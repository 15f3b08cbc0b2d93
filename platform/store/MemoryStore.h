// A key-value store that lives only as long as the object: for tests and tools that must not
// touch the player's file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/core/KeyValueStore.h"

namespace tt {

class MemoryStore final : public KeyValueStore {
public:
    int GetInt(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    std::vector<StoreEntry> Entries() const override;

protected:
    void BeginWrites() override { beforeTransaction = values; }
    void CommitWrites() override { beforeTransaction.clear(); }
    void AbandonWrites() override { values = std::move(beforeTransaction); }

private:
    // One value per key: writing a string where an int was replaces it.
    using Values = std::map<std::string, std::variant<int, std::string>, std::less<>>;
    Values values;
    Values beforeTransaction;
};

}  // namespace tt
