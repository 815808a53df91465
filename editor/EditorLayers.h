#pragma once
// The thin layers of the editor's frame chain between the core and the
// Hexes layer. The Settings and Info menus come later; until then those
// layers only keep the chain's shape.

#include "editor/EditorUnitsFrame.h"

class EditorInfoFrame : public EditorUnitsFrame {
};

class EditorBlankFrame : public EditorInfoFrame {
};
