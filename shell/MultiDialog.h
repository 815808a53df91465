#pragma once
// The Multi-Player Dialog of network play: the players of both sides (the
// Commander first, in bold; ready players in red) and each side's
// organisations marked with the number of the player who holds them. The
// Commander assigns organisations, the host promotes Commanders and moves
// players between sides; the buttons call the Mode layer back. Every
// operation does nothing while the dialog has no window.

#include <memory>

#include "mapview/Callback.h"
#include "multiplayer/PlayerTable.h"
#include "platform/core/Dialog.h"
#include "platform/gfx/DrawObjects.h"
#include "platform/gfx/Surface.h"
#include "shell/OrgTree.h"

class GameState;

// Cells of the "Players" picture: cell k shows player number k, cell 0 none.
inline constexpr int kPlayerCellWidth = 18;
inline constexpr int kPlayerCellHeight = 12;
inline constexpr int kPlayerCellCount = 17;
// A number beyond the picture shows cell 0.
int PlayerCellOf(int number);

class PlayerListBox : public ListBox {
public:
    static constexpr int kLineHeight = 14;
    static constexpr int kTextIndent = 20;

    explicit PlayerListBox(int side);

    void DrawItem(DrawItemInfo& info) override;
    void MeasureItem(MeasureItemInfo& info) override;
    int Side() const { return side; }

private:
    int side;
    Font normalFont{"MS Sans Serif", 14, FW_NORMAL};
    Font boldFont{"MS Sans Serif", 14, FW_BOLD};
    Surface players;
};

class OrgTreeCtrl : public OrgTree {
public:
    OrgTreeCtrl(int side, const OobNodeList* topLevel, const PlayerTables& tables);

    // The image list from the "Players" picture, white the mask.
    void CreatePlayerImageList();

protected:
    // The 1-based number of the side's player holding the organisation, -1 for none.
    int OrgItemImage(const OobNode& entry) const override;
    LRESULT OnTreeFocus();

    DECLARE_MESSAGE_MAP()

private:
    int side;
    const PlayerTables& tables;
    std::unique_ptr<ImageList> playerImages;
    std::vector<std::unique_ptr<Surface>> cells;
};

class MultiDialog : public Dialog {
public:
    static constexpr unsigned kPlayers0 = 101;
    static constexpr unsigned kPlayers1 = 102;
    static constexpr unsigned kTree0 = 103;
    static constexpr unsigned kTree1 = 104;
    static constexpr unsigned kAssign = 105;
    static constexpr unsigned kDeassign = 106;
    static constexpr unsigned kPromote = 107;
    static constexpr unsigned kSwitch = 108;
    static constexpr unsigned kPlayersTitle0 = 109;
    static constexpr unsigned kPlayersTitle1 = 110;
    static constexpr unsigned kAssignTitle0 = 111;
    static constexpr unsigned kAssignTitle1 = 112;

    MultiDialog(GameState& game, const PlayerTables& tables, std::unique_ptr<Callback> select,
                std::unique_ptr<Callback> assign, std::unique_ptr<Callback> deassign,
                std::unique_ptr<Callback> promote, std::unique_ptr<Callback> switchSide);

    // Shows the window, creating it first when needed.
    void ShowMultiDialog(Window* parent);
    bool HasWindow() const { return IsCreated(); }

    void EnableHostButtons(bool on);
    void EnableCommanderButtons(bool on);
    void FillPlayerLists();
    void AddPlayerLine(const PlayerEntry& entry, int side);
    // The line of the removed entry; the others are renumbered.
    void RemovePlayerLine(int line, const PlayerEntry& removed, int side);
    void MarkOrganisations(const PlayerEntry& entry, int number, int side);
    void UnmarkOrganisations(const PlayerEntry& entry, int side);
    // Every entry of the side marked again with its number.
    void RenewMarks(int side);
    void RedrawReadyMarks();
    void RefreshTrees();

    const OobNode* SelectedOrganisation() const { return selectedOrganisation; }
    // 0-based line, -1 for none, and that line's side.
    int SelectedPlayer() const { return selectedPlayer; }
    int SelectedSide() const { return selectedSide; }

    PlayerListBox& List(int side) { return side == 0 ? list0 : list1; }
    OrgTreeCtrl& Tree(int side) { return side == 0 ? tree0 : tree1; }

    bool OnInitDialog() override;
    void OnCancel() override;

protected:
    void OnList0Changed() { TakeListSelection(0); }
    void OnList1Changed() { TakeListSelection(1); }
    void OnTree0Changed() { TakeTreeSelection(0); }
    void OnTree1Changed() { TakeTreeSelection(1); }
    void OnAssign() { Run(assign); }
    void OnDeassign() { Run(deassign); }
    void OnPromote() { Run(promote); }
    void OnSwitch() { Run(switchSide); }

    DECLARE_MESSAGE_MAP()

private:
    void TakeListSelection(int side);
    void TakeTreeSelection(int side);
    void UpdateButtons();
    void FillPlayerList(int side);
    void SetItemImage(const OobNode* organisation, int image, int side);
    static void Run(const std::unique_ptr<Callback>& c)
    {
        if (c) c->Invoke();
    }

    GameState& game;
    const PlayerTables& tables;
    PlayerListBox list0{0};
    PlayerListBox list1{1};
    OrgTreeCtrl tree0;
    OrgTreeCtrl tree1;
    const OobNode* selectedOrganisation = nullptr;
    int selectedPlayer = -1;
    int selectedSide = -1;
    std::unique_ptr<Callback> select, assign, deassign, promote, switchSide;
    bool hostButtons = false;
    bool commanderButtons = false;
};
