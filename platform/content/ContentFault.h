// A fault in a content file: which file, where in it (a JSON Pointer) and what is wrong; and
// the error that carries every fault of a failed load.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace tt {

struct ContentFault {
    std::string file;      ///< "content/levels/03.json"
    std::string jsonPath;  ///< JSON Pointer into the file ("/children/1/components/0"); "" for the whole file
    std::string message;

    /// "content/levels/03.json: /children/1/components/0/boxes/0/box: names no object"
    std::string ToString() const;
    bool operator==(const ContentFault&) const = default;
};

/// Thrown when content does not load; what() lists the faults, one a line.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<ContentFault> faults);
    const std::vector<ContentFault>& Faults() const { return faults; }

private:
    std::vector<ContentFault> faults;
};

/// The faults without repeats, in their first order (a template's faults reach every file that
/// uses it).
std::vector<ContentFault> WithoutRepeats(std::vector<ContentFault> faults);

}  // namespace tt
