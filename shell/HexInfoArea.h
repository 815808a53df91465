#pragma once
// A temporary stand-in for the hex information area, until the map display's
// own window comes: it shows the hot spot's coordinates and unit names and
// keeps the hidden multiple-selection list of the hex's units with its change
// callback, which is all the frame reads of it.

#include <memory>

#include "mapview/Callback.h"
#include "mapview/DirectDrawWnd.h"
#include "mapview/HexLayout.h"
#include "platform/core/Controls.h"

class GameState;
class MapView;
class OobNode;

class HexInfoArea : public DirectDrawWnd {
public:
    HexInfoArea(GameState& game, MapView& map);
    ~HexInfoArea() override;

    void SetChangeCallback(std::unique_ptr<Callback> callback) { changeCallback = std::move(callback); }
    void SetHexInfoSide(int side) { hexInfoSide = side; }
    int HexInfoSide() const { return hexInfoSide; }
    void SetEmblemSideFlag(bool flag) { emblemSideFlag = flag; }
    bool EmblemSideFlag() const { return emblemSideFlag; }
    void SetHighlightedOrganization(const OobNode* node) { highlightedOrganization = node; }
    const OobNode* HighlightedOrganization() const { return highlightedOrganization; }
    void ShowHexInfo(int column, int row) { ShowHexInfoWithSelection(column, row, nullptr, 0); }
    void ShowHexInfoWithSelection(int column, int row, const int* positions, int count);
    void SelectAllHexInfoUnits(bool select);
    void RefreshHexInfo();
    void ReloadUnitPictures() {}
    HexCoord ShownHex() const { return shownHex; }
    ListBox& UnitList() { return unitList; }

    String DistanceUnit{"km"};

    bool PreCreateWindow(CreateParams& params) override;
    LRESULT OnHexInfoCreate();
    void OnHexInfoSize(unsigned type, int width, int height);
    void OnHexInfoLButtonDown(unsigned flags, Point p);

    DECLARE_MESSAGE_MAP()

private:
    void DrawHexInfo();

    GameState& game;
    MapView& map;
    HexCoord shownHex{0, 0};
    int hexInfoSide = 0;
    bool emblemSideFlag = true;
    const OobNode* highlightedOrganization = nullptr;
    ListBox unitList;
    std::unique_ptr<Callback> changeCallback;
};
