/*
 * Packs PNG pictures into shared pages on demand and hands out where each one lies. Find answers
 * from its entries when it can. Otherwise it reads the file, scales it with Shrink, gets a free
 * spot from Place and copies the pixels there with a border of repeated edge pixels. Read failures
 * collect in one string until TakeErrors empties it.
 */
#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/ArrivingFiles.h"
#include "platform/render/PngReader.h"

namespace tt {

namespace {

constexpr int border = 3;  // copies of the edge pixels around each picture, against bleeding

/// `image` scaled by area averaging to `width` x `height`, premultiplied.
std::vector<float> Shrink(const RgbaImage& image, int width, int height) {
    std::vector<float> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f);
    const float sx = static_cast<float>(image.width) / static_cast<float>(width);
    const float sy = static_cast<float>(image.height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        // Shrinking 100 rows to 40 gives sy 2.5: row 0 averages source rows 0 to 2 and row 1 rows
        // 2 to 4, so a row on the seam counts fully in both.
        const int y0 = static_cast<int>(std::floor(static_cast<float>(y) * sy));
        const int y1 = std::max(y0 + 1, static_cast<int>(std::ceil(static_cast<float>(y + 1) * sy)));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(std::floor(static_cast<float>(x) * sx));
            const int x1 = std::max(x0 + 1, static_cast<int>(std::ceil(static_cast<float>(x + 1) * sx)));
            float sum[4] = {0, 0, 0, 0};
            int count = 0;
            for (int v = y0; v < std::min(y1, image.height); ++v) {
                for (int u = x0; u < std::min(x1, image.width); ++u) {
                    const RgbaImage::Pixel p = image.At(u, v);
                    const float a = static_cast<float>(p.a) / 255.0f;
                    // Weighting by alpha keeps the hidden colour of transparent pixels out of the
                    // average: opaque red beside transparent white gives red 127.5 and alpha
                    // 127.5, with no green or blue.
                    sum[0] += static_cast<float>(p.r) * a;
                    sum[1] += static_cast<float>(p.g) * a;
                    sum[2] += static_cast<float>(p.b) * a;
                    sum[3] += static_cast<float>(p.a);
                    ++count;
                }
            }
            float* target =
                &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            for (int c = 0; c < 4; ++c) {
                target[c] = count > 0 ? sum[c] / static_cast<float>(count) : 0.0f;
            }
        }
    }
    return out;
}

}  // namespace

const SpriteRegion* SpriteAtlas::Find(const std::string& path) {
    if (const auto found = entries.find(path); found != entries.end()) {
        return found->second.isReadable ? &found->second.region : nullptr;
    }
    // No entry is made yet, so a later call tries this path again.
    if (IsFileArriving(path)) {
        return nullptr;  // drawn once it is there
    }
    // Made before reading, so a file that fails keeps its entry and is neither read nor reported a
    // second time.
    Entry& entry = entries[path];
    RgbaImage image;
    std::string error;
    if (!ReadPng(path, image, &error) || image.width <= 0 || image.height <= 0) {
        errors += (errors.empty() ? "" : "\n") + (error.empty() ? path + ": empty picture" : error);
        return nullptr;
    }
    // Icons and flags share pages at a small size; a large picture (the prize wheel fills most of
    // a phone's width) would blur at it.
    const int side = std::max(image.width, image.height);
    // A large picture may fill a page, less the border on both sides, so its box still fits.
    const int limit = side > largeSide ? pageSize - 2 * border : maxSide;
    const float shrink = std::min(1.0f, static_cast<float>(limit) / static_cast<float>(side));
    // At least one pixel stays: a 1000 x 2 picture shrunk to a tenth would otherwise round to no
    // height.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.width) * shrink)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.height) * shrink)));
    const std::vector<float> pixels = Shrink(image, w, h);
    SpriteRegion region = Place(w, h);
    // The region reports the source picture's size, while its u and v span the shrunk copy.
    region.width = image.width;
    region.height = image.height;
    Page& page = pages[static_cast<std::size_t>(region.page)];
    const int left = static_cast<int>(std::lround(region.u0 * pageSize));
    const int top = static_cast<int>(std::lround(region.v0 * pageSize));
    // The picture and, around it, its edge pixels repeated.
    for (int y = -border; y < h + border; ++y) {
        for (int x = -border; x < w + border; ++x) {
            // Clamping repeats the nearest edge pixel in the border, and the corner pixel in its
            // corners.
            const int sx = std::clamp(x, 0, w - 1);
            const int sy = std::clamp(y, 0, h - 1);
            const float* source =
                &pixels[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)) * 4];
            std::uint8_t* target =
                &page.pixels[(static_cast<std::size_t>(top + y) * pageSize + static_cast<std::size_t>(left + x)) * 4];
            for (int c = 0; c < 4; ++c) {
                target[c] = static_cast<std::uint8_t>(std::clamp(std::lround(source[c]), 0L, 255L));
            }
        }
    }
    page.isChanged = true;
    entry.isReadable = true;
    entry.region = region;
    return &entry.region;
}

// Fills shelves left to right, each as high as its tallest box, and tries only the last page. The
// box must fit an empty page, as nothing here rejects a bigger one.
SpriteRegion SpriteAtlas::Place(int w, int h) {
    const int boxW = w + 2 * border;
    const int boxH = h + 2 * border;
    if (pages.empty()) {
        pages.emplace_back();
    }
    Page* page = &pages.back();
    if (page->shelfX + boxW > pageSize) {
        page->shelfX = 0;
        page->shelfY += page->shelfHeight;
        page->shelfHeight = 0;
    }
    if (page->shelfY + boxH > pageSize) {
        pages.emplace_back();
        page = &pages.back();
    }
    // Rows double until the box fits, say 256 to 512 for 300. The width is fixed, so pixels
    // already stored keep their offsets.
    while (page->rows < page->shelfY + boxH) {
        page->rows *= 2;
        page->pixels.resize(static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(page->rows) * 4, 0);
    }
    SpriteRegion region;
    region.page = static_cast<int>(pages.size()) - 1;
    const float scale = 1.0f / static_cast<float>(pageSize);
    region.u0 = static_cast<float>(page->shelfX + border) * scale;
    // Divided by the full page side, not by the current rows, so regions handed out earlier hold
    // when the page grows.
    region.v0 = static_cast<float>(page->shelfY + border) * scale;
    region.u1 = static_cast<float>(page->shelfX + border + w) * scale;
    region.v1 = static_cast<float>(page->shelfY + border + h) * scale;
    page->shelfX += boxW;
    page->shelfHeight = std::max(page->shelfHeight, boxH);
    return region;
}

std::string SpriteAtlas::TakeErrors() { return std::exchange(errors, {}); }

}  // namespace tt
