// The clip length cache of a device that only keeps time: the same clips as a read without it,
// a changed file read again, a broken cache file ignored and written afresh, a bad clip refused
// with the same message every time.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLengthCache.h"
#include "platform/audio/MixMeasures.h"
#include "platform/audio/SilentAudio.h"

namespace tt::test {
namespace {

const std::filesystem::path sounds = std::filesystem::path(TT_CONTENT_DIR) / "sounds";

/// What a silent device over `folder` finds for `name`, with `cache` or without one.
AudioClip Read(const std::filesystem::path& folder, const char* name, std::shared_ptr<ClipLengthCache> cache) {
    SilentAudio device(folder);
    device.UseLengthCache(std::move(cache));
    return *device.Clip(name);
}

void ExpectSame(const AudioClip& a, const AudioClip& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.sampleRate, b.sampleRate);
    EXPECT_EQ(a.channels, b.channels);
    EXPECT_EQ(a.FrameCount(), b.FrameCount());
    EXPECT_EQ(a.samples, b.samples);
}

std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ClipLengthCacheTest, ClipsReadTheSameWithTheCacheColdWarmAndWithout) {
    TempFolder folder("tt-clip-cache");
    const auto cacheFile = folder.path / "cache" / "clip-lengths.txt";
    for (const char* clip : {"Throw", "PlainTheme", "Tick"}) {
        SCOPED_TRACE(clip);
        const std::string name = std::string("sounds/") + clip + ".ogg";
        const AudioClip without = Read(TT_CONTENT_DIR, name.c_str(), nullptr);
        const AudioClip cold = Read(TT_CONTENT_DIR, name.c_str(), std::make_shared<ClipLengthCache>(cacheFile));
        auto warmCache = std::make_shared<ClipLengthCache>(cacheFile);
        EXPECT_TRUE(warmCache->Find(Text(sounds / (std::string(clip) + ".ogg"))).has_value()) << "kept on disk";
        const AudioClip warm = Read(TT_CONTENT_DIR, name.c_str(), warmCache);
        ExpectSame(without, cold);
        ExpectSame(without, warm);
        EXPECT_GT(warm.FrameCount(), 1000u);
    }
    EXPECT_EQ(ClipLengthCache(cacheFile).Size(), 3u);
}

TEST(ClipLengthCacheTest, AChangedFileIsReadAgain) {
    TempFolder folder("tt-clip-cache-change");
    const auto cacheFile = folder.path / "clip-lengths.txt";
    std::filesystem::copy_file(sounds / "Tick.ogg", folder.path / "clip.ogg");
    const AudioClip first = Read(folder.path, "clip.ogg", std::make_shared<ClipLengthCache>(cacheFile));

    // Same name, other bytes: another clip's length, never the one kept for the old bytes.
    std::filesystem::copy_file(sounds / "PlainTheme.ogg", folder.path / "clip.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    const AudioClip changed = Read(folder.path, "clip.ogg", std::make_shared<ClipLengthCache>(cacheFile));
    ExpectSame(changed, Read(folder.path, "clip.ogg", nullptr));
    EXPECT_NE(changed.FrameCount(), first.FrameCount());

    // A file that no longer reads is refused as without the cache, though its old bytes read well.
    std::filesystem::copy_file(sounds / "Tick.ogg", folder.path / "clip.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    std::string bytes = Text(folder.path / "clip.ogg");
    bytes.resize(40);
    std::ofstream(folder.path / "clip.ogg", std::ios::binary | std::ios::trunc) << bytes;
    std::string withCache;
    std::string without;
    try {
        Read(folder.path, "clip.ogg", std::make_shared<ClipLengthCache>(cacheFile));
    } catch (const std::exception& error) {
        withCache = error.what();
    }
    try {
        Read(folder.path, "clip.ogg", nullptr);
    } catch (const std::exception& error) {
        without = error.what();
    }
    EXPECT_NE(without, "");
    EXPECT_EQ(withCache, without);
    EXPECT_EQ(ClipLengthCache(cacheFile).Size(), 2u) << "only clips that read well are kept";
}

TEST(ClipLengthCacheTest, ABrokenCacheFileIsIgnoredAndWrittenAfresh) {
    TempFolder folder("tt-clip-cache-broken");
    const auto cacheFile = folder.path / "clip-lengths.txt";
    Read(TT_CONTENT_DIR, "sounds/Tick.ogg", std::make_shared<ClipLengthCache>(cacheFile));
    const std::string good = Text(cacheFile);
    ASSERT_FALSE(ClipLengthCache(cacheFile).WasBroken());

    // The frame count of the one entry, one digit changed: its check no longer matches.
    std::string wrongLength = good;
    const std::size_t lineStart = wrongLength.find('\n') + 1;
    std::size_t digit = lineStart;
    for (int spaces = 0; spaces < 4; ++digit) {
        spaces += wrongLength[digit] == ' ' ? 1 : 0;
    }
    wrongLength[digit] = wrongLength[digit] == '9' ? '1' : static_cast<char>(wrongLength[digit] + 1);
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"garbage", "\x01\x02 not a cache at all"},
        {"another layout", "tosstide clip lengths 99\n" + good.substr(lineStart)},
        {"an entry's length changed", wrongLength},
        {"cut short mid-line", good.substr(0, good.size() - 5)},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(cacheFile, std::ios::binary | std::ios::trunc) << c.text;
        auto cache = std::make_shared<ClipLengthCache>(cacheFile);
        EXPECT_TRUE(cache->WasBroken());
        EXPECT_EQ(cache->Size(), 0u) << "nothing of it is used";
        ExpectSame(Read(TT_CONTENT_DIR, "sounds/Tick.ogg", cache), Read(TT_CONTENT_DIR, "sounds/Tick.ogg", nullptr));
        EXPECT_EQ(Text(cacheFile), good) << "written afresh";
        EXPECT_FALSE(ClipLengthCache(cacheFile).WasBroken());
    }
}

}  // namespace
}  // namespace tt::test
