#pragma once
// The View layer. Its menu comes later; for now it opens the map in the
// initial view once the core layer's window exists.

#include "editor/EditorCommandFrame.h"

class EditorViewFrame : public EditorCommandFrame {
public:
    LRESULT EditorViewFrameOnCreate();
    void SetEditorViewMode(int mode);
};
