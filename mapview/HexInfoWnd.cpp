/*
 * Keeps the strip's hidden unit list in step with the shown hex and paints the strip's background
 * and terrain information. A new hex is stored first, then the list is filled from its stack, and
 * RefreshHexInfo draws before it runs the change callback. Drawing passes a shared position,
 * origin, from step to step: the background resets it, and the terrain area starts where it then
 * stands and moves it past its own picture. Pictures are loaded once at window creation, and the
 * layout needs their sizes, so it comes after the loading. Text is held back according to what is
 * visible, hidden or revealed in the game state.
 */
#include "mapview/HexInfoWnd.h"

#include <cstdio>

#include "ai/GameState.h"
#include "mapview/MapTerrain.h"
#include "mapview/MapUnits.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/core/Files.h"

namespace {

constexpr Colour kBlack = RGB(0, 0, 0);

// The format must take an int and then a string. Passing the unit apart lets a percent sign be
// given as plain text: 25 with "%" gives "25%". Text longer than 63 characters is cut.
std::string Format(const char* format, int value, const char* unit)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value, unit);
    return text;
}

std::string Number(int value) { return std::to_string(value); }

// The two ranges rest on the order of the hexside enum; a kind added inside either one becomes a
// connection and moves to the outer label ring.
bool IsConnectionKind(int kind) { return (kind >= HexsideTrail && kind <= HexsideRail) || (kind >= HexsideFord && kind <= HexsideHvyBridge); }

// Label offsets from the box centre, inner and outer ring, by direction index.
constexpr Point kInner[6] = {{0, -36}, {19, -12}, {19, 12}, {0, 36}, {-19, 12}, {-19, -12}};
// Index 0 lies straight above the centre and the rest follow clockwise, with y growing downwards.
// The order has to agree with DirectionFromIndex, which the label code uses with the same index.
constexpr Point kOuter[6] = {{0, -48}, {34, -24}, {34, 24}, {0, 48}, {-34, 24}, {-34, -24}};

}  // namespace

// --- picture cache -------------------------------------------------------------------------

const BitmapSurface* UnitPictureCache::Find(const std::string& key) const
{
    // The result is null both for an unknown key and for a key stored without a picture; Has tells
    // the two apart. The cache keeps ownership of what is returned.
    const auto it = pictures.find(key);
    return it == pictures.end() ? nullptr : it->second.get();
}

void UnitPictureCache::Add(const std::string& key, std::unique_ptr<BitmapSurface> picture)
{
    // A second Add under the same key destroys the earlier picture, so pointers that Find gave out
    // for it become invalid.
    pictures[key] = std::move(picture);
}

void UnitPictureCache::Clear()
{
    // Keys stored with null have no surface to release. Pointers handed out by Find must not be
    // used after this.
    for (auto& [key, picture] : pictures)
        if (picture) picture->ReleaseBitmapSurface();
    pictures.clear();
}

void NoteMissingPicture(String& text, const std::string& key)
{
    // The text itself is the record of what was noted, so the key is searched with its quotes:
    // "A/Tank" is then not taken for a part of "A/Tank II".
    const std::string quoted = "\"" + key + "\"";
    const std::string now = text.Text();
    if (now.find(quoted) != std::string::npos) return;
    // The length is tested before the append, so the last key may carry the text past the limit:
    // at 250 characters one more key is still added whole.
    if (now.size() < 256) {
        if (!now.empty()) text.AppendText("\n");
        text.AppendText(quoted.c_str());
    } else if (now.empty() || now.back() != '.') {
        // The closing full stop doubles as the mark that this note is present, since a quoted key
        // ends in a quotation mark. Later keys then change nothing.
        text.AppendText("\nand others...");
    }
}

