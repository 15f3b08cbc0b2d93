// Fixed sim runs whose whole dump is pinned by a hash: any change in what the game does, or in
// what the dump says, shows here. A change that is meant updates the hash in the same commit and
// says why in its message.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "SimRunner.h"

namespace tt::test {
namespace {

/// FNV-1a over the dump's bytes: stable across machines and library versions.
std::uint64_t HashFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        hash = (hash ^ static_cast<unsigned char>(*it)) * 0x100000001b3ULL;
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A preview level played by hand: aimed throws, a drag held through the reload of the next
// ball, a downward drag, a reload of the scene by a call and a fresh start.
constexpr const char* previewScript = R"([
  {"frame": 20, "type": "press", "x": 540, "y": 500},
  {"frame": 24, "type": "move", "x": 541, "y": 530},
  {"frame": 28, "type": "release", "x": 542, "y": 558},
  {"frame": 40, "type": "press", "x": 540, "y": 500},
  {"frame": 70, "type": "move", "x": 540, "y": 540},
  {"frame": 120, "type": "release", "x": 540, "y": 560},
  {"frame": 140, "type": "press", "x": 540, "y": 500},
  {"frame": 146, "type": "move", "x": 530, "y": 460},
  {"frame": 152, "type": "move", "x": 520, "y": 430},
  {"frame": 160, "type": "release", "x": 520, "y": 430},
  {"frame": 230, "type": "press", "x": 540, "y": 500},
  {"frame": 233, "type": "move", "x": 540, "y": 540},
  {"frame": 236, "type": "release", "x": 540, "y": 562},
  {"frame": 300, "type": "call", "name": "OpenAgain"},
  {"frame": 302, "type": "call", "name": "StartGame"},
  {"frame": 320, "type": "press", "x": 540, "y": 500},
  {"frame": 326, "type": "release", "x": 538, "y": 559}
])";

struct GoldenRun {
    const char* name;
    std::vector<std::string> arguments;
    const char* script;  ///< written to a file and passed with --script; null for none
    /// The outcome line's outcome, frames and winner (null for none): what changed, at a glance.
    const char* outcome;
    long long frames;
    const char* winner;
    const char* hash;
};

void PrintTo(const GoldenRun& golden, std::ostream* out) { *out << golden.name; }

const GoldenRun goldenRuns[] = {
    // Plain level: the bot's throws, obstacles and a TNT block cleared, swims, two opponents.
    {"PlainBotWins",
     {"--level", "4", "--seed", "1", "--autoplay", "--until-finished"},
     nullptr,
     "won",
     1316,
     "player",
     "de3d03bc5503f629"},
    // Water level with TNT: stacks, the rising water, the shark taking an opponent.
    {"WaterBotWins",
     {"--level", "8", "--seed", "3", "--autoplay", "--until-finished"},
     nullptr,
     "won",
     1505,
     "player",
     "bd3d70f97d9ccbd8"},
    // Water level with an idle player: the shark takes the player.
    {"WaterSharkTakesThePlayer",
     {"--level", "2", "--seed", "1", "--until-finished"},
     nullptr,
     "failed",
     753,
     nullptr,
     "e11edbd7eeb04ff6"},
    // Preview level by script.
    {"PreviewScript",
     {"--level", "3", "--seed", "2", "--frames", "420"},
     previewScript,
     "unfinished",
     420,
     nullptr,
     "8268c5fb1d012119"},
};

class Golden : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(Golden, TheDumpIsTheOneCheckedIn) {
    const GoldenRun& golden = GetParam();
    const auto dir = TempDir(std::string("golden-") + golden.name);
    std::vector<std::string> arguments = {"sim"};
    arguments.insert(arguments.end(), golden.arguments.begin(), golden.arguments.end());
    if (golden.script != nullptr) {
        WriteFile(dir / "script.json", golden.script);
        arguments.insert(arguments.end(), {"--script", (dir / "script.json").string()});
    }
    const SimRun run = RunTosstide(arguments, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& outcome = run.Outcome();
    EXPECT_EQ(outcome["outcome"], golden.outcome);
    EXPECT_EQ(outcome["frames"], golden.frames);
    EXPECT_EQ(outcome["winner"], golden.winner != nullptr ? nlohmann::json(golden.winner) : nlohmann::json(nullptr));
    EXPECT_EQ(Hex(HashFile(dir / "dump.jsonl")), golden.hash)
        << "the dump of `tosstide sim` with these options changed; if that is meant, put the new hash in " << __FILE__
        << " and say in the commit what changed and why";
}

INSTANTIATE_TEST_SUITE_P(Runs, Golden, ::testing::ValuesIn(goldenRuns),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tt::test
