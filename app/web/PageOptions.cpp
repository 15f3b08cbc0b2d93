/*
 * Splits a page's query at each '&' and writes the options it names straight into the session and
 * the look. Numbers pass through NumberOf, which checks their form and least value before a cast
 * changes their type. The first fault throws, so options read before it stay written; a repeated
 * option takes its last value.
 */
#include "app/web/PageOptions.h"

#include <cstdint>

#include "app/Options.h"

namespace tt {

namespace {

constexpr const char* knownOptions = "autoplay, solo, seed=N, level=N, look=full|fast|auto";

long long NumberOf(const std::string& name, const std::string& value, bool hasValue, long long least) {
    const auto number = hasValue ? ParseInteger(value) : std::nullopt;
    // A missing value, an unreadable one and one below `least` all end in the same message, so
    // callers can cast the result knowing its lower bound.
    if (!number || *number < least) {
        throw OptionError("'" + name + "' needs a whole number of " + std::to_string(least) + " or more, like " + name +
                          "=2, not '" + (hasValue ? value : "") + "'");
    }
    return *number;
}

}  // namespace

void ReadPageOptions(const std::string& query, SessionConfig& session, LookChoice* look) {
    std::size_t start = 0;
    // `<=` lets an empty query or a trailing '&' give one last empty part, which is skipped; for
    // "a&b" start goes 0, 2, 4 and the loop ends.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string part = query.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            continue;
        }
        const std::size_t equals = part.find('=');
        const bool hasValue = equals != std::string::npos;
        const std::string name = part.substr(0, equals);
        const std::string value = hasValue ? part.substr(equals + 1) : "";
        if (name == "autoplay" || name == "solo") {
            if (hasValue) {
                throw OptionError("'" + name + "' takes no value, not '" + value + "'");
            }
            (name == "autoplay" ? session.isAutoplay : session.isSolo) = true;
        } else if (name == "seed") {
            session.seed = static_cast<unsigned long long>(NumberOf(name, value, hasValue, 0));
        } else if (name == "level") {
            const long long level = NumberOf(name, value, hasValue, 1);
            // Checked while still a long long, as the int below could not hold more.
            if (level > INT32_MAX) {
                throw OptionError("'level' " + value + " is beyond any level list");
            }
            session.level = static_cast<int>(level);
        } else if (name == "look") {
            const std::optional<LookChoice> choice = ParseLookChoice(value);
            if (!choice) {
                throw OptionError("'look' needs full, fast or auto, not '" + value + "'");
            }
            if (look != nullptr) {
                *look = *choice;
            }
        } else {
            throw OptionError("unknown option '" + name + "' (known: " + std::string(knownOptions) + ")");
        }
    }
}

}  // namespace tt