// --- window ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(HexInfoWnd, DirectDrawWnd)
    ON_WM_CREATE(OnCreate)
    ON_WM_SIZE(OnSize)
    ON_WM_LBUTTONDOWN(OnHexInfoLButtonDown)
    ON_WM_LBUTTONDBLCLK(OnHexInfoLButtonDown)
    ON_WM_LBUTTONUP(OnHexInfoLButtonUp)
    ON_WM_RBUTTONDOWN(OnHexInfoRButtonDown)
    ON_WM_RBUTTONUP(OnHexInfoRButtonUp)
END_MESSAGE_MAP()

HexInfoWnd::HexInfoWnd(GameState* g, MapUnits* m)
    : DirectDrawWnd(0, 0),
      game(g),
      map(m),
      // Narrow faces: the lines' rectangles are fixed, and a wide face runs a
      // label into its value once the numbers have three digits.
      nameFont(kInfoNarrowFace, 12),
      terrainFont(kInfoNarrowFace, 13, FW_BOLD),
      valueFont(kInfoNarrowFace, 13, FW_BOLD),
      detailFont(kInfoNarrowFace, 12)
{
}

HexInfoWnd::~HexInfoWnd()
{
    ClearUnitPictureCache();
    // Members are destroyed in reverse order of declaration, so without this reset the callback
    // would outlive the list box it is told about.
    changeCallback.reset();
}

bool HexInfoWnd::PreCreateWindow(CreateParams& params)
{
    // The scroll bar bits are cleared last, so they are gone even when the caller asked for them.
    params.style = (params.style | WS_CHILD | WS_VISIBLE) & ~(WS_VSCROLL | WS_HSCROLL);
    return Window::PreCreateWindow(params);
}

void HexInfoWnd::LoadInfoPicture(std::unique_ptr<BitmapSurface>& slot, const char* name, bool keyed)
{
    // The slot gets an object even when loading fails, which is why the drawing code tests the
    // surface as well as the pointer. The colour key is read from the picture and so needs a
    // successful load.
    slot = std::make_unique<BitmapSurface>();
    if (slot->Load(ResolveFileName(name).Text()) && keyed) slot->SetColorKeyFromPixel();
}

LRESULT HexInfoWnd::OnCreate()
{
    // Returning -1 from the create handler makes the window creation fail.
    if (DirectDrawWnd::OnCreate() == -1) return -1;
    // Created without WS_VISIBLE and with an empty rectangle, the list serves purely as storage
    // for the units and their selection.
    unitList.Create("", WS_CHILD | LBS_MULTIPLESEL, Rect(0, 0, 0, 0), this, kUnitListId);
    LoadInfoPicture(terrainH, "Info/TerrainH.bmp", false);
    LoadInfoPicture(terrainV, "Info/TerrainV.bmp", false);
    LoadInfoPicture(blankboxH, "Info/BlankboxH.bmp", false);
    LoadInfoPicture(blankboxV, "Info/BlankboxV.bmp", false);
    // The bound equals the size of unitBoxes. A nation whose picture is absent or fails to load
    // keeps a null entry.
    for (int nation = 0; nation < 36; ++nation) {
        const std::string path = std::string(NationName(nation)) + "/Unitbox.bmp";
        if (!FileExists(path.c_str())) continue;
        auto box = std::make_unique<BitmapSurface>();
        if (!box->Load(ResolveFileName(path.c_str()).Text())) continue;
        // One picture is two boxes wide, so 240 pixels give a box of 120. The last picture loaded
        // sets the size used for all nations, so they need equal dimensions.
        unitBoxWidth = box->width / 2;
        unitBoxHeight = box->height;
        unitBoxes[nation] = std::move(box);
    }
    LoadInfoPicture(unitName, "Info/Unitname.bmp", false);
    LoadInfoPicture(unknown, "Info/Unknown.bmp", true);
    static const char* const kButtons[4] = {"Up", "Down", "Left", "Right"};
    static const char* const kStates[3] = {"U", "D", "X"};
    // The loop order matches the indices of shift: button 0 with state 0 loads "Info/ShiftUpU.bmp"
    // into shift[0][0].
    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 3; ++s)
            LoadInfoPicture(shift[b][s], (std::string("Info/Shift") + kButtons[b] + kStates[s] + ".bmp").c_str(), false);
    // The capacity is worked out from the terrain and unit box sizes, so an earlier call would
    // leave it at 0.
    LayoutHexInfo();
    return 0;
}

