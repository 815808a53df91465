/*
 * Picks the editor's tool bar commands and the matching picture from the screen width and the
 * complete flag. Both functions must apply the same limits, since cell n of the picture belongs to
 * entry n of the list.
 */
#include "editor/EditorToolBarIds.h"

const std::vector<unsigned>& EditorToolBarIds(int screenWidth, bool complete)
{
    // The zeros at the end count too: they bring the list to the 26 cells of its picture.
    static const std::vector<unsigned> small = {1801, 0,    304, 303, 305,  307,  308,  309, 310,
                                                311,  315,  0,   501, 0,    901,  903,  1001, 910,
                                                0,    1107, 1103, 1110, 1109, 0,   0,    0};
    static const std::vector<unsigned> medium = {1801, 0,   304,  303,  305,  307,  308,  309,  310,  311,  315,
                                                 0,    501, 502,  0,    1600, 1601, 901,  902,  903,  1001, 910,
                                                 0,    1107, 1103, 1110, 1109, 0,   0,    0,    0,    0};
    static const std::vector<unsigned> large = {
        1801, 0,   101,  102,  103, 0,   304,  303,  305,  307,  308, 309, 310, 311, 315, 318,
        320,  0,   501,  502,  504, 505, 506,  508,  509,  0,    0,   1600, 1601, 901, 902, 903,
        1001, 907, 910,  0,    1107, 1103, 1110, 1109, 0,  1501, 0,   0,   0,   0,   0};
    // A width of 1023 without the flag still gets the medium list; with the flag, even 640 gets
    // the large one.
    if (complete || screenWidth >= 1024) return large;
    if (screenWidth >= 800) return medium;
    return small;
}

const char* EditorToolBarBitmap(int screenWidth, bool complete)
{
    if (complete || screenWidth >= 1024) return "Editor/Toolbar3";
    if (screenWidth >= 800) return "Editor/Toolbar2";
    return "Editor/Toolbar1";
}
