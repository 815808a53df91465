#pragma once
// The Units menu's dialogs for the scheduled events the side to move acts on,
// and their line texts.

#include <memory>

#include "mapview/Callback.h"
#include "model/Lists.h"
#include "model/String.h"
#include "platform/core/Dialog.h"

class GameState;
struct UnitGroup;

// "<side> <first unit>, <formation>[, ...]"; empty for a group without units.
String GroupLabel(const UnitGroup& group);
// "(Para) ", "(Glider) ", "(Amphib) ", "(Heli) " or nothing.
const char* CarrierText(unsigned flags);

// The arrived groups of the side to move; a double click places one.
class ArrivedDialog : public Dialog {
public:
    ArrivedDialog(const char* templateName, Window* parent, GameState* battle);
    ~ArrivedDialog() override;

    static constexpr unsigned kListId = 101;

    void SetPlaceCallback(std::unique_ptr<Callback> callback) { onPlace = std::move(callback); }
    void SetBattle(GameState* b) { battle = b; }
    // The 1-based number of the selected group, 0 when none.
    int SelectedGroup() const;
    ListBox& GroupList() { return list; }
    void FillGroupList();

    bool OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

protected:
    void OnSelChange() { selection = list.GetCurSel(); }
    void OnDoubleClick();

private:
    GameState* battle;
    ListBox list;
    IntList numbers;
    int selection = -1;
    std::unique_ptr<Callback> onPlace;
};
