#pragma once
// The Info menu: the strength of both sides, the objectives and the supply
// sources of the scenario being edited.

#include <memory>

#include "editor/EditorUnitsFrame.h"
#include "shell/InfoDialogs.h"

// The editor shows every objective's value, also under fog of war.
class EditorObjectiveDialog : public HexListDialog {
public:
    using HexListDialog::HexListDialog;

protected:
    void FillHexList() override;
};

// The sources of the sides without fog of war, each with its value.
class EditorSourceDialog : public HexListDialog {
public:
    using HexListDialog::HexListDialog;

protected:
    void FillHexList() override;
};

class EditorInfoFrame : public EditorUnitsFrame {
public:
    EditorInfoFrame();
    ~EditorInfoFrame() override;

    void CreateModelessDialogs() override;
    void DestroyModelessDialogs() override;

    void ShowStrength();
    void ShowObjectives();
    void ShowSupplySources();
    void OnInfoListSelect();

    EditorObjectiveDialog* Objectives() const { return objectiveDialog.get(); }
    EditorSourceDialog* SupplySources() const { return sourceDialog.get(); }

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<EditorObjectiveDialog> objectiveDialog;
    std::unique_ptr<EditorSourceDialog> sourceDialog;
    HexListDialog* shownList = nullptr;
};