void HexInfoWnd::OnSize(unsigned, int, int)
{
    Default();
    // The new client size changes how many unit boxes fit, so the capacity is renewed before the
    // strip is redrawn.
    LayoutHexInfo();
    DrawHexInfoBackground();
    DrawUnitArea();
    DrawTerrainArea();
}

void HexInfoWnd::SetHexInfoSide(int side)
{
    // A value outside the four sides falls back to the left edge. Nothing is drawn here; the new
    // side shows at the next draw.
    hexInfoSide = side >= kHexInfoLeft && side <= kHexInfoBottom ? side : kHexInfoLeft;
    LayoutHexInfo();
}

void HexInfoWnd::LayoutHexInfo()
{
    // Set first, so that the early return leaves no stale capacity. Otherwise it becomes the
    // number of whole boxes beside the terrain box: a vertical client of 600 with a terrain height
    // of 150 and boxes of 100 gives 450 / 100 = 4.
    unitBoxCapacity = 0;
    if (!terrainH || !terrainH->surface || !terrainV || !terrainV->surface) return;
    const Size client = GetClientSize();
    if (Vertical())
        unitBoxCapacity = unitBoxHeight > 0 ? (client.cy - terrainV->height) / unitBoxHeight : 0;
    else
        unitBoxCapacity = unitBoxWidth > 0 ? (client.cx - terrainH->width) / unitBoxWidth : 0;
    // A client smaller than the terrain box by a full unit box or more would give a negative
    // count.
    if (unitBoxCapacity < 0) unitBoxCapacity = 0;
}

// --- the frame's operations ---------------------------------------------------------------------

void HexInfoWnd::RunChangeCallback()
{
    if (changeCallback) changeCallback->Invoke();
}

void HexInfoWnd::ShowHexInfoWithSelection(int column, int row, const int* positions, int count)
{
    // The hex must be stored before the list is filled, because the filling reads it from here.
    // Scrolling restarts at the first unit.
    shownHex = {column, row};
    firstShownUnit = 0;
    FillHexInfoUnitList(positions, count);
    RefreshHexInfo();
}

void HexInfoWnd::FillHexInfoUnitList(const int* positions, int count)
{
    // Emptied before the checks, so a hex off the map, or one whose units are not visible, leaves
    // no units of the former hex to be selected.
    unitList.ResetContent();
    if (!game->map.IsOnMap(shownHex.column, shownHex.row)) return;
    if (game->AreHexUnitsVisibleToOtherSide(shownHex.column, shownHex.row))
        for (const Unit& unit : game->HexStackCell(shownHex.column, shownHex.row))
            unitList.AddString(OobNodeName(unit.type).Text());
    // Positions are list rows, which follow the order of the hex's stack. A null array selects
    // nothing, whatever the count. No redraw or callback happens here; ShowHexInfoWithSelection
    // adds both.
    for (int i = 0; i < count && positions; ++i) unitList.SetSel(positions[i], true);
}

void HexInfoWnd::SelectAllHexInfoUnits(bool flag)
{
    // For a multiple-selection list, index -1 addresses all rows at once, so the flag selects or
    // clears the whole hex.
    unitList.SetSel(-1, flag);
    RefreshHexInfo();
}

void HexInfoWnd::SelectHexInfoUnit(int index)
{
    // This adds to the selection; rows selected before stay selected.
    unitList.SetSel(index, true);
    // Drawn now: Find Unit shows the unit it chose, not at the next redraw.
    RefreshHexInfo();
}

void HexInfoWnd::RefreshHexInfo()
{
    DrawHexInfo();
    RunChangeCallback();
}

// --- drawing -------------------------------------------------------------------------------------------

