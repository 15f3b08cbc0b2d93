/*
 * Halves pictures on the CPU and sends the results as a texture's mipmap levels. UploadWithMipmaps
 * sends the picture itself, then calls HalvedPixels repeatedly, each level made from the one
 * before. HalvedPixels works out the sample positions once per axis with TapsAlong and blends four
 * texels for each result. The upload goes to whichever 2D texture is bound, which the two create
 * functions leave to be their new one.
 */
#include "platform/render/GlMipmaps.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace tt {

namespace {

/// Where the centre of each of `to` texels falls among `from` texels: the two it lies
/// between (clamped to the edge) and the weight of the second.
struct Taps {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<float> weight;
};

Taps TapsAlong(int from, int to) {
    Taps taps;
    taps.first.resize(static_cast<std::size_t>(to));
    taps.second.resize(static_cast<std::size_t>(to));
    taps.weight.resize(static_cast<std::size_t>(to));
    const float scale = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
        // Texel centres lie at half positions, hence the 0.5 added and taken away. From 4 to 2
        // texels the first centre falls at 0.5, an even mix of texels 0 and 1; from 5 to 2 the
        // second falls at 3.25, three quarters of texel 3 and one quarter of texel 4.
        const float at = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
        const float below = std::floor(at);
        const int index = static_cast<int>(below);
        const auto slot = static_cast<std::size_t>(i);
        taps.first[slot] = std::clamp(index, 0, from - 1);
        // A side of 1 stays 1, and its second tap would be texel 1; the clamp brings it back to 0.
        taps.second[slot] = std::clamp(index + 1, 0, from - 1);
        taps.weight[slot] = at - below;
    }
    return taps;
}

}  // namespace

std::vector<std::uint8_t> HalvedPixels(const std::uint8_t* pixels, int width, int height, int channels) {
    assert(width > 0 && height > 0 && channels > 0);
    const int halfWidth = std::max(1, width / 2);
    const int halfHeight = std::max(1, height / 2);
    const Taps across = TapsAlong(width, halfWidth);
    const Taps down = TapsAlong(height, halfHeight);
    const auto stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) * static_cast<std::size_t>(halfHeight) *
                                   static_cast<std::size_t>(channels));
    std::uint8_t* out = half.data();
    for (std::size_t y = 0; y < static_cast<std::size_t>(halfHeight); ++y) {
        const std::uint8_t* top = pixels + static_cast<std::size_t>(down.first[y]) * stride;
        const std::uint8_t* bottom = pixels + static_cast<std::size_t>(down.second[y]) * stride;
        const float wy = down.weight[y];
        for (std::size_t x = 0; x < static_cast<std::size_t>(halfWidth); ++x) {
            const auto left = static_cast<std::size_t>(across.first[x]) * static_cast<std::size_t>(channels);
            const auto right = static_cast<std::size_t>(across.second[x]) * static_cast<std::size_t>(channels);
            const float wx = across.weight[x];
            for (std::size_t c = 0; c < static_cast<std::size_t>(channels); ++c) {
                // Blends along the two rows first and then between them. The 0.5 added before the
                // cast rounds to the nearest value: 10, 11, 12 and 14 in equal parts give 11.75,
                // stored as 12.
                const float upper =
                    static_cast<float>(top[left + c]) * (1.0f - wx) + static_cast<float>(top[right + c]) * wx;
                const float lower =
                    static_cast<float>(bottom[left + c]) * (1.0f - wx) + static_cast<float>(bottom[right + c]) * wx;
                *out++ = static_cast<std::uint8_t>(upper * (1.0f - wy) + lower * wy + 0.5f);
            }
        }
    }
    return half;
}

void UploadWithMipmaps(int width, int height, int channels, const std::uint8_t* pixels) {
    assert(channels == 1 || channels == 4);
    const GLint internalFormat = channels == 1 ? GL_R8 : GL_RGBA8;
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    // Rows are packed, while GL by default expects each to start on a multiple of 4 bytes; a
    // one-channel row of 6 texels would be read as 8 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    std::vector<std::uint8_t> level;
    // Runs until both sides are 1, so 8 x 2 gives 4 x 1, 2 x 1 and 1 x 1.
    for (GLint index = 1; width > 1 || height > 1; ++index) {
        // Width and height must still be those of the source level here. The halved picture is a
        // new vector, so `level` can be both source and target.
        level = HalvedPixels(index == 1 ? pixels : level.data(), width, height, channels);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, index, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, level.data());
    }
}

namespace {

GLuint CreateClampedTexture(GLint minFilter) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

unsigned int CreateMipmappedTexture() { return CreateClampedTexture(GL_LINEAR_MIPMAP_LINEAR); }

// A filter that reads mipmaps would make a texture with only level 0 incomplete, so this one must
// not use it.
unsigned int CreateLinearTexture() { return CreateClampedTexture(GL_LINEAR); }

}  // namespace tt
