// The cursors that SDL offers no system cursor for (the upward arrow and the arrow with a question
// mark), drawn here in black and white and made into SDL cursors.
#pragma once

#include "Platform/Window/SystemInput.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Platform
{

// A cursor picture: one text per row, all of one width; 'X' is black, '.' white, ' ' clear.
struct CursorPicture
{
    std::span<const std::string_view> rows;
    int32_t hotX = 0;
    int32_t hotY = 0;
};

// The picture of a drawn kind; no rows for the kinds the system draws itself.
CursorPicture GetDrawnCursorPicture(SystemCursor kind);

// A new cursor of the drawn kind; 0 when the kind is not drawn here or SDL refuses it.
CursorHandle CreateDrawnCursor(SystemCursor kind);

} // namespace Platform
