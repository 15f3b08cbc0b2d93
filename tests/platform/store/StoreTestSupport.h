// Helpers for the store tests: a temporary folder, whole-file reads and writes, and a forked
// child process that cannot outlive its test.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace tt::test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::path(testing::TempDir()) / "tt-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed for " + pattern);
        }
        path = pattern;
    }
    ~TempDir() {
        std::error_code error;
        // Undo any permissions a test took away, or the folder could not be removed.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    fs::path operator/(const fs::path& name) const { return path / name; }

    fs::path path;
};

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A forked child running `body`, which must end with _exit. The child is killed and reaped
// when the object goes, so a failing test leaves no process behind.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<void()>& body) {
        pid = fork();
        if (pid == 0) {
            body();
            _exit(0);
        }
        if (pid < 0) {
            throw std::runtime_error("fork failed");
        }
    }
    ~ChildProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            Wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Kill() const { kill(pid, SIGKILL); }
    /// Waits for the child to end; returns its waitpid status.
    int Wait() {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        return status;
    }

private:
    pid_t pid = -1;
};

// Both ends of a pipe, closed when the object goes.
class Pipe {
public:
    Pipe() {
        if (pipe(ends) != 0) {
            throw std::runtime_error("pipe failed");
        }
    }
    ~Pipe() {
        CloseReadEnd();
        CloseWriteEnd();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int ReadEnd() const { return ends[0]; }
    int WriteEnd() const { return ends[1]; }
    void CloseReadEnd() { Close(ends[0]); }
    void CloseWriteEnd() { Close(ends[1]); }

private:
    static void Close(int& end) {
        if (end >= 0) {
            close(end);
            end = -1;
        }
    }
    int ends[2] = {-1, -1};
};

}  // namespace tt::test
