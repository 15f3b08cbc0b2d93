// The player's store: one SQLite file in WAL mode. Every write outside a StoreTransaction is
// its own committed transaction, and a transaction's writes commit together, so what a Set
// call (or a Commit) returned from survives a crash of the game. Only a file that SQLite calls
// no database or that fails its quick check is corrupt: it is kept aside, never deleted, and a
// fresh store takes its place with every value of it that still reads back whole. A sound store that cannot be written opens read-only (the game
// goes on, nothing is saved); any other fault is an error naming the file. A write that finds
// the file locked by another program stays pending and is written with the next write or at
// close, never dropped. Not thread-safe: the game uses it from its one main thread. The
// write-ahead log is folded back into the file by a thread of the store's own, never inside
// a write.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/KeyValueStore.h"
#include "platform/store/WalCheckpointer.h"

namespace tt {

/// A store that cannot be opened for a reason other than damage; what() names the file.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteStore final : public KeyValueStore {
public:
    struct OpenResult {
        /// Never null: a working store, on the file or (no file given) in memory.
        std::unique_ptr<SqliteStore> store;
        /// Empty when the file opened cleanly; otherwise one line for the player's log that
        /// names the file and what was wrong (kept aside, read-only, in memory), and for a
        /// file kept aside which values were carried over to the fresh store and which lost.
        std::string warning;
        /// Where the bad file was moved; empty when nothing was moved.
        std::filesystem::path keptAsideFile;
    };

    /// Opens or creates the store at `file`, creating its parent folders. A corrupt file is
    /// kept aside; throws StoreError naming the file when it cannot be used for another reason
    /// (a folder in its place, a dangling link, a side file that is not a file, in use).
    [[nodiscard]] static OpenResult Open(const std::filesystem::path& file);
    /// A store in memory only, with the same behaviour as one on a file.
    static std::unique_ptr<SqliteStore> OpenInMemory();

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// The file behind the store; empty when it lives in memory.
    const std::filesystem::path& File() const;
    bool IsInMemory() const { return File().empty(); }
    /// The file could not be written when it opened: writes live for the session only.
    bool IsReadOnly() const;
    /// Writes that did not reach the file yet (it was locked by another program).
    std::size_t PendingWrites() const { return isWaitingForLock ? pending.size() : 0; }

    /// Reads and writes throw std::runtime_error naming the file and SQLite's message when
    /// SQLite fails (disk full, I/O error); a failed write changes nothing. A locked file is
    /// no failure: the write waits (see PendingWrites) and the notice sink hears of it once.
    int GetInt(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    std::vector<StoreEntry> Entries() const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;

    /// Writes what is pending; false while the file is still locked.
    bool RetryPendingWrites();

    /// Hears one line when writes start waiting for a lock and when they are written after all.
    std::function<void(std::string_view)> noticeSink;

    /// Checkpoints of the write-ahead log finished off the caller's thread so far.
    int BackgroundCheckpointCount() const { return checkpointer ? checkpointer->CheckpointCount() : 0; }

protected:
    void BeginWrites() override;
    void CommitWrites() override;
    void AbandonWrites() override;

private:
    class Database;
    explicit SqliteStore(std::unique_ptr<Database> database);

    // A written value not yet committed: monostate for a deleted key.
    using Value = std::variant<std::monostate, int, std::string>;
    using Writes = std::map<std::string, Value, std::less<>>;

    const Value* PendingValue(std::string_view key) const;
    void Write(std::string_view key, Value value);
    // Commits `pending`; false (and pending kept) when the file is locked.
    bool Flush(int busyTimeoutMs);
    void Notice(const std::string& line) const;

    std::unique_ptr<Database> database;
    Writes pending;
    Writes pendingBeforeTransaction;
    bool isWaitingForLock = false;
    // Declared last: it stops before the connection closes.
    std::unique_ptr<WalCheckpointer> checkpointer;
};

}  // namespace tt
