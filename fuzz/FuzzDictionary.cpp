// Writes the fuzzers' dictionaries from the code and the content as they are, so that they
// never go stale: every component type with its field names, the content files' keys and the
// names they use (for content), and a script's keys, event types, operations, keys, widget
// names and store keys (for scripts).
//   fuzz_dictionary CONTENT_DIR CONTENT_DICT SCRIPT_DICT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/session/ComponentTypes.h"
#include "app/session/ScriptRecorder.h"
#include "app/session/SimScript.h"
#include "platform/content/Json.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UiOperation.h"

namespace tt::fuzz {
namespace {

namespace fs = std::filesystem;

// The field names a component declares, records' fields included.
class FieldNames final : public FieldVisitor {
public:
    explicit FieldNames(std::set<std::string>& names) : names(names) {}

    void Field(const char* name, bool&) override { Add(name); }
    void Field(const char* name, int&) override { Add(name); }
    void Field(const char* name, float&) override { Add(name); }
    void Field(const char* name, std::string&) override { Add(name); }
    void Field(const char* name, Vec2&) override { Add(name); }
    void Field(const char* name, Vec3&) override { Add(name); }
    void Field(const char* name, ColorRgba&) override { Add(name); }
    void Field(const char* name, ObjectRef&) override { Add(name); }
    void Field(const char* name, TemplateRef&) override { Add(name); }
    void Field(const char* name, AssetPath&) override { Add(name); }
    void Field(const char* name, ComponentRefField&) override { Add(name); }
    void Field(const char* name, std::vector<int>&) override { Add(name); }
    void Field(const char* name, std::vector<float>&) override { Add(name); }
    void Field(const char* name, std::vector<std::string>&) override { Add(name); }
    void Field(const char* name, std::vector<Vec3>&) override { Add(name); }
    void Field(const char* name, std::vector<ColorRgba>&) override { Add(name); }
    void Field(const char* name, std::vector<ObjectRef>&) override { Add(name); }
    void Field(const char* name, std::vector<TemplateRef>&) override { Add(name); }
    void Field(const char* name, std::vector<AssetPath>&) override { Add(name); }
    void Field(const char* name, ComponentRefListField&) override { Add(name); }
    void Field(const char* name, RecordListField& records) override {
        Add(name);
        records.Resize(1);
        records.DescribeRecord(0, *this);
    }

private:
    void Add(const char* name) { names.insert(name); }

    std::set<std::string>& names;
};

// Every object name and string value in the content files: the paths and names that
// references, taps and templates use.
void CollectNames(const Json& value, std::set<std::string>& names) {
    if (value.is_string() && value.get_ref<const std::string&>().size() <= 64) {
        names.insert(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const Json& item : value) {
            CollectNames(item, names);
        }
    }
}

// One dictionary entry, as libFuzzer reads it: "text" with \" \\ and \xNN escapes.
std::string Entry(const std::string& text) {
    std::string entry = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            entry += '\\';
            entry += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            entry += hex;
        } else {
            entry += static_cast<char>(c);
        }
    }
    return entry + "\"";
}

// Each key alone and as a JSON key ("name":), each name as a JSON string, and a few values.
// Returns the number of entries written, 0 when the file could not be written.
std::size_t Write(const fs::path& file, const std::set<std::string>& keys, const std::set<std::string>& names) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const char* const words[] = {"true", "false", "null", "[0, 0, 0]", "[1, 1, 1, 1]"};
    for (const std::string& key : keys) {
        out << Entry(key) << '\n' << Entry("\"" + key + "\":") << '\n';
    }
    for (const std::string& name : names) {
        out << Entry("\"" + name + "\"") << '\n';
    }
    for (const char* word : words) {
        out << Entry(word) << '\n';
    }
    return out.flush() ? 2 * keys.size() + names.size() + std::size(words) : 0;
}

int Main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_dictionary CONTENT_DIR CONTENT_DICT SCRIPT_DICT\n");
        return 2;
    }
    const fs::path contentDir = argv[1];

    // The content file format's own keys, then what the components declare.
    std::set<std::string> contentKeys = {"name",       "tag",      "active",    "position", "rotation", "scale",
                                         "components", "children", "generator", "scene",    "objects",  "type"};
    std::set<std::string> contentNames;
    ComponentRegistry registry;
    RegisterAllComponents(registry);
    for (const std::string& type : registry.Names()) {
        contentNames.insert(type);
        FieldNames fields(contentKeys);
        registry.Create(type)->DescribeFields(fields);
    }
    // The names the content uses, and its files as templates, scenes and assets name them.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(contentDir)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string relative = entry.path().lexically_relative(contentDir).generic_string();
        if (entry.path().extension() == ".json") {
            contentNames.insert(fs::path(relative).replace_extension().generic_string());
            std::ifstream in(entry.path(), std::ios::binary);
            const Json document = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
            CollectNames(document, contentNames);
        } else {
            contentNames.insert(relative);
        }
    }

    std::set<std::string> scriptKeys = {"frame",  "type",    "x",          "y",     "name",   "text",
                                        "option", "events",  "frameTimes", "level", "seed",   "screen",
                                        "solo",   "noStart", "frames",     "store", "content"};
    std::set<std::string> scriptNames = {"press", "move", "release", "tap", "text", "key", "call"};
    // What a script's "call" may name: "Type.Operation", or the operation alone.
    for (const std::string& operation : OfferedOperations(registry)) {
        scriptNames.insert(operation);
        scriptNames.insert(operation.substr(operation.find('.') + 1));
    }
    scriptNames.insert(ScriptKeys().begin(), ScriptKeys().end());
    MemoryStore store;
    for (const auto& [key, value] : SnapshotGameKeys(store)) {
        scriptKeys.insert(key);
    }
    // Widgets a tap names are the content's object names.
    scriptNames.insert(contentNames.begin(), contentNames.end());

    const std::size_t contentEntries = Write(argv[2], contentKeys, contentNames);
    const std::size_t scriptEntries = Write(argv[3], scriptKeys, scriptNames);
    if (contentEntries == 0 || scriptEntries == 0) {
        std::fprintf(stderr, "fuzz_dictionary: cannot write the dictionaries\n");
        return 1;
    }
    std::printf("fuzz: dictionaries of %zu content and %zu script entries\n", contentEntries, scriptEntries);
    return 0;
}

}  // namespace
}  // namespace tt::fuzz

int main(int argc, char** argv) { return tt::fuzz::Main(argc, argv); }
