// The persistent key-value store of integers and strings, as the game sees it (the SQLite file
// and the in-memory store of tests are in platform/store/). An absent key reads as 0 or "";
// every write reaches its backing storage before the call returns, except inside a
// StoreTransaction, whose writes reach it together when it commits.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tt {

/// One stored key with its value, as Entries() lists them.
struct StoreEntry {
    std::string key;
    std::variant<int, std::string> value;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    /// The integer under `key`, or 0 when absent (or stored as a string).
    virtual int GetInt(std::string_view key) const = 0;
    /// The string under `key`, or "" when absent (or stored as an integer).
    virtual std::string GetString(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    /// Writes go through at once; there is no explicit save.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    /// Every stored key with its value, in key order (for the headless dump and tools).
    virtual std::vector<StoreEntry> Entries() const = 0;

    bool IsInTransaction() const { return transactionDepth > 0; }

protected:
    /// The outermost StoreTransaction begins, commits or is abandoned. Reads inside a
    /// transaction see its writes. A store without transactions writes at once and keeps them.
    virtual void BeginWrites() {}
    virtual void CommitWrites() {}
    virtual void AbandonWrites() {}

private:
    friend class StoreTransaction;
    int transactionDepth = 0;
    bool isAbandoned = false;
};

/// The writes of one operation (a win, a purchase) as one commit: all of them reach the store
/// or none does. Commit() ends it; leaving the scope without Commit() (an exception) abandons
/// every write made since it began. Transactions nest: only the outermost one commits, and an
/// abandoned inner one abandons the outer one too.
class StoreTransaction {
public:
    explicit StoreTransaction(KeyValueStore& store) : store(store) {
        if (store.transactionDepth++ == 0) {
            store.isAbandoned = false;
            store.BeginWrites();
        }
    }
    ~StoreTransaction() {
        if (!isDone) {
            store.isAbandoned = true;
            End();
        }
    }
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    /// Commits the writes (the outermost transaction only); throws what the store throws when
    /// the commit fails, and the writes are then abandoned.
    void Commit() {
        isDone = true;
        End();
    }

private:
    void End() {
        if (--store.transactionDepth > 0) {
            return;
        }
        if (store.isAbandoned) {
            store.AbandonWrites();
        } else {
            store.CommitWrites();
        }
    }

    KeyValueStore& store;
    bool isDone = false;
};

}  // namespace tt
