#pragma once
// Pieces that the editor's dialog templates share.

#include <cstdint>
#include <vector>

#include "platform/core/DialogTemplate.h"

inline constexpr std::uint32_t kEditorDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
inline constexpr std::uint32_t kEditorCombo = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// A 50 x 14 push button; OK is the default one.
inline DialogItem EditorButton(unsigned id, const char* text, int x, int y)
{
    return {ControlKind::Button, id, text, x, y, 50, 14, WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : 0u)};
}

// Year, Month, Day and Hour combos with their labels above them, ids
// firstId .. firstId + 3; without the hour when asked.
inline void AddDateItems(std::vector<DialogItem>& items, unsigned firstId, int x, int y, bool hour = true)
{
    const char* labels[4] = {"Year", "Month", "Day", "Hour"};
    const int widths[4] = {50, 70, 40, 50};
    for (unsigned i = 0; i < (hour ? 4u : 3u); ++i) {
        items.push_back({ControlKind::Static, 0xFFFF, labels[i], x, y, widths[i], 8, SS_LEFT});
        items.push_back({ControlKind::ComboBox, firstId + i, "", x, y + 10, widths[i], 120, kEditorCombo});
        x += widths[i] + 5;
    }
}
