#pragma once
// The modeless list of the side's artillery that may fire now, grey where no
// spotted enemy is in range. The frame keeps one for its whole life; while a
// line is selected the map's orders fire that unit.

#include <memory>
#include <vector>

#include "mapview/Callback.h"
#include "platform/core/Dialog.h"
#include "shell/UnitListBox.h"

class GameState;

struct ArtilleryRecord {
    int x = -1, y = -1;
    int id = -1;  // the unit's order-of-battle id
    bool hasTarget = false;
};

class ArtilleryListBox : public UnitListBox {
public:
    explicit ArtilleryListBox(GameState* game) : game(game) {}
    const Unit* UnitOfItem(int line) const override;
    bool IsItemMarked(int line) const override;

    std::vector<ArtilleryRecord> records;

private:
    GameState* game;
};

class ArtDialog : public Dialog {
public:
    static constexpr unsigned kList = 101;
    static constexpr unsigned kFind = 102;
    explicit ArtDialog(GameState* game);
    ~ArtDialog() override;

    bool OnInitDialog() override;
    // Centre at three quarters of the screen's width and height.
    void PlaceArtilleryDialog();
    bool FillArtilleryDialog();
    void RefreshArtilleryList();
    bool HasTargetInRange(const Unit& unit, int x, int y) const;
    const ArtilleryRecord* GetSelectedArtillery() const;
    void RefreshAfterArtilleryFire();
    void HideArtilleryDialog();
    bool HasUnits() const { return hasUnits; }
    ArtilleryListBox& List() { return list; }

    void SetSelectionCallback(std::unique_ptr<Callback> c) { onSelection = std::move(c); }
    void SetFindCallback(std::unique_ptr<Callback> c) { onFind = std::move(c); }

    void OnOK() override { CloseList(); }
    void OnCancel() override { CloseList(); }
    void OnListSelChange(unsigned) { Run(onSelection); }
    void OnFindCommand(unsigned) { Run(onFind); }
    LRESULT OnArtDestroy();

    DECLARE_MESSAGE_MAP()

private:
    static void Run(const std::unique_ptr<Callback>& c)
    {
        if (c) c->Invoke();
    }
    // OK and Cancel: the list's selection goes and the window hides; the frame keeps it.
    void CloseList();

    GameState* game;
    ArtilleryListBox list;
    bool hasUnits = false;
    std::unique_ptr<Callback> onSelection;
    std::unique_ptr<Callback> onFind;
};
