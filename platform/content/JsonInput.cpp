#include "platform/content/JsonInput.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace tt {

namespace {

std::string WithoutExceptionPrefix(const std::string& what) {
    // nlohmann's messages start with "[json.exception.parse_error.101] ".
    if (!what.empty() && what.front() == '[') {
        const std::size_t close = what.find("] ");
        if (close != std::string::npos) {
            return what.substr(close + 2);
        }
    }
    return what;
}

/// Builds the document from nlohmann's parse events, refusing containers past the depth
/// limit as they start and noting keys given twice. Places for messages are made only for a
/// fault: the stack of open containers says where the parser is.
class DocumentBuilder {
public:
    DocumentBuilder(Json& root_, int maxDepth_) : root(root_), maxDepth(maxDepth_) {}

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string&) { return Add(Json(value)); }
    bool string(std::string& value) { return Add(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }  // not in JSON text

    bool start_object(std::size_t) { return Enter(Json::value_t::object); }
    bool start_array(std::size_t) { return Enter(Json::value_t::array); }
    bool end_object() { return Leave(); }
    bool end_array() { return Leave(); }

    bool key(std::string& name) {
        Container& top = open.back();
        auto& members = static_cast<ObjectBase&>(*top.value->get_ptr<Json::object_t*>());
        if (IsGivenBefore(top, members, name)) {
            repeated.push_back({PointerTo(PlaceOfTop(), name), name});
        }
        // Appended even when repeated: the document is refused then, and appending keeps
        // every member where its own place says.
        members.emplace_back(std::move(name), nullptr);
        if (top.keys != nullptr) {
            top.keys->insert(members.back().first);
        }
        top.slot = &members.back().second;
        top.lastKey = &members.back().first;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        // The message names the line and column.
        badJson = WithoutExceptionPrefix(error.what());
        return false;
    }

    std::string badJson;                 ///< set on bad JSON
    std::optional<std::string> tooDeep;  ///< where the first container past the limit starts
    struct Repeat {
        std::string pointer;
        std::string key;
    };
    std::vector<Repeat> repeated;

private:
    using ObjectBase = std::vector<std::pair<const std::string, Json>>;
    // Objects up to this size are searched for a repeated key; larger ones keep a set.
    static constexpr std::size_t searchedKeys = 32;
    static constexpr std::size_t objectRoom = 8;

    struct Container {
        Json* value = nullptr;
        std::size_t count = 0;                 ///< elements of an array so far
        Json* slot = nullptr;                  ///< an object's member whose value comes next
        const std::string* lastKey = nullptr;  ///< its key
        std::unique_ptr<std::unordered_set<std::string>> keys;
    };

    static bool IsGivenBefore(Container& top, const ObjectBase& members, const std::string& name) {
        if (top.keys == nullptr && members.size() >= searchedKeys) {
            top.keys = std::make_unique<std::unordered_set<std::string>>();
            for (const auto& member : members) {
                top.keys->insert(member.first);
            }
        }
        if (top.keys != nullptr) {
            return top.keys->contains(name);
        }
        return std::any_of(members.begin(), members.end(), [&](const auto& member) { return member.first == name; });
    }

    /// Puts the value where the next one goes: the top, the array's end or the member's slot.
    Json* Place(Json&& value) {
        if (open.empty()) {
            root = std::move(value);
            return &root;
        }
        Container& top = open.back();
        if (top.value->is_array()) {
            ++top.count;
            return &top.value->get_ptr<Json::array_t*>()->emplace_back(std::move(value));
        }
        *top.slot = std::move(value);
        return top.slot;
    }

    bool Add(Json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Enter(Json::value_t type) {
        if (static_cast<int>(open.size()) >= maxDepth) {
            std::string place = PlaceOfTop();
            if (!open.empty()) {
                const Container& top = open.back();
                place = top.value->is_array() ? PointerTo(place, top.count) : PointerTo(place, *top.lastKey);
            }
            tooDeep = std::move(place);
            return false;
        }
        Json* value = Place(Json(type));
        if (type == Json::value_t::object) {
            // Members are kept in order with keys that cannot move: room for a few saves the
            // copies of each key that growing one by one would make (kept files shrink after).
            value->get_ptr<Json::object_t*>()->reserve(objectRoom);
        }
        open.push_back({});
        open.back().value = value;
        return true;
    }

    bool Leave() {
        open.pop_back();
        return true;
    }

    /// The JSON Pointer of the innermost open container.
    std::string PlaceOfTop() const {
        std::string pointer;
        for (std::size_t i = 0; i + 1 < open.size(); ++i) {
            const Container& outer = open[i];
            pointer = outer.value->is_array() ? PointerTo(pointer, outer.count - 1) : PointerTo(pointer, *outer.lastKey);
        }
        return pointer;
    }

    Json& root;
    int maxDepth;
    std::vector<Container> open;  ///< the containers being read, outermost first
};

}  // namespace

bool ReadJsonFile(const std::filesystem::path& path, std::string& text, std::string& why) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        why = "no such file";
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        why = "is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    // Read in pieces and stop past the cap: a file that grows meanwhile is still refused.
    std::string read;
    char piece[64 * 1024];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        read.append(piece, static_cast<std::size_t>(in.gcount()));
        if (read.size() > maxJsonFileBytes) {
            const auto size = std::filesystem::file_size(path, error);
            why = "is " + (error ? "more than " + std::to_string(maxJsonFileBytes) : std::to_string(size)) +
                  " bytes; a JSON file may have at most " + std::to_string(maxJsonFileBytes);
            return false;
        }
    }
    if (in.bad()) {
        why = "cannot be read";
        return false;
    }
    text = std::move(read);
    return true;
}

bool ParseJson(std::string_view text, const std::string& file, int maxDepth, Json& out, std::vector<ContentFault>& faults) {
    Json root;
    DocumentBuilder builder(root, maxDepth);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        if (builder.tooDeep) {
            faults.push_back({file, *builder.tooDeep,
                              "arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels here"});
        } else {
            // The parser's message quotes the last token it read, which may be most of the file.
            faults.push_back({file, "", "bad JSON: " + Excerpt(builder.badJson, 4 * maxExcerptBytes)});
        }
        return false;
    }
    if (!builder.repeated.empty()) {
        for (const DocumentBuilder::Repeat& repeat : builder.repeated) {
            faults.push_back({file, repeat.pointer, "the key \"" + Excerpt(repeat.key) + "\" is given twice in one object"});
        }
        return false;
    }
    out = std::move(root);
    return true;
}

std::string PointerTo(const std::string& pointer, std::string_view key) {
    std::string result = pointer + "/";
    const std::string shown = key.size() > maxExcerptBytes ? Excerpt(key) : std::string();
    if (!shown.empty()) {
        key = shown;
    }
    for (char c : key) {
        if (c == '~') {
            result += "~0";
        } else if (c == '/') {
            result += "~1";
        } else {
            result += c;
        }
    }
    return result;
}

std::string PointerTo(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    // Cut before a UTF-8 sequence starts, not inside one.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string DescribeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return value.dump();
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

}  // namespace tt
