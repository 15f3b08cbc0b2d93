#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/ComponentTypes.h"
#include "app/SimScript.h"
#include "app/SimSession.h"
#include "platform/content/ContentFault.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"

namespace tt::fuzz {

namespace {

namespace fs = std::filesystem;

// Short enough for many inputs a minute, long enough for throws, hits and a box cleared.
constexpr long long playedFrames = 240;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of the content folder for this process, with the original text of each file.
class ContentCopy {
public:
    ContentCopy() {
        std::string pattern = (fs::temp_directory_path() / "tt-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder for the fuzzer");
        }
        root = fs::path(pattern) / "content";
        fs::copy(TT_CONTENT_DIR, root, fs::copy_options::recursive);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                files.push_back(entry.path());
            }
        }
        // In the order of their names, as the seed corpus numbers them.
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            return a.generic_string() < b.generic_string();
        });
        for (const fs::path& file : files) {
            originals.push_back(ReadText(file));
        }
    }
    ~ContentCopy() {
        std::error_code ignored;
        fs::remove_all(root.parent_path(), ignored);
    }

    fs::path root;
    std::vector<fs::path> files;
    std::vector<std::string> originals;
};

ContentCopy& Copy() {
    static ContentCopy copy;
    return copy;
}

void Play(SimConfig config) {
    config.frames = playedFrames;
    config.isAutoplay = true;
    SimSession session(std::move(config));
    session.Run();
}

}  // namespace

void FeedContent(std::span<const std::uint8_t> input) {
    if (input.empty()) {
        return;
    }
    ContentCopy& copy = Copy();
    const std::size_t picked = input[0] % copy.files.size();
    const fs::path& file = copy.files[picked];
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.data() + 1), static_cast<std::streamsize>(input.size() - 1));

    bool isValid = false;
    {
        ComponentRegistry registry;
        RegisterAllComponents(registry);
        MemoryStore store;
        Engine engine(store, [](Engine& e, const std::string& name) { return std::make_unique<Scene>(e, name); });
        ContentLibrary library(copy.root, registry);
        // Most inputs are refused by their own file: loading it alone says so at a fraction of
        // the cost of checking the whole folder.
        std::string key = file.lexically_relative(copy.root).replace_extension().generic_string();
        try {
            if (key.starts_with("scenes/")) {
                library.BuildScene(engine, key.substr(std::string_view("scenes/").size()));
            } else {
                library.Template(key);
            }
            isValid = library.ValidateAll(engine).empty();
        } catch (const ContentError&) {
        }
    }
    if (isValid) {
        SimConfig config;
        config.contentDir = copy.root;
        try {
            Play(config);
        } catch (const std::exception& error) {
            // What validates must play: an error here is a finding too, not bad input.
            std::fprintf(stderr, "content that validates failed to play: %s\n", error.what());
            std::abort();
        }
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << copy.originals[picked];
}

void FeedScript(std::span<const std::uint8_t> input) {
    std::vector<ScriptEvent> events;
    try {
        events = ParseScript(std::string(reinterpret_cast<const char*>(input.data()), input.size()), "fuzz.json");
    } catch (const std::runtime_error&) {
        return;  // refused with a message: what bad input should get
    }
    SimConfig config;
    config.contentDir = TT_CONTENT_DIR;
    config.script = std::move(events);
    Play(config);
}

}  // namespace tt::fuzz
