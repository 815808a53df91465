/*
 * Declares two list dialogs that work on a GameState through a pointer, and two adding dialogs
 * that hand the chosen values back in public members. The list dialogs start with changed false
 * and report it through Changed(), which a caller can read after the dialog has run.
 */
#pragma once
// Units/Supply Variations and Units/Corps Attachments: two sorted lists of
// scheduled changes, each with its adding dialog.

#include <string>

#include "model/ScheduledEvents.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

class GameState;

std::string SupplyVariationLine(const GameState& game, const SupplyVariation& variation);
std::string AttachmentCandidateLine(const OobNode& organization);

class SupplyVarDialog : public Dialog {
public:
    SupplyVarDialog(Window* parent, GameState* game);
    bool OnInitDialog() override;
    bool Changed() const { return changed; }
    void OnAdd();
    void OnDelete();

    DECLARE_MESSAGE_MAP()

private:
    void AddLine(SupplyVariationList::Node* node);
    GameState* game;
    ListBox list;
    bool changed = false;
};

class AddVarDialog : public Dialog {
public:
    explicit AddVarDialog(Window* parent);
    bool OnInitDialog() override;
    void OnOK() override;
    SupplyVariation variation;

private:
    // There is no hour combo, so a change is dated to the day.
    ComboBox year, month, day, side;
};

class CorpsAttachDialog : public Dialog {
public:
    CorpsAttachDialog(Window* parent, GameState* game, int side);
    bool OnInitDialog() override;
    bool Changed() const { return changed; }
    void AddCorpsAttachment();
    void DeleteCorpsAttachment();

    DECLARE_MESSAGE_MAP()

private:
    void Rebuild();
    GameState* game;
    int side;
    ListBox list;
    bool changed = false;
};

// Keeps the game as a const reference, so the GameState must outlive the dialog. Both result
// pointers start null and need a test before use.
class AddAttachDialog : public Dialog {
public:
    AddAttachDialog(Window* parent, const GameState& game, int side);
    bool OnInitDialog() override;
    void OnOK() override;
    OobNode* organization = nullptr;
    OobNode* target = nullptr;

private:
    const GameState& game;
    int side;
    ListBox children, parents;
};
