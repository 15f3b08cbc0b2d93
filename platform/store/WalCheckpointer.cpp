#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <utility>

namespace tt {

namespace {

// A writer holds its lock only for one small commit; waiting that long is enough.
constexpr int busyTimeoutMs = 2000;

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path file_) : file(std::move(file_)) {
    thread = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex);
        isStopping = true;
    }
    wake.notify_one();
    thread.join();
}

void WalCheckpointer::Request() {
    {
        std::lock_guard lock(mutex);
        isRequested = true;
    }
    wake.notify_one();
}

int WalCheckpointer::CheckpointCount() const {
    std::lock_guard lock(mutex);
    return checkpointCount;
}

void WalCheckpointer::Run() {
    sqlite3* db = nullptr;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return isRequested || isStopping; });
            if (isStopping) {
                break;
            }
            isRequested = false;
        }
        if (db == nullptr) {
            // No create: the store made the file; a file gone since is none of ours to make.
            if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                sqlite3_close(db);
                db = nullptr;
                continue;
            }
            sqlite3_busy_timeout(db, busyTimeoutMs);
            // Closing this connection must not run a checkpoint of its own on the way out.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            // A connection learns that the file keeps a log only once it has read from it.
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        }
        // Passive: never waits for readers or blocks the writer; a later request does the rest.
        int logFrames = 0;
        int copiedFrames = 0;
        const int resultCode = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
        if (resultCode == SQLITE_OK && copiedFrames > 0) {
            std::lock_guard lock(mutex);
            ++checkpointCount;
        }
    }
    sqlite3_close(db);
}

}  // namespace tt
