/*
 * Maps system colour indices to fixed RGB values, else CLR_INVALID.
 */
#include "platform/gfx/SysColor.h"

Colour GetSysColor(int index)
{
    switch (index) {
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    default: return CLR_INVALID;
    }
}
