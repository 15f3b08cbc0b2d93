// Folds a store's write-ahead log back into its file on a thread of its own, so that a write
// on the frame thread never waits for a checkpoint. SQLite would otherwise run one inside the
// commit that fills the log. The thread keeps its own connection to the file.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace tt {

class WalCheckpointer {
public:
    /// Starts the thread for the store at `file`; it opens the file only when first asked.
    explicit WalCheckpointer(std::filesystem::path file);
    /// Finishes a checkpoint in progress and stops the thread.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Asks for a checkpoint soon; returns at once. Asks made meanwhile are folded into one.
    void Request();
    /// Checkpoints so far that copied pages into the file (each one passive: it copies what no
    /// reader still needs and never waits for the writer).
    int CheckpointCount() const;

private:
    void Run();

    std::filesystem::path file;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool isRequested = false;
    bool isStopping = false;
    int checkpointCount = 0;
    std::thread thread;
};

}  // namespace tt
