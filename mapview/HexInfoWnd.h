#pragma once
// The hex information area: a strip along one edge of the main window that
// shows the map's hot-spot hex: one box per unit (picture, name, values and
// status words, or its order-of-battle details while the right button is held)
// with scroll buttons when they do not all fit, then the terrain box (or the
// hexside box). A hidden multiple-selection list holds the hex's units; its
// selection is the selection of every unit command, and each change of it
// reaches the frame through the change callback.

#include <memory>
#include <string>
#include <unordered_map>

#include "mapview/Callback.h"
#include "mapview/DirectDrawWnd.h"
#include "mapview/HexLayout.h"
#include "model/String.h"
#include "platform/core/Controls.h"

class GameState;
class MapUnits;
class OobNode;
class OobUnit;
class Unit;

enum HexInfoSideId { kHexInfoLeft = 0, kHexInfoRight = 1, kHexInfoTop = 2, kHexInfoBottom = 3 };

// Unit type pictures by their key ("<Nation>/<type text>"), filled once per scenario.
class UnitPictureCache {
public:
    const BitmapSurface* Find(const std::string& key) const;
    bool Has(const std::string& key) const { return pictures.count(key) != 0; }
    // Takes the picture (null: the type has none).
    void Add(const std::string& key, std::unique_ptr<BitmapSurface> picture);
    void Clear();
    std::size_t Size() const { return pictures.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<BitmapSurface>> pictures;
};

// Appends a quoted key to the missing-pictures text; past 256 characters only
// "\nand others..." once.
void NoteMissingPicture(String& text, const std::string& key);

class HexInfoWnd : public DirectDrawWnd {
public:
    static constexpr unsigned kUnitListId = 0xFFFF;

    HexInfoWnd(GameState* game, MapUnits* map);
    ~HexInfoWnd() override;
    // A strip without scroll bars or sunken edge.
    bool PreCreateWindow(CreateParams& params) override;

    // --- for the frame -----------------------------------------------------------------
    void SetHexInfoSide(int side);
    int HexInfoSide() const { return hexInfoSide; }
    void SetEmblemSideFlag(bool flag) { emblemSideFlag = flag ? 1 : 0; }
    bool EmblemSideFlag() const { return emblemSideFlag != 0; }
    void SetHighlightedOrganization(const OobNode* node) { highlightedOrganization = node; }
    const OobNode* HighlightedOrganization() const { return highlightedOrganization; }
    void SetChangeCallback(std::unique_ptr<Callback> c) { changeCallback = std::move(c); }
    void ShowHexInfo(int column, int row) { ShowHexInfoWithSelection(column, row, nullptr, 0); }
    void ShowHexInfoWithSelection(int column, int row, const int* positions, int count);
    void FillHexInfoUnitList(const int* positions, int count);
    void SelectAllHexInfoUnits(bool flag);
    void SelectHexInfoUnit(int index);
    void RefreshHexInfo();
    void ReloadUnitPictures();
    ListBox& UnitList() { return unitList; }
    const ListBox& UnitList() const { return unitList; }
    HexCoord ShownHex() const { return shownHex; }
    bool DetailMode() const { return detailMode != 0; }
    int UnitBoxCapacity() const { return unitBoxCapacity; }
    int FirstShownUnit() const { return firstShownUnit; }
    bool MoreUnitsBelow() const { return moreUnitsBelow != 0; }
    int UnitBoxWidth() const { return unitBoxWidth; }
    int UnitBoxHeight() const { return unitBoxHeight; }
    Point DrawingOrigin() const { return origin; }
    const String& MissingPictures() const { return missingPictures; }

    // --- the strip ------------------------------------------------------------------------
    void LayoutHexInfo();
    void DrawHexInfo();
    void DrawHexInfoBackground();
    void DrawUnitArea();
    void DrawTerrainArea();
    void DrawTerrainBox(const Rect& box);
    void DrawHexsideBox(const Rect& box);
    void DrawHexsideLabels(DC& dc, const Rect& box);
    void DrawInfoLine(DC& dc, const Rect& box, const std::string& text, int line);

