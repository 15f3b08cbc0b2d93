// A store that ends the process, as a kill would, at a chosen write: for tests that show an
// operation's writes land together or not at all.
#pragma once

#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/KeyValueStore.h"
#include "platform/store/SqliteStore.h"

namespace tt::test {

/// Passes every call on to a SQLite store, and ends the process, as a kill would, when the
/// write numbered `dieAtWrite` is asked for.
class DyingStore final : public KeyValueStore {
public:
    DyingStore(SqliteStore& inner, int dieAtWrite) : inner(inner), dieAtWrite(dieAtWrite) {}

    int GetInt(std::string_view key) const override { return inner.GetInt(key); }
    std::string GetString(std::string_view key) const override { return inner.GetString(key); }
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    std::vector<StoreEntry> Entries() const override { return inner.Entries(); }
    void SetInt(std::string_view key, int value) override {
        CountWrite();
        inner.SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        CountWrite();
        inner.SetString(key, value);
    }
    void DeleteKey(std::string_view key) override {
        CountWrite();
        inner.DeleteKey(key);
    }

protected:
    void BeginWrites() override { transaction.emplace(inner); }
    void CommitWrites() override {
        transaction->Commit();
        transaction.reset();
    }
    void AbandonWrites() override { transaction.reset(); }

private:
    void CountWrite() {
        if (writes++ == dieAtWrite) {
            _exit(9);
        }
    }

    SqliteStore& inner;
    int dieAtWrite;
    int writes = 0;
    std::optional<StoreTransaction> transaction;
};

}  // namespace tt::test
