#pragma once
// The thin layers of the editor's frame chain between the core and the
// Hexes layer. Their menus (Settings, Units and A/I, Info) come later; until
// then the layers only keep the chain's shape.

#include "editor/EditorCoreFrame.h"

class EditorSettingsFrame : public EditorCoreFrame {
};

class EditorUnitsFrame : public EditorSettingsFrame {
};

class EditorInfoFrame : public EditorUnitsFrame {
};

class EditorBlankFrame : public EditorInfoFrame {
};