void HexInfoWnd::DrawPicture(const BitmapSurface* picture, int x, int y)
{
    // A picture whose file failed to load exists without a surface and is simply left out of the
    // drawing.
    if (!picture || !picture->surface) return;
    picture->DrawBitmapSurface(Rect(x, y, x + picture->width, y + picture->height), *this, Point(0, 0), true);
}

void HexInfoWnd::DrawPicturePart(const BitmapSurface* picture, const Rect& dst, Point src)
{
    if (!picture || !picture->surface) return;
    picture->DrawBitmapSurface(dst, *this, src, true);
}

void HexInfoWnd::DrawInfoText(DC& dc, const std::string& text, const Rect& r, unsigned format, Colour colour,
                              bool shadow)
{
    // The shadow goes first so that the coloured text covers it. Either way the device context is
    // left with the given colour, not black.
    if (shadow) {
        Rect s = r;
        s.OffsetRect(1, 1);
        dc.SetTextColor(kBlack);
        dc.DrawText(text.c_str(), s, format);
    }
    dc.SetTextColor(colour);
    dc.DrawText(text.c_str(), r, format);
}

void HexInfoWnd::DrawHexInfo()
{
    // The order matters: the background resets origin, the unit boxes come next, and the terrain
    // area begins at the position left to it. The client area is presented once, when the whole
    // strip is ready.
    DrawHexInfoBackground();
    DrawUnitArea();
    DrawTerrainArea();
    PresentClientArea();
}

void HexInfoWnd::DrawHexInfoBackground()
{
    const Size client = GetClientSize();
    if (Vertical()) {
        // The picture is tiled down the strip. The height test also keeps the loop from running
        // forever with a step of 0.
        if (blankboxV && blankboxV->surface && blankboxV->height > 0)
            for (int y = 0; y < client.cy; y += blankboxV->height) DrawPicture(blankboxV.get(), 0, y);
    } else if (blankboxH && blankboxH->surface && blankboxH->width > 0) {
        for (int x = 0; x < client.cx; x += blankboxH->width) DrawPicture(blankboxH.get(), x, 0);
    }
    origin = Point(0, 0);
}

void HexInfoWnd::DrawTerrainArea()
{
    // Saved before origin is moved past the terrain box below.
    terrainOrigin = origin;
    Rect box;
    const int hw = terrainH ? terrainH->width : 0, hh = terrainH ? terrainH->height : 0;
    if (Vertical()) {
        const int vh = terrainV ? terrainV->height : 0;
        DrawPicture(terrainV.get(), origin.x, origin.y);
        // The text box keeps the horizontal picture's width and is centred in the vertical strip:
        // a blank box of 160 and a width of 120 put it 20 pixels to the right of origin.
        const int left = origin.x + ((blankboxV ? blankboxV->width : 0) - hw) / 2;
        box = Rect(left, origin.y, left + hw, origin.y + vh);
        origin.y += vh;
    } else {
        DrawPicture(terrainH.get(), origin.x, origin.y);
        box = Rect(origin.x, origin.y, origin.x + hw, origin.y + hh);
        origin.x += hw;
    }
    // Off the map the empty frame stays visible, but no game data is read for the hex.
    if (!game->map.IsOnMap(shownHex.column, shownHex.row)) return;
    if (detailMode)
        DrawHexsideBox(box);
    else
        DrawTerrainBox(box);
}

void HexInfoWnd::DrawInfoLine(DC& dc, const Rect& box, const std::string& text, int line)
{
    const int rowHeight = Vertical() ? 13 : 14;
    const int top = box.top + 5 + (line / 2) * rowHeight;
    const Rect r(box.left + 7, top, box.left + 116, top + rowHeight);
    const unsigned format = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | (line % 2 ? DT_RIGHT : DT_LEFT);
    DrawInfoText(dc, text, r, format, dc.GetTextColor(), true);
}

