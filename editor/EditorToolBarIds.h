#pragma once
// The editor's tool bar: its command lists (0 a separator) by screen width and
// the Complete Toolbar setting, and the picture of each list. Every entry has
// its own 20 x 20 cell in the picture, separators too.

#include <vector>

const std::vector<unsigned>& EditorToolBarIds(int screenWidth, bool complete);
// "Editor/Toolbar1" (26 cells), "Editor/Toolbar2" (32) or "Editor/Toolbar3" (47).
const char* EditorToolBarBitmap(int screenWidth, bool complete);

// The map's place and move cursors: pictures "Cursor7001" and "Cursor7002" of
// the editor's own picture folder "Editor".
inline constexpr int kEditorPlaceCursor = 7001;
inline constexpr int kEditorMoveCursor = 7002;
