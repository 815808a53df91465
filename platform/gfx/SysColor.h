#pragma once
// The window system's colours for the parts of the user interface that
// owner-drawn controls paint themselves.

#include "platform/gfx/Surface.h"

enum SysColorIndex : int {
    COLOR_GRAYTEXT = 17,   // the text of disabled or marked lines
};

// CLR_INVALID for an index the layer does not know.
Colour GetSysColor(int index);