void HexInfoWnd::DrawTerrainBox(const Rect& box)
{
    const int x = shownHex.column, y = shownHex.row;
    SurfaceDC dc(*this, true);
    dc.SelectObject(terrainFont);
    dc.SetBkMode(TRANSPARENT);
    auto colour = [&](Colour c) { dc.SetTextColor(c); };
    auto line = [&](const std::string& text, int n) {
        const Colour c = dc.GetTextColor();
        DrawInfoLine(dc, box, text, n);
        dc.SetTextColor(c);
    };
    colour(kInfoWhite);
    const std::uint32_t flags = game->HexFlags(x, y);
    const int terrain = game->HexTerrain(x, y);
    const bool impassable = (flags & HexImpassable) != 0;
    std::string name;
    // The first match names the hex, so rubble hides a pontoon and a pontoon hides a bridge.
    // Square brackets show the map's own terrain where the game's current terrain differs from it.
    if (impassable)
        name = "IMPASSIBLE";
    else if (flags & HexRubble)
        name = (flags & HexRubbleCleared) ? "Rubble" : "RUBBLE";
    else if (game->HexHasPontoon(x, y))
        name = "Pontoon";
    else if (game->map.IsBridgeHex(x, y))
        name = (flags & ::HexBridgeDamaged) ? "DAMAGED" : (flags & HexWiredBridge) ? "WIRED" : "Bridge";
    else if (game->map.TerrainOf(x, y) != terrain)
        name = std::string("[ ") + TerrainName(game->map.TerrainOf(x, y)) + " ]";
    else
        name = TerrainName(terrain);
    line(name, 0);
    if (!impassable) {
        // A terrain outside the table counts as 0% instead of reading past the array.
        const int modifier = terrain >= 0 && terrain < ParameterData::TerrainTypes ? game->parameters.terrainCombat[terrain] : 0;
        line(Format("%d%s", modifier, "%"), 1);
    }
    line("Elevation", 2);
    line(Format("%d%s", game->map.ElevationOf(x, y), "m"), 3);
    line("Visibility", 4);
    line(Format("%d%s", game->VisibilityRange(), visibilityUnit.Text()), 5);
    const int local = game->SupplyLevel(x, y);
    // A hex's own supply level replaces the line for both sides, provided it is not 0 and the side
    // to move is not hidden.
    if (local != 0 && !map->SideHidden(game->turnState.sideToMove)) {
        colour(kInfoHighlight);
        line("Local Supply", 6);
        line(Number(local), 7);
        colour(kInfoWhite);
    } else {
        line("Supply", 6);
        // Under side 0's fog only its level is hidden, whatever side 1 plays under.
        const bool hide0 = map->SideHidden(0), hide1 = !hide0 && map->SideHidden(1);
        const std::string a = hide0 ? "??" : Number(game->supplyLevel[0]);
        const std::string b = hide1 ? "??" : Number(game->supplyLevel[1]);
        line(a + "/" + b, 7);
    }
    int next = 8;
    const ObjectiveCell& objective = game->objectives.At(x, y);
    if (objective.value != 0) {
        colour(kInfoHighlight);
        line("Objective", 8);
        // A negative value marks an exit objective. It shows as a question mark while its nation's
        // side is hidden, and is otherwise converted to points first.
        if (objective.value < 0 && map->SideHidden(SideOfNation(objective.nation)))
            line("?", 9);
        else
            line(Format("%d%s", objective.value > 0 ? objective.value : ExitObjectiveValue(objective.value), "pts"), 9);
        colour(kInfoWhite);
        next = 10;
    }
    const SideValueCell& source = game->supplySources.At(x, y);
    // The side is checked before it is passed on, so a cell that holds neither side gives no
    // source line.
    if ((source.side == 0 || source.side == 1) && !map->SideHidden(source.side)) {
        colour(kInfoHighlight);
        const std::string side = SideName(source.side);
        // Label and value share one row, so long side names shorten the label and are themselves
        // cut to 8 characters. "Defender" with 20 gives "Src" and "Defender (20)".
        line(side.size() >= 7 ? "Src" : "Source", next);
        const std::string cut = side.substr(0, 8);
        std::string value;
        // Under this rule the amount is not printed; brackets around the name mark a source whose
        // value is 0.
        if (game->RuleIsOn(RuleExplicitSupply))
            value = source.value != 0 ? cut : "[" + cut + "]";
        else
            value = cut + " (" + Number(source.value) + ")";
        line(value, next + 1);
        colour(kInfoWhite);
        next += 2;
    }
    if (!game->IsHexRevealed(x, y)) return;
    colour(kInfoHighlight);
    // The comma joins both actions under the one condition, so the line number advances just when
    // the word is drawn.
    if (flags & HexChemicals) line("CHEMICALS", next), next += 2;
    const bool penetrated = (flags & HexPenetrated) != 0;
    static const struct {
        std::uint32_t flag;
        const char* upper;
        const char* mixed;
    } kObstacles[] = {{HexObstacles, "OBSTACLES", "Obstacles"}, {HexMines1, "MINES x 1", "Mines x 1"},
                      {HexMines2, "MINES x 2", "Mines x 2"}, {HexMines3, "MINES x 3", "Mines x 3"}};
    // The first flag found ends the search, so obstacles take precedence over mines. Capitals
    // change to mixed case once the hex is penetrated.
    for (const auto& o : kObstacles)
        if (flags & o.flag) {
            line(penetrated ? o.mixed : o.upper, next);
            next += 2;
            break;
        }
    const bool vacated = (flags & HexVacated) != 0;
    auto fortification = [&](const char* upper, const char* mixed, const std::string& value) {
        line(vacated ? mixed : upper, next);
        line(value, next + 1);
    };
    char text[64];
    // One fortification at most is shown, in this order of precedence, with mixed case for a
    // vacated one.
    if (flags & HexImproved) {
        fortification("IMPROVED", "Improved", Format("%d%s", game->ImprovedModifier(x, y), "%"));
    } else if (flags & HexTrench) {
        fortification("TRENCH", "Trench", Format("%d%s", game->TrenchModifier(x, y), "%"));
    } else if (flags & HexBunker) {
        // The doubled percent sign prints one: a modifier of 30 and a defence of 5 give "30%+5".
        std::snprintf(text, sizeof text, "%d%%+%d", game->BunkerModifier(x, y), game->BunkerDefence(x, y));
        fortification("BUNKER", "Bunker", text);
    } else if (flags & HexPillbox) {
        std::snprintf(text, sizeof text, "%d%%+%d", game->PillboxModifier(x, y), game->PillboxDefence(x, y));
        fortification("PILLBOX", "Pillbox", text);
    }
    colour(kInfoWhite);
}

