/*
 * Starts the program under test as a child process through the shell and gathers what it leaves
 * behind. RunTosstide builds one quoted command line, drains the pipe, then takes the exit status
 * and parses the dump file. TempDir and WriteFile prepare the folder and input files for such a
 * run.
 */
#include "SimRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace tt::test {

namespace {

// Wraps the argument in single quotes so that the shell passes it on unchanged, even when empty. A
// quote inside closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

std::filesystem::path TempDir(const std::string& name) {
    // The folders go when the test process ends: named by process, they would pile up run
    // after run (dumps and scripts of many megabytes).
    struct MadeFolders {
        std::set<std::filesystem::path> folders;
        ~MadeFolders() {
            for (const auto& folder : folders) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        }
    };
    static MadeFolders made;
    const auto dir = std::filesystem::temp_directory_path() / ("tosstide-e2e-" + name + "-" + std::to_string(::getpid()));
    // Calls with the same name in one process share a path, so what an earlier call left there is
    // cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    made.folders.insert(dir);
    return dir;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

SimRun RunTosstide(const std::vector<std::string>& arguments, const std::filesystem::path& dump,
                   const std::filesystem::path& standardOutput) {
    std::string command = Quote(TT_BINARY);
    for (const std::string& argument : arguments) {
        command += " " + Quote(argument);
    }
    if (!dump.empty()) {
        command += " --dump " + Quote(dump.string());
    }
    // The order matters: standard error joins the pipe first, so the redirect below moves standard
    // output alone.
    command += " 2>&1";
    if (!standardOutput.empty()) {
        command += " >" + Quote(standardOutput.string());
    }
    SimRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), count);
    }
    // pclose waits for the child to end, so the dump is read only after that.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!dump.empty()) {
        std::ifstream in(dump);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty()) {
                run.lines.push_back(nlohmann::json::parse(line));
            }
        }
    }
    return run;
}

}  // namespace tt::test
