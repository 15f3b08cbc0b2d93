// The player's store: one SQLite file in WAL mode. Every write is its own committed
// transaction, so what a Set call returned from survives a crash of the game. A file that is
// damaged or not ours is kept aside, never deleted, and a fresh store takes its place; when no
// file can be used at all the store lives in memory for the session, so the game goes on.
// Not thread-safe: the game uses it from its one main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/KeyValueStore.h"

namespace tt {

class SqliteStore final : public KeyValueStore {
public:
    struct OpenResult {
        /// Never null: a working store, on the file or in memory.
        std::unique_ptr<SqliteStore> store;
        /// Empty when the file opened cleanly; otherwise a message for the player's log that
        /// names the file, what was wrong and where the bad copy was kept.
        std::string warning;
        /// Where the bad file was moved; empty when nothing was moved.
        std::filesystem::path keptAsideFile;
    };

    /// Opens or creates the store at `file`, creating its parent folders. Never throws for a
    /// bad file: see OpenResult.
    [[nodiscard]] static OpenResult Open(const std::filesystem::path& file);
    /// A store in memory only, with the same behaviour as one on a file.
    static std::unique_ptr<SqliteStore> OpenInMemory();

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// The file behind the store; empty when it lives in memory.
    const std::filesystem::path& File() const;
    bool IsInMemory() const { return File().empty(); }

    /// Reads and writes throw std::runtime_error naming the file and SQLite's message when
    /// SQLite fails (disk full, I/O error); a failed write changes nothing.
    int GetInt(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;

private:
    class Database;
    explicit SqliteStore(std::unique_ptr<Database> database);

    std::unique_ptr<Database> database;
};

}  // namespace tt
