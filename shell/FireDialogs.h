#pragma once
// The dialogs of a fire order and an air mission: the type of fire, the target
// unit in the target hex, and the side's air support ready to fly.

#include <vector>

#include "platform/core/Dialog.h"
#include "shell/UnitListBox.h"

class GameState;

// Chooses normal fire, chemical weapons or artillery mines.
class AltFireDialog : public Dialog {
public:
    enum : unsigned {
        kNormalButton = 1030,
        kChemicalButton = 1031,
        kMinesButton = 1039,
        kChemicalLabel = 1041,
        kMinesLabel = 1042,
        kNormalLabel = 1043,
    };
    // The buttons' pictures (bitmap resources), drawn by the art tool.
    static constexpr const char* kNormalPicture = "FireNormal";
    static constexpr const char* kChemicalPicture = "FireChemical";
    static constexpr const char* kMinesPicture = "FireMines";
    static constexpr const char* kCancelPicture = "FireCancel";
    AltFireDialog(const char* templateName, Window* parent, GameState* game, int x, int y, const int* positions,
                  int count);
    bool OnInitDialog() override;
    void OnChoice(unsigned id);
    int Choice() const { return choice; }

    DECLARE_MESSAGE_MAP()

private:
    GameState* game;
    int x, y;
    const int* positions;
    int count;
    int choice = 0;
};

// The units of the target hex; grey where a firer (or, for an air strike, the
// aircraft) cannot reach them.
class TargetListBox : public UnitListBox {
public:
    TargetListBox(GameState* game, const int* positions, int count, int x, int y, int tx, int ty)
        : game(game), positions(positions), count(count), x(x), y(y), tx(tx), ty(ty)
    {
    }
    const Unit* UnitOfItem(int line) const override;
    bool IsItemMarked(int line) const override { return IsTargetMarked(line); }
    bool IsTargetMarked(int line) const;
    // Fills the lines; selects the first one that is not grey.
    void FillTargetList();

private:
    GameState* game;
    const int* positions;
    int count;
    int x, y, tx, ty;
};

class TargetDialog : public Dialog {
public:
    static constexpr unsigned kList = 901;
    // The fire form.
    TargetDialog(const char* templateName, Window* parent, GameState* game, const int* positions, int count, int x,
                 int y, int tx, int ty);
    // The air form.
    TargetDialog(const char* templateName, Window* parent, GameState* game, int tx, int ty);
    bool OnInitDialog() override;
    LRESULT OnTargetDestroy();
    void OnListDoubleClick(unsigned) { OnOK(); }
    // 1-based place of the chosen target; 0 for a grey line or none.
    int ChosenPosition() const { return chosen; }
    TargetListBox& List() { return list; }

    DECLARE_MESSAGE_MAP()

private:
    TargetListBox list;
    int chosen = 1;
};

// "[12 men] name" for a unit of the hex: its strength (its width in letters
// under fog of war) and its display name.
String HexUnitLine(const GameState& game, const Unit& unit, int x, int y);

// A line of an air unit ready to fly, as the air mission list shows it.
String AirUnitLine(const GameState& game, const Unit& air);

// The air units of the side to move; grey where they cannot strike the target hex.
class AirUnitListBox : public UnitListBox {
public:
    AirUnitListBox(GameState* game, int tx, int ty) : game(game), tx(tx), ty(ty) {}
    const Unit* UnitOfItem(int line) const override;
    bool IsItemMarked(int line) const override;

private:
    GameState* game;
    int tx, ty;
};

class AirMissionDialog : public Dialog {
public:
    static constexpr unsigned kList = 101;
    AirMissionDialog(const char* templateName, Window* parent, GameState* game, int tx, int ty);
    bool OnInitDialog() override;
    LRESULT OnAirDestroy();
    void OnListDoubleClick(unsigned) { OnOK(); }
    // The 1-based place in the battle's air-unit list; 0 when none was chosen.
    int ChosenAirUnit() const { return chosen; }
    AirUnitListBox& List() { return list; }

    DECLARE_MESSAGE_MAP()

private:
    GameState* game;
    AirUnitListBox list;
    int chosen = 0;
};
