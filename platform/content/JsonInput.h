// Reading JSON from outside (content files, input scripts): the file read with a size cap,
// nesting limited while it is parsed, parse errors and repeated keys as faults; and a few
// helpers for JSON Pointers and messages.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentFault.h"
#include "platform/content/Json.h"

namespace tt {

/// The largest JSON file read: far above any real content or script, far below what memory holds.
constexpr std::size_t maxJsonFileBytes = std::size_t{16} << 20;

/// Reads the whole file (or pipe) into `text`; false with `why` ("no such file", "cannot be
/// read", "is N bytes, ...") when it is missing, a folder, unreadable or larger than
/// maxJsonFileBytes.
bool ReadJsonFile(const std::filesystem::path& path, std::string& text, std::string& why);

/// Parses `text` into `out`; on bad JSON, on arrays and objects nested more than `maxDepth`
/// deep (refused as soon as the parser gets there, so a deep file costs no more than a shallow
/// one) or on a key given twice in one object adds the faults (naming `file`) and returns false.
bool ParseJson(std::string_view text, const std::string& file, int maxDepth, Json& out,
               std::vector<ContentFault>& faults);

/// `pointer` extended by one key, escaped as JSON Pointer wants ('~' -> "~0", '/' -> "~1").
std::string PointerTo(const std::string& pointer, std::string_view key);
std::string PointerTo(const std::string& pointer, std::size_t index);

/// "a string", "an array", ... for "must be X, not Y" messages; a number shows its value.
std::string DescribeJson(const Json& value);

}  // namespace tt
