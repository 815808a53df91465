#pragma once
// The thin layer of the editor's frame chain between the Info menu and the
// Hexes layer: it only keeps the chain's shape.

#include "editor/EditorInfoFrame.h"

class EditorBlankFrame : public EditorInfoFrame {
};
