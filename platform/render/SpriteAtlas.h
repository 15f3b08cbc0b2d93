// Interface pictures: PNG files read on first use, scaled down to at most `maxSide` pixels a
// side (pictures authored above `largeSide`, meant to be drawn large, keep up to a page), and
// packed onto texture pages with premultiplied alpha, so that most frames draw every sprite from
// one texture. The GL side uploads a page again when it has changed. A page is `pageSize`
// square for its texture coordinates, but holds only the rows its shelves have reached (a
// power of two from `minRows`): a few pictures cost a strip, not 4 MB.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tt {

struct SpriteRegion {
    int page = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< v0 is the picture's top row
    int width = 0;                         ///< the picture's own size in pixels, for its proportions
    int height = 0;
};

/// Where a sprite is: implemented by SpriteAtlas, and by tests without files.
class SpriteSource {
public:
    virtual ~SpriteSource() = default;
    /// The packed picture of `path`, or null when it cannot be had.
    virtual const SpriteRegion* Find(const std::string& path) = 0;
};

class SpriteAtlas final : public SpriteSource {
public:
    static constexpr int pageSize = 1024;
    static constexpr int maxSide = 192;
    static constexpr int largeSide = 512;
    static constexpr int minRows = 128;

    /// Reads and packs `path` the first time; null when it does not read as a PNG (the fault is
    /// kept for TakeErrors, once per file).
    const SpriteRegion* Find(const std::string& path) override;

    int PageCount() const { return static_cast<int>(pages.size()); }
    /// Premultiplied RGBA, top row first: `pageSize` wide, Rows(page) high.
    const std::vector<std::uint8_t>& Pixels(int page) const { return pages.at(static_cast<std::size_t>(page)).pixels; }
    /// The rows a page holds: its texture is this high, and a v coordinate of its pictures
    /// (taken over `pageSize`) is sampled at v * pageSize / Rows(page).
    int Rows(int page) const { return pages.at(static_cast<std::size_t>(page)).rows; }
    bool IsChanged(int page) const { return pages.at(static_cast<std::size_t>(page)).isChanged; }
    void MarkUploaded(int page) { pages.at(static_cast<std::size_t>(page)).isChanged = false; }
    /// Faults since the last call, one a line ("" when none).
    std::string TakeErrors();

private:
    struct Page {
        std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(pageSize) * minRows * 4, 0);
        int rows = minRows;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        bool isChanged = true;
    };
    struct Entry {
        bool isReadable = false;
        SpriteRegion region;
    };
    /// Room for a w x h picture (with its border), on the last page or a new one.
    SpriteRegion Place(int w, int h);

    std::vector<Page> pages;
    std::map<std::string, Entry, std::less<>> entries;
    std::string errors;
};

}  // namespace tt
