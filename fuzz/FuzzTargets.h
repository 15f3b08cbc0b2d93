// What the fuzzers feed their inputs to, shared with the regression test that replays every
// input they ever crashed on. Bad input must end in a clear error; a crash, a hang or a
// sanitizer report is the finding.
#pragma once

#include <cstdint>
#include <span>

namespace tt::fuzz {

/// The content loader: the first byte picks one file of a private copy of the content folder,
/// the rest replaces its text. The file is read, built and checked with the templates it names;
/// nothing else is validated and nothing played, so that many inputs a second are tried.
void FeedContent(std::span<const std::uint8_t> input);

/// The same input; a file that passes has the whole folder validated as `validate` does (the
/// files that use it too), and content that passes is played for its first frames with the
/// bot, as it would be by a player.
void FeedPlayedContent(std::span<const std::uint8_t> input);

/// The script parser: the input is a script file's text. A script that parses is played for a
/// few seconds of the first level.
void FeedScript(std::span<const std::uint8_t> input);

}  // namespace tt::fuzz
