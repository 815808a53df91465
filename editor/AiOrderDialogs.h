/*
 * Both list dialogs keep a pointer to the editor frame and tell the caller through Changed()
 * whether anything was edited. AIBridgeAddDialog instead takes one order and leaves the result in
 * its public member.
 */
#pragma once
// The A/I menu's dialogs: preset orders, bridge orders and deception deploy hexes.

#include <string>

#include "model/ScheduledEvents.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

class EditorCoreFrame;
class GameState;

std::string AiOrderLine(const PresetAiOrder& order);
std::string BridgeOrderLine(const AiBridgeOrder& order);
std::string DeployHexLine(const Pair& hex);

class PreOrderDialog : public Dialog {
public:
    explicit PreOrderDialog(EditorCoreFrame* frame);
    bool OnInitDialog() override;
    void OnCancel() override;
    bool Changed() const { return changed; }
    void OnSelectLine();
    // PreOrderDialog has no OnOK of its own, so a double click closes it by the same path as the
    // base class's OK.
    void OnDoubleClick() { OnOK(); }
    void OnDelete();

    DECLARE_MESSAGE_MAP()

private:
    EditorCoreFrame* frame;
    ListBox list;
    bool changed = false;
};

class AIBridgeAddDialog : public Dialog {
public:
    AIBridgeAddDialog(Window* parent, const AiBridgeOrder& order);
    bool OnInitDialog() override;
    void OnOK() override;
    // Held by value, so edits here cannot reach the caller's order, which comes in as a const
    // reference.
    AiBridgeOrder order;

private:
    ComboBox side, direction, command;
};

// "AIBridgeViewDialog" (with Modify) or "AIDeployHexDialog".
class AiHexListDialog : public Dialog {
public:
    AiHexListDialog(EditorCoreFrame* frame, bool bridges);
    bool OnInitDialog() override;
    bool Changed() const { return changed; }
    void OnSelectLine();
    void OnModify();
    void OnDelete();

    DECLARE_MESSAGE_MAP()

private:
    void Rebuild();
    EditorCoreFrame* frame;
    bool bridges;
    ListBox list;
    bool changed = false;
};
