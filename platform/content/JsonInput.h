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
/// The most of a content file's own text (a name, a key) a fault quotes.
constexpr std::size_t maxExcerptBytes = 80;

/// Reads the whole file (or pipe) into `text`; false with `why` ("no such file", "cannot be
/// read", "is N bytes, ...") when it is missing, a folder, unreadable or larger than
/// maxJsonFileBytes.
bool ReadJsonFile(const std::filesystem::path& path, std::string& text, std::string& why);

/// Parses `text` into `out`; on bad JSON, on arrays and objects nested more than `maxDepth`
/// deep (refused as soon as the parser gets there, so a deep file costs no more than a shallow
/// one) or on a key given twice in one object adds the faults (naming `file`) and returns false.
bool ParseJson(std::string_view text, const std::string& file, int maxDepth, Json& out, std::vector<ContentFault>& faults);

/// `pointer` extended by one key, escaped as JSON Pointer wants ('~' -> "~0", '/' -> "~1"). A
/// key longer than a line is cut as Excerpt cuts it: a fault must not copy the document.
std::string PointerTo(const std::string& pointer, std::string_view key);
std::string PointerTo(const std::string& pointer, std::size_t index);

/// Text from a content file as a fault quotes it: whole when it is short, otherwise its start
/// and its length in bytes, so that a fault's message stays a line long however large the
/// document is (a 15 MB type name would be copied into every file that uses its template).
std::string Excerpt(std::string_view text, std::size_t maxBytes = maxExcerptBytes);

/// "a string", "an array", ... for "must be X, not Y" messages; a number shows its value.
std::string DescribeJson(const Json& value);

}  // namespace tt
