// A store that ends the process, as a kill would, at a chosen write, and the child process and
// scratch file to run it in: for tests that show an operation's writes land together or not at all.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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

/// A store file in a fresh temporary folder of its own, removed with the folder.
struct ScratchStoreFile {
    std::filesystem::path folder;
    std::filesystem::path file;

    ScratchStoreFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tt-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder = pattern;
        file = folder / "store.sqlite3";
    }
    ~ScratchStoreFile() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    ScratchStoreFile(const ScratchStoreFile&) = delete;
    ScratchStoreFile& operator=(const ScratchStoreFile&) = delete;
};

/// Runs `writes(store)` in a child process on `file`'s store, which dies at the write numbered
/// `dieAtWrite`. The child's exit status: 9 when it died there, 0 when it got through, -1 when it
/// ended any other way.
template <class Writes>
int ExitStatusDyingAt(const std::filesystem::path& file, int dieAtWrite, Writes writes) {
    const pid_t child = fork();
    if (child == 0) {
        auto opened = SqliteStore::Open(file);
        DyingStore store(*opened.store, dieAtWrite);
        writes(store);
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace tt::test
