// Reading JSON text for the loader: parse errors and repeated keys become faults, and a few
// helpers for JSON Pointers and messages. Internal to the loader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentFault.h"
#include "platform/content/Json.h"

namespace tt {

/// Parses `text` into `out`; on bad JSON or a key given twice in one object adds the faults
/// (naming `file`) and returns false.
bool ParseJson(std::string_view text, const std::string& file, Json& out, std::vector<ContentFault>& faults);

/// `pointer` extended by one key, escaped as JSON Pointer wants ('~' -> "~0", '/' -> "~1").
std::string PointerTo(const std::string& pointer, std::string_view key);
std::string PointerTo(const std::string& pointer, std::size_t index);

/// "a string", "an array", ... for "must be X, not Y" messages; a number shows its value.
std::string DescribeJson(const Json& value);

}  // namespace tt