    // --- unit boxes ---------------------------------------------------------------------------
    void DrawUnitBoxes();
    void DrawUnitBox(const Unit& unit, bool selected);
    void DrawContactBox();
    void DrawUnitPictureBox(const Unit& unit);
    void DrawUnitDetailBox(const Unit& unit);
    void DrawUnitValueLines(DC& dc, const Unit& unit);
    void DrawStatusWords(DC& dc, const Unit& unit);
    void DrawOrganizationLines(DC& dc, const Unit& unit);
    void DrawTypeValues(DC& dc, const Unit& unit);
    void DrawHexInfoScrollButtons();
    int UnitBoxAt(int coordinate) const;

    // --- pictures -------------------------------------------------------------------------------
    const BitmapSurface* FindUnitPicture(const OobUnit& unit) const;
    void LoadUnitPicture(const OobUnit& unit);
    void LoadAllUnitPictures();
    void ClearUnitPictureCache();
    const UnitPictureCache& PictureCache() const { return cache; }

    // The mouse, also for tests.
    void OnHexInfoLButtonDown(unsigned flags, Point p);
    void OnHexInfoLButtonUp(unsigned flags, Point p);
    void OnHexInfoRButtonDown(unsigned flags, Point p);
    void OnHexInfoRButtonUp(unsigned flags, Point p);

protected:
    // Every text of the area goes through here: with the shadow first in black
    // one pixel right and down, then in the colour.
    virtual void DrawInfoText(DC& dc, const std::string& text, const Rect& r, unsigned format, Colour colour,
                              bool shadow);
    LRESULT OnCreate();
    void OnSize(unsigned type, int width, int height);

private:
    bool Vertical() const { return hexInfoSide == kHexInfoLeft || hexInfoSide == kHexInfoRight; }
    bool UnitHidden(const Unit& unit) const;
    void Advance();
    void DrawPicture(const BitmapSurface* picture, int x, int y);
    void DrawPicturePart(const BitmapSurface* picture, const Rect& dst, Point src);
    // The scroll buttons' rectangles (client); empty when not shown.
    Rect PreviousButtonRect() const;
    Rect NextButtonRect() const;
    int UnitAreaEnd() const;
    void LoadInfoPicture(std::unique_ptr<BitmapSurface>& slot, const char* name, bool keyed);
    void RunChangeCallback();
    const BitmapSurface* ShiftPicture(int button, int state) const;
    void DrawMovementLine(DC& dc, const Unit& unit, const Rect& left);
    void DrawFireLine(DC& dc, const Unit& unit, const Rect& left);
    void DrawAssaultLine(DC& dc, const Unit& unit, const Rect& left);

    GameState* game;
    unsigned char emblemSideFlag = 1;
    String visibilityUnit{"km"};
    MapUnits* map;
    HexCoord shownHex{0, 0};
    int hexInfoSide = kHexInfoLeft;
    std::unique_ptr<BitmapSurface> blankboxH, blankboxV, terrainH, terrainV;
    std::unique_ptr<BitmapSurface> unitBoxes[36];
    std::unique_ptr<BitmapSurface> unitName, unknown;
    // [Up, Down, Left, Right][U, D, X]
    std::unique_ptr<BitmapSurface> shift[4][3];
    std::unique_ptr<Callback> changeCallback;
    unsigned char detailMode = 0;
    Point origin;
    int unitBoxWidth = 0;
    int unitBoxHeight = 0;
    const OobNode* highlightedOrganization = nullptr;
    Font nameFont;
    Font terrainFont;
    Font valueFont;
    Font detailFont;
    ListBox unitList;
    int unitBoxCapacity = 0;
    int firstShownUnit = 0;
    unsigned char moreUnitsBelow = 0;
    unsigned char previousPressed = 0;
    unsigned char nextPressed = 0;
    UnitPictureCache cache;
    String missingPictures;
    // Where the last strip's unit boxes ended (the terrain box starts there).
    Point terrainOrigin;

    DECLARE_MESSAGE_MAP()
};

// The face of every text of the area.
constexpr const char* kInfoNarrowFace = "Liberation Sans Narrow";
// Colours of the area.
constexpr Colour kInfoHighlight = RGB(235, 235, 0);
constexpr Colour kInfoGreen = RGB(0, 235, 0);
constexpr Colour kInfoYellow = RGB(235, 235, 0);
constexpr Colour kInfoOrange = RGB(235, 100, 0);
constexpr Colour kInfoWhite = RGB(255, 255, 255);
