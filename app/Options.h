// A small parser for a mode's command-line options: --name VALUE, --name=VALUE and flags,
// with clear errors for unknown options, missing values and bad numbers.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tt {

class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Options {
public:
    explicit Options(std::string mode_) : mode(std::move(mode_)) {}

    /// Declares an option; `valueName` empty for a flag. Repeatable options keep every value.
    void Add(std::string name, std::string valueName, std::string help, bool isRepeatable = false);
    /// Parses argv[first..argc); throws OptionError.
    void Parse(int argc, char** argv, int first);

    bool Has(const std::string& name) const { return values.count(name) != 0; }
    std::string String(const std::string& name, const std::string& fallback) const;
    const std::vector<std::string>& All(const std::string& name) const;
    int Int(const std::string& name, int fallback) const;
    double Number(const std::string& name, double fallback) const;
    std::string Usage() const;
    const std::string& Mode() const { return mode; }

private:
    struct Declaration {
        std::string valueName;
        std::string help;
        bool isRepeatable = false;
    };
    std::string mode;
    std::vector<std::string> order;
    std::map<std::string, Declaration> declarations;
    std::map<std::string, std::vector<std::string>> values;
};

/// Parses a whole decimal integer ("12", "-3"); nullopt for anything else.
std::optional<long long> ParseInteger(const std::string& text);
/// Parses a finite decimal number; nullopt for anything else.
std::optional<double> ParseNumber(const std::string& text);

}  // namespace tt
