// The pictures the game's screens use that we draw ourselves: the prize wheel, its pointer and
// the combo pop-ups' emoji.
#pragma once

#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace tt::rewardart {

/// The wheel as it stands at angle 0: every sector drawn where it comes under the pointer at
/// the top (a sector that stops under the pointer at angle a lies a degrees clockwise from the
/// top), coloured and labelled by its multiplier.
bool DrawWheel(int size, const std::string& fontPath, RgbaImage& out, std::string* error);
/// The pointer over the wheel's top: a rounded wedge pointing down.
RgbaImage DrawPointer(int width, int height);

/// The emoji of the combo messages, in order.
const std::vector<char32_t>& PraiseEmoji();
/// One colour emoji of the font as an RGBA picture (the font's own bitmap strike, straight
/// alpha); false with `error` when the font lacks it.
bool DrawEmoji(const std::string& fontPath, char32_t codePoint, RgbaImage& out, std::string* error);

}  // namespace tt::rewardart
