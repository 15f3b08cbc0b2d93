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

#include "app/session/ComponentTypes.h"
#include "app/session/SimScript.h"
#include "app/session/GameSession.h"
#include "platform/content/ContentFault.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"

namespace tt::fuzz {

namespace {

namespace fs = std::filesystem;

// A script's events need time to act: long enough for throws, hits and a box cleared.
constexpr long long scriptFrames = 240;
// Content that validates is played this long: its start-up and the first throws, where most of
// what content can get wrong shows, at many inputs a second.
constexpr long long contentFrames = 30;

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
        std::sort(files.begin(), files.end(),
                  [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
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

void Play(SessionConfig config, long long frames) {
    config.frames = frames;
    config.isAutoplay = true;
    GameSession session(std::move(config));
    session.Run();
}

const ComponentRegistry& Registry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry all;
        RegisterAllComponents(all);
        return all;
    }();
    return registry;
}

// Puts the input in its file of the content copy and reads, builds and checks that file with
// the templates it names. With `framesPlayed`, a file that passes has the whole folder
// validated as `validate` does (its users too), and content that passes that is played. Then
// the file's original text goes back.
void TryContent(std::span<const std::uint8_t> input, long long framesPlayed) {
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
        MemoryStore store;
        Engine engine(store, [](Engine& e, const std::string& name) { return std::make_unique<Scene>(e, name); });
        ContentLibrary library(copy.root, Registry());
        // Most inputs are refused by their own file: building it alone says so at a fraction
        // of the cost of checking the whole folder.
        std::string key = file.lexically_relative(copy.root).replace_extension().generic_string();
        try {
            if (key.starts_with("scenes/")) {
                library.BuildScene(engine, key.substr(std::string_view("scenes/").size()));
            } else {
                Scene scratch(engine, "fuzz: " + key);
                library.Template(key)->Build(scratch, nullptr);
            }
            isValid = framesPlayed > 0 && library.ValidateAll(engine).empty();
        } catch (const ContentError&) {
        }
    }
    if (isValid) {
        SessionConfig config;
        config.contentDir = copy.root;
        try {
            Play(config, framesPlayed);
        } catch (const std::exception& error) {
            // What validates must play: an error here is a finding too, not bad input.
            std::fprintf(stderr, "content that validates failed to play: %s\n", error.what());
            std::abort();
        }
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << copy.originals[picked];
}

}  // namespace

void FeedContent(std::span<const std::uint8_t> input) { TryContent(input, 0); }

void FeedPlayedContent(std::span<const std::uint8_t> input) { TryContent(input, contentFrames); }

void FeedScript(std::span<const std::uint8_t> input) {
    std::vector<ScriptEvent> events;
    try {
        events = ParseScript(std::string(reinterpret_cast<const char*>(input.data()), input.size()), "fuzz.json");
    } catch (const std::runtime_error&) {
        return;  // refused with a message: what bad input should get
    }
    SessionConfig config;
    config.contentDir = TT_CONTENT_DIR;
    config.script = std::move(events);
    Play(config, scriptFrames);
}

}  // namespace tt::fuzz