void HexInfoWnd::DrawHexsideBox(const Rect& box)
{
    const int x = shownHex.column, y = shownHex.row;
    SurfaceDC dc(*this, true);
    dc.SelectObject(detailFont);
    dc.SetBkMode(TRANSPARENT);
    const int cx = box.left + box.Width() / 2, cy = box.top + box.Height() / 2;
    // An outline only: a filled hexagon would hide the labels and the stack value.
    const Point hexagon[7] = {{cx - 17, cy - 30}, {cx + 17, cy - 30}, {cx + 35, cy}, {cx + 17, cy + 30},
                              {cx - 17, cy + 30}, {cx - 35, cy},      {cx - 17, cy - 30}};
    dc.SelectObject(Pen(PS_SOLID, 2, kBlack));
    dc.Polyline(hexagon, 7);
    DrawHexsideLabels(dc, box);
    // The stack value is drawn when the hex's units are visible and its holder is not hidden. An
    // added X marks a stack beyond the road limit, as in "12X".
    if (game->AreHexUnitsVisibleToOtherSide(x, y) && !map->SideHidden(game->HexHolder(x, y))) {
        std::string value = Number(game->HexStackingValue(x, y, true));
        if (!game->StackWithinRoadLimit(x, y)) value += "X";
        DrawInfoText(dc, value, box, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP, kInfoWhite, false);
    }
}

