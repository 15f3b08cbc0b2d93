#include "platform/content/JsonInput.h"

#include <fstream>
#include <set>
#include <system_error>

namespace tt {

namespace {

// Ends the parse at the first container past the limit, before it is built.
struct TooDeep {
    std::string pointer;
};

// Where the parser is, to name the place of a repeated key.
struct Frame {
    bool isArray = false;
    std::size_t nextIndex = 0;
    std::string pointer;
    std::string lastKey;
    std::set<std::string> keys;
};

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

bool ParseJson(std::string_view text, const std::string& file, int maxDepth, Json& out,
               std::vector<ContentFault>& faults) {
    std::vector<Frame> frames;
    std::vector<ContentFault> repeated;
    auto placeOfNextValue = [&frames]() -> std::string {
        if (frames.empty()) {
            return "";
        }
        Frame& top = frames.back();
        if (top.isArray) {
            return PointerTo(top.pointer, top.nextIndex++);
        }
        return PointerTo(top.pointer, top.lastKey);
    };
    // `depth` counts the containers already open around the one that starts.
    auto track = [&](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start: {
                Frame frame;
                frame.pointer = placeOfNextValue();
                if (depth >= maxDepth) {
                    throw TooDeep{std::move(frame.pointer)};
                }
                frame.isArray = event == Json::parse_event_t::array_start;
                frames.push_back(std::move(frame));
                break;
            }
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames.empty()) {
                    frames.pop_back();
                }
                break;
            case Json::parse_event_t::key:
                if (!frames.empty() && parsed.is_string()) {
                    Frame& top = frames.back();
                    top.lastKey = parsed.get<std::string>();
                    if (!top.keys.insert(top.lastKey).second) {
                        repeated.push_back({file, PointerTo(top.pointer, top.lastKey),
                                            "the key \"" + top.lastKey + "\" is given twice in one object"});
                    }
                }
                break;
            case Json::parse_event_t::value:
                if (!frames.empty() && frames.back().isArray) {
                    ++frames.back().nextIndex;
                }
                break;
        }
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), track);
    } catch (const Json::parse_error& error) {
        // The message names the line and column.
        faults.push_back({file, "", "bad JSON: " + WithoutExceptionPrefix(error.what())});
        return false;
    } catch (const Json::exception& error) {  // a number too large for a double
        faults.push_back({file, "", "bad JSON: " + WithoutExceptionPrefix(error.what())});
        return false;
    } catch (const TooDeep& tooDeep) {
        faults.push_back({file, tooDeep.pointer,
                          "arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels here"});
        return false;
    }
    if (!repeated.empty()) {
        faults.insert(faults.end(), repeated.begin(), repeated.end());
        return false;
    }
    return true;
}

std::string PointerTo(const std::string& pointer, std::string_view key) {
    std::string result = pointer + "/";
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

std::string PointerTo(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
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
