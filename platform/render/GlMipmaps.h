// Textures sent with their mipmaps made here. A software driver makes glGenerateMipmap's levels
// with a blit whose pipeline it compiles on first use, for each texture format (about 40 ms
// at start-up on llvmpipe, with or without its shader cache); halving the picture here takes
// a fraction of that and gives the same levels.
#pragma once

#include <cstdint>
#include <vector>

namespace tt {

/// The level below a `width` x `height` picture of `channels` bytes a pixel, rows packed:
/// max(1, width / 2) x max(1, height / 2), each texel the picture sampled bilinearly at its
/// centre (the mean of the 2 x 2 texels under it where a side halves evenly), rounded.
std::vector<std::uint8_t> HalvedPixels(const std::uint8_t* pixels, int width, int height, int channels);

/// A new GL_TEXTURE_2D, bound, that filters through its mipmaps and clamps at its edges.
unsigned int CreateMipmappedTexture();
/// The same without mipmaps: filters level 0 linearly (a render target, a shadow map).
unsigned int CreateLinearTexture();

/// Sends the picture as level 0 of the bound GL_TEXTURE_2D and every level below it down to
/// 1 x 1: GL_R8 for 1 channel, GL_RGBA8 for 4.
void UploadWithMipmaps(int width, int height, int channels, const std::uint8_t* pixels);

}  // namespace tt