void HexInfoWnd::DrawHexsideLabels(DC& dc, const Rect& box)
{
    const int x = shownHex.column, y = shownHex.row;
    const int cx = box.left + box.Width() / 2, cy = box.top + box.Height() / 2;
    auto label = [&](const std::string& text, int d, bool outer) {
        Point o = outer ? kOuter[d] : kInner[d];
        // In a vertical strip the top and bottom labels move towards the centre, by 2 in the outer
        // ring and 1 in the inner: -48 becomes -46 and 48 becomes 46.
        if (Vertical() && (d == 0 || d == 3)) o.y += (d == 0 ? 1 : -1) * (outer ? 2 : 1);
        const Rect r(cx + o.x - 60, cy + o.y - 10, cx + o.x + 60, cy + o.y + 10);
        DrawInfoText(dc, text, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP, kInfoWhite, false);
    };
    const DirectionSet damage = game->bridgeDamage.At(x, y);
    const DirectionSet ditches = game->antiTankDitches.At(x, y);
    // Engineer bridges and ditches claim their outer places in a first pass, so that the second
    // can leave out connection labels that would be printed over them.
    bool outerTaken[6] = {};
    for (int d = 0; d < 6; ++d) {
        const Direction dir = DirectionFromIndex(d);
        Pair n;
        const bool neighbour = game->map.NeighborHex(dir, x, y, n);
        // Visible units on either side of the hexside are enough to show the bridge. When it is
        // not shown, the same side may still get its ditch label.
        if (neighbour && game->EngineerBridgeBetween(x, y, n.x, n.y) &&
            (game->AreHexUnitsVisibleToOtherSide(x, y) || game->AreHexUnitsVisibleToOtherSide(n.x, n.y))) {
            label("Eng Bridge", d, true);
            outerTaken[d] = true;
        } else if (ditches.HasDirection(dir)) {
            label(damage.HasDirection(dir) ? "Damaged" : "Ditch", d, true);
            outerTaken[d] = true;
        }
    }
    DirectionSet sides[kHexsideKinds];
    // The directions of all kinds are gathered beforehand, because the loop below compares each
    // kind with others on the same side.
    for (int k = 0; k < kHexsideKinds; ++k) sides[k] = game->HexsideDirections(x, y, k);
    for (int k = 0; k < kHexsideKinds; ++k)
        for (int d = 0; d < 6; ++d) {
            const Direction dir = DirectionFromIndex(d);
            if (!sides[k].HasDirection(dir)) continue;
            Pair n;
            bool crossing = false, bank = false;
            if (game->map.NeighborHex(dir, x, y, n))
                for (int c = HexsideFord; c <= HexsideHvyBridge; ++c) crossing = crossing || sides[c].HasDirection(dir);
            for (int b = HexsideDune; b <= HexsideCliff; ++b) bank = bank || sides[b].HasDirection(dir);
            const bool connection = IsConnectionKind(k);
            // A ford or bridge label stands in for the trail, road or rail that uses it, since
            // both would fall on the same outer spot.
            if (connection && crossing && k <= HexsideRail) continue;
            // A stream to river kind gives way to a dune to cliff kind on the same side.
            if (k >= HexsideStream && k <= HexsideRiver && bank) continue;
            if (connection && outerTaken[d]) continue;
            std::string text = HexsideName(k);
            // The rail damage flag belongs to the whole hex, so each rail label drawn for it
            // changes, whereas bridge damage is looked up by direction.
            if (k == HexsideRail && game->TestHexFlag(x, y, HexRailDamage)) text = "RAIL OUT";
            if (k >= HexsideLtBridge && k <= HexsideHvyBridge && damage.HasDirection(dir)) text = "Damaged";
            label(text, d, connection);
        }
}
