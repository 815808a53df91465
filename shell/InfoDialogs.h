#pragma once
// The dialogs of the Info menu: objectives, supply sources and the victory
// tally, and the texts they and the weather report show. Nothing here changes
// the game.

#include <cstdint>
#include <memory>

#include "mapview/Callback.h"
#include "model/Lists.h"
#include "model/String.h"
#include "platform/core/Dialog.h"

class GameState;
class GameTurnEvents;

// ---- Line texts ----
// "<nation>\t[\t](   x,    y) \tvalue = vvv"; an exit hex shows its points and
// " X", or "?? X" while its owner's side has fog of war.
String ObjectiveLine(const char* nation, int x, int y, std::int32_t value, bool fog);
// The side's name cut to 8 characters, the hex and the value; with Explicit
// Supply no value, and a source of value 0 in brackets.
String SourceLine(const char* side, int x, int y, std::int32_t value, bool explicitSupply);
// "<first side> Major Defeat" ... "Draw".
String VictoryOutcomeText(std::int64_t total, const std::int32_t levels[4], const char* firstSide);
// The weather report's text with tomorrow's forecast.
String WeatherReportText(const GameTurnEvents& battle);

// "<name> (12 Men, 2 Guns)", or "<name> *** Not Present ***" when all six are 0.
String StrengthItemText(const char* name, const std::int32_t totals[6]);

struct VictoryTally {
    std::int32_t losses[2][5] = {};  // men, guns, vehicles, air, naval
    std::int64_t points[2][5] = {};
    std::int64_t objectivePoints = 0;
    std::int64_t total = 0;
};
VictoryTally TallyVictory(const GameTurnEvents& battle);

// A list of hexes; a selected line scrolls the map there through the callback.
class HexListDialog : public Dialog {
public:
    HexListDialog(const char* templateName, Window* parent, GameState* battle);
    ~HexListDialog() override;

    static constexpr unsigned kListId = 101;

    void SetSelectCallback(std::unique_ptr<Callback> callback) { onSelect = std::move(callback); }
    void SetBattle(GameState* b) { battle = b; }
    Pair SelectedHex() const { return selected; }
    const PairList& Hexes() const { return hexes; }
    ListBox& HexList() { return list; }

    bool OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

protected:
    virtual void FillHexList() = 0;
    void AddHexLine(int x, int y, const String& line);
    void OnSelChange();
    void OnDoubleClick() { OnOK(); }

    GameState* battle;

private:
    ListBox list;
    PairList hexes;
    Pair selected{-1, -1};
    std::unique_ptr<Callback> onSelect;
};

class ObjectiveDialog : public HexListDialog {
public:
    using HexListDialog::HexListDialog;

protected:
    void FillHexList() override;
};

class SourceDialog : public HexListDialog {
public:
    using HexListDialog::HexListDialog;

protected:
    void FillHexList() override;
};

// Both sides' organisation trees, each with its strength.
class StrengthDialog : public Dialog {
public:
    StrengthDialog(const char* templateName, Window* parent, GameState* battle);
    ~StrengthDialog() override;

    TreeView& SideTree(int side) { return trees[side == 1 ? 1 : 0]; }
    bool OnInitDialog() override;

private:
    GameState* battle;
    TreeView trees[2];
    ImageList images;
};

class VictoryDialog : public Dialog {
public:
    VictoryDialog(const char* templateName, Window* parent, GameState* battle);
    ~VictoryDialog() override;

    bool OnInitDialog() override;

private:
    GameState* battle;
};
