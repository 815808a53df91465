#pragma once
// The Hexes menu's dialogs: objective, supply source (and SAM site), bridge
// damage and anti-tank ditches, and the map shift.

#include "model/GameBase.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

class SetObjDialog : public Dialog {
public:
    SetObjDialog(Window* parent, const ObjectiveCell& record);
    bool OnInitDialog() override;
    void OnOK() override;
    const ObjectiveCell& Record() const { return record; }

private:
    ObjectiveCell record;
    ComboBox nations;
};

// "SetSourceDialog" (supply sources) or "SetSiteDialog" (SAM sites).
class SetSourceDialog : public Dialog {
public:
    SetSourceDialog(Window* parent, const SideValueCell& record, const char* templateName = "SetSourceDialog");
    bool OnInitDialog() override;
    void OnOK() override;
    const SideValueCell& Record() const { return record; }

private:
    SideValueCell record;
};

// "BridgeDamageDialog" or "TankDitchDialog": one check box per hexside.
class HexsideDialog : public Dialog {
public:
    HexsideDialog(Window* parent, const char* templateName, DirectionSet set);
    bool OnInitDialog() override;
    void OnOK() override;
    DirectionSet Directions() const { return set; }

private:
    DirectionSet set;
};

class ShiftDialog : public Dialog {
public:
    explicit ShiftDialog(Window* parent);
    bool OnInitDialog() override;
    void OnOK() override;
    int ShiftX() const { return dx; }
    int ShiftY() const { return dy; }

private:
    int dx = 0;
    int dy = 0;
};

// A number as the dialogs read it: "%d" of the text, 0 when it holds none.
int ReadDialogNumber(const String& text, int maxCharacters = 0);
