// Draws the pictures of the screens that we make ourselves into content/images: the prize
// wheel with its sectors where the wheel's rules read them, its pointer, and the combo
// messages' emoji (from the colour emoji font Debian packages). `--check` writes nothing and
// exits 1, naming the files, when content/ does not hold exactly what it would write.
//
//   rewardart [--check] CONTENT_DIR
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Art.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/PngReader.h"
#include "platform/render/PngWriter.h"

namespace {

// Used for the emoji only; the wheel's labels take the font that FindDefaultFont returns.
constexpr const char* emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// One picture to make: its path below CONTENT_DIR and the function that draws it. A draw that
// returns false should set the string, because main prints it.
struct Output {
    std::string relative;
    std::function<bool(tt::RgbaImage&, std::string*)> draw;
};

// Compares decoded pixels rather than file bytes, so a PNG compressed differently still counts as
// the same.
bool IsSame(const tt::RgbaImage& a, const tt::RgbaImage& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

int main(int argc, char** argv) {
    bool isCheck = false;
    std::string content;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            isCheck = true;
        } else if (content.empty() && argv[i][0] != '-') {
            // Only the first plain argument is taken as the directory; a second one is reported as
            // unknown. Usage errors exit with 2, other failures with 1.
            content = argv[i];
        } else {
            std::fprintf(stderr, "rewardart: unknown argument \"%s\"\nusage: rewardart [--check] CONTENT_DIR\n", argv[i]);
            return 2;
        }
    }
    if (content.empty()) {
        std::fprintf(stderr, "usage: rewardart [--check] CONTENT_DIR\n");
        return 2;
    }
    std::string error;
    const std::string font = tt::FindDefaultFont(&error);
    if (font.empty()) {
        std::fprintf(stderr, "rewardart: %s\n", error.c_str());
        return 1;
    }

    std::vector<Output> outputs;
    // The lambda holds font by reference, which works because font outlives the list.
    outputs.push_back({"images/wheel.png",
                       [&](tt::RgbaImage& out, std::string* why) { return tt::rewardart::DrawWheel(768, font, out, why); }});
    outputs.push_back({"images/wheel_pointer.png", [](tt::RgbaImage& out, std::string*) {
                           out = tt::rewardart::DrawPointer(96, 120);
                           return true;
                       }});
    const auto& emoji = tt::rewardart::PraiseEmoji();
    for (std::size_t i = 0; i < emoji.size(); ++i) {
        // Copied into the lambda by value, since the drawing runs after this loop has ended.
        const char32_t codePoint = emoji[i];
        outputs.push_back(
            {"images/emoji/praise_" + std::to_string(i) + ".png", [codePoint](tt::RgbaImage& out, std::string* why) {
                 return tt::rewardart::DrawEmoji(emojiFont, codePoint, out, why);
             }});
    }

    int faults = 0;
    for (const Output& output : outputs) {
        tt::RgbaImage image;
        // A picture that cannot be drawn ends the run in both modes. When writing, the pictures
        // before it are already on disk.
        if (!output.draw(image, &error)) {
            std::fprintf(stderr, "rewardart: %s: %s\n", output.relative.c_str(), error.c_str());
            return 1;
        }
        const std::filesystem::path path = std::filesystem::path(content) / output.relative;
        if (isCheck) {
            tt::RgbaImage stored;
            // A missing or unreadable file counts as a difference, and the loop goes on so that
            // one run names every picture that differs.
            if (!tt::ReadPng(path.string(), stored, &error) || !IsSame(stored, image)) {
                std::fprintf(stderr, "rewardart --check: %s is not what rewardart draws (run: rewardart %s)\n", path.c_str(),
                             content.c_str());
                ++faults;
            }
            continue;
        }
        // Does nothing when the directory already exists; images/emoji may be absent on a first
        // run.
        std::filesystem::create_directories(path.parent_path());
        if (!tt::WritePng(path.string(), image, &error)) {
            std::fprintf(stderr, "rewardart: %s\n", error.c_str());
            return 1;
        }
    }
    // The count rises only under --check, so a write run that gets here returns 0.
    return faults == 0 ? 0 : 1;
}
