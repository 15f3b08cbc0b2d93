/*
 * Runs each config in a forked child and collects the results through pipes. RunAll keeps up to
 * the allowed number of children going, polls their pipes and gathers output until a pipe ends,
 * then Finish reaps the child and parses its line. A failure in one run, or in the callback, stops
 * the remaining children before the exception goes on to the caller.
 */
#include "app/balance/BalanceRuns.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace tt {

namespace {

struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::size_t index = 0;
    std::string output;
};

/// The child's whole life: one run, its result as one line on `fd`, and out without running
/// this process's exit handlers a second time.
[[noreturn]] void RunChild(const SessionConfig& config, int fd) {
    std::string line;
    try {
        const SimResult result = GameSession(config).Run();
        // The 17 significant digits bring the double back exactly when the parent parses it.
        char text[160];
        std::snprintf(text, sizeof text, "ok %d %lld %.17g %s\n", result.winner, result.frames, result.seconds,
                      result.outcome.c_str());
        line = text;
    } catch (const std::exception& error) {
        line = std::string("error ") + error.what() + "\n";
    }
    // A write may take only part of the line, so the loop goes on from what was written.
    for (std::size_t written = 0; written < line.size();) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n <= 0 && errno != EINTR) {
            break;
        }
        written += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::close(fd);
    ::_exit(0);
}

Child Start(const SessionConfig& config, std::size_t index) {
    int fds[2];
    if (::pipe(fds) != 0) {
        throw std::runtime_error(std::string("cannot make a pipe for a run: ") + std::strerror(errno));
    }
    std::fflush(nullptr);  // or the child's copy of unwritten output would be written twice
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::runtime_error(std::string("cannot start a run: ") + std::strerror(errno));
    }
    if (pid == 0) {
        ::close(fds[0]);
        // Does not return, so everything below runs in the parent alone. The parent must close its
        // write end, or the pipe would never report its end when the child exits.
        RunChild(config, fds[1]);
    }
    ::close(fds[1]);
    Child child;
    child.pid = pid;
    child.fd = fds[0];
    child.index = index;
    return child;
}

SimResult Finish(Child& child) {
    ::close(child.fd);
    int status = 0;
    // Reaps the child so that it does not stay a zombie; a signal arriving meanwhile only restarts
    // the wait.
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::istringstream line(child.output);
    std::string word;
    line >> word;
    if (word == "ok") {
        SimResult result;
        line >> result.winner >> result.frames >> result.seconds >> result.outcome;
        // The outcome is read as one word, so an empty one fails here and the run counts as having
        // no result.
        if (line) {
            return result;
        }
    }
    if (word == "error") {
        // Skips the six characters of "error " to leave the run's own message.
        std::string message = child.output.substr(6);
        while (!message.empty() && message.back() == '\n') {
            message.pop_back();
        }
        throw std::runtime_error(message);
    }
    if (WIFSIGNALED(status)) {
        throw std::runtime_error("a run died of signal " + std::to_string(WTERMSIG(status)));
    }
    throw std::runtime_error("a run ended without a result");
}

void StopAll(std::vector<Child>& running) {
    for (Child& child : running) {
        ::kill(child.pid, SIGKILL);
        ::close(child.fd);
        ::waitpid(child.pid, nullptr, 0);
    }
    running.clear();
}

}  // namespace

int DefaultJobCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    // The core count may be reported as 0 when unknown, which becomes one job; more than eight
    // cores still give eight.
    return static_cast<int>(std::clamp(cores == 0 ? 1u : cores, 1u, 8u));
}

std::vector<SimResult> RunAll(const std::vector<SessionConfig>& configs, int jobs,
                              const std::function<void(std::size_t, const SimResult&)>& onFinished) {
    std::vector<SimResult> results(configs.size());
    std::vector<Child> running;
    std::size_t next = 0;
    try {
        while (next < configs.size() || !running.empty()) {
            // A job count of zero or less is taken as 1; otherwise nothing would start and poll
            // would wait forever on an empty list.
            while (next < configs.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
                running.push_back(Start(configs[next], next));
                ++next;
            }
            // Rebuilt each round so that entry i here matches running[i].
            std::vector<pollfd> watched;
            for (const Child& child : running) {
                watched.push_back({child.fd, POLLIN, 0});
            }
            if (::poll(watched.data(), watched.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw std::runtime_error(std::string("cannot wait for the runs: ") + std::strerror(errno));
            }
            // Goes backwards because finished children are erased: removing entry 1 moves entry 2
            // down, but that one has been handled already.
            for (std::size_t i = watched.size(); i-- > 0;) {
                if (watched[i].revents == 0) {
                    continue;
                }
                char buffer[512];
                const ssize_t n = ::read(running[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    running[i].output.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                // Taken out of the list before Finish, which may throw; StopAll then cannot close
                // or wait for this child a second time.
                Child done = running[i];
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                results[done.index] = Finish(done);
                if (onFinished) {
                    onFinished(done.index, results[done.index]);
                }
            }
        }
    } catch (...) {
        StopAll(running);
        throw;
    }
    return results;
}

}  // namespace tt
