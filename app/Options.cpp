/*
 * Options are declared with Add, read with Parse and then queried by name, in that order, since
 * Parse rejects names that were not declared. Values are kept as text, and Int and Number convert
 * them only when asked, so a malformed number is reported at the query and not by Parse. The two
 * free parsers accept a text only as a whole and return nullopt otherwise, which lets other code
 * use them with its own messages.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tt {

void Options::Add(std::string name, std::string valueName, std::string help, bool isRepeatable) {
    // The name is copied here before the next line moves it away. This list keeps the order of
    // declaration for Usage, which the sorted map would lose.
    order.push_back(name);
    declarations[std::move(name)] = {std::move(valueName), std::move(help), isRepeatable};
}

void Options::Parse(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        // Only a leading "--" is accepted, so a bare word or "-h" is an error unless it is taken
        // as the value of the option before it.
        if (arg.rfind("--", 0) != 0) {
            throw OptionError("unexpected argument '" + arg + "'");
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        // The first '=' splits the argument, so "--name=a=b" gives the value "a=b".
        if (const auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const auto declaration = declarations.find(name);
        if (declaration == declarations.end()) {
            throw OptionError("unknown option '--" + name + "'");
        }
        std::string value;
        // A flag stores an empty value below, which is what makes Has return true for it.
        if (declaration->second.valueName.empty()) {
            if (inlineValue) {
                throw OptionError("option '--" + name + "' takes no value");
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, so "--name -3" works and "--name
            // --other" makes "--other" the value. The increment keeps the loop from reading it
            // again as an option.
            value = argv[++i];
        } else {
            throw OptionError("option '--" + name + "' needs a value (" + declaration->second.valueName + ")");
        }
        // An entry made here gets a value before Parse goes on, so String can call back() on a
        // found list without testing for empty.
        auto& list = values[name];
        if (!list.empty() && !declaration->second.isRepeatable) {
            throw OptionError("option '--" + name + "' given twice");
        }
        list.push_back(value);
    }
}

std::string Options::String(const std::string& name, const std::string& fallback) const {
    const auto found = values.find(name);
    // For a repeatable option the last value given wins; All returns the whole list.
    return found == values.end() ? fallback : found->second.back();
}

const std::vector<std::string>& Options::All(const std::string& name) const {
    // A static list gives the returned reference something that outlives the call when the option
    // is absent.
    static const std::vector<std::string> none;
    const auto found = values.find(name);
    return found == values.end() ? none : found->second;
}

int Options::Int(const std::string& name, int fallback) const {
    if (!Has(name)) {
        return fallback;
    }
    const std::string text = String(name, "");
    const auto number = ParseInteger(text);
    // The range is tested on the wide value, before the cast could change it: 3000000000 parses
    // but is refused here.
    if (!number || *number < INT32_MIN || *number > INT32_MAX) {
        throw OptionError("option '--" + name + "' needs a whole number, not '" + text + "'");
    }
    return static_cast<int>(*number);
}

double Options::Number(const std::string& name, double fallback) const {
    if (!Has(name)) {
        return fallback;
    }
    const std::string text = String(name, "");
    const auto number = ParseNumber(text);
    if (!number) {
        throw OptionError("option '--" + name + "' needs a number, not '" + text + "'");
    }
    return *number;
}

std::string Options::Usage() const {
    std::ostringstream out;
    out << "usage: tosstide " << mode << " [options]\noptions:\n";
    for (const std::string& name : order) {
        const Declaration& declaration = declarations.at(name);
        std::string left = "  --" + name + (declaration.valueName.empty() ? "" : " " + declaration.valueName);
        // Help texts start at column 26: "  --seed N" has 10 characters and gets 16 spaces. A left
        // part of 26 or more gets two spaces instead.
        if (left.size() < 26) {
            left.resize(26, ' ');
        } else {
            left += "  ";
        }
        out << left << declaration.help << "\n";
    }
    return out.str();
}

std::optional<long long> ParseInteger(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12x" leaves the pointer short
    // of the end. A leading space or '+' is refused too, and a number too large for long long sets
    // the error code.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Comparing with the end of the text refuses trailing characters. strtod also accepts "inf"
    // and "nan" and turns "1e999" into infinity, and isfinite refuses those.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tt
