#pragma once

// Swipes as the level tool writes and reads them: "X,Y,DIR", a swipe on the node at (X,Y) in
// direction DIR (Up, Down, Left or Right). The same text drives `play`, is printed by `solve`
// and describes a tutorial step, so a line from one can be pasted into the other.

#include <optional>
#include <string>
#include <string_view>

#include "core/data/PointDir.h"

namespace Tools
{

class SwipeText
{
public:
    SwipeText() = delete;

    // The swipe, or nothing when the text is not X,Y,DIR with X and Y 32-bit integers and DIR
    // one of the four direction names (exact spelling).
    static std::optional<Core::Data::PointDir> Parse(std::string_view text);

    // "X,Y,DIR".
    static std::string Format(const Core::Data::PointDir& swipe);
};

} // namespace Tools
