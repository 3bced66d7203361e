#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace harumo {

enum class CaptionAlign { Center };

struct ShownCaption {
    std::string text;  // UTF-8
    CaptionAlign align;
    bool operator==(const ShownCaption&) const = default;
};

// Width of a UTF-8 text in the button's font, in the units the room is given in.
using MeasureText = std::function<int(std::string_view)>;

// A caption that fits the room is shown whole; one that does not keeps as much of its beginning
// as fits with "…" after it. Both are centred, so a row's captions line up however long.
ShownCaption fitCaption(std::string_view caption, int room, const MeasureText& measure);

}  // namespace harumo
