// Where text sits in its rectangle, across and up and down.
#pragma once

#include <optional>
#include <string_view>

namespace tt {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

/// "left", "center" or "right"; nullopt for anything else.
inline std::optional<TextAlign> ParseTextAlign(std::string_view name) {
    if (name == "left")
        return TextAlign::Left;
    if (name == "center")
        return TextAlign::Center;
    if (name == "right")
        return TextAlign::Right;
    return std::nullopt;
}

/// "top", "middle" or "bottom"; nullopt for anything else.
inline std::optional<TextVerticalAlign> ParseTextVerticalAlign(std::string_view name) {
    if (name == "top")
        return TextVerticalAlign::Top;
    if (name == "middle")
        return TextVerticalAlign::Middle;
    if (name == "bottom")
        return TextVerticalAlign::Bottom;
    return std::nullopt;
}

}  // namespace tt
