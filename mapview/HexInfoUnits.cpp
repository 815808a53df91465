// The unit half of the hex information area: unit and contact boxes, the
// scroll buttons, the mouse, and the unit-picture cache.
#include <cstdarg>
#include <cstdio>

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapTerrain.h"
#include "mapview/MapUnits.h"
#include "mapview/SheetCells.h"
#include "mapview/UnitPictures.h"
#include "model/OobFile.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "rules/CombatFormulas.h"

namespace {

constexpr Colour kBlack = RGB(0, 0, 0);
constexpr Colour kRed = RGB(235, 0, 0);
constexpr Colour kWordOrange = RGB(255, 128, 0);
constexpr Colour kAmber = RGB(235, 192, 0);
// Indexed by fatigue level, 0 to 2; DrawUnitValueLines clamps the level to that range.
constexpr Colour kFatigue[3] = {RGB(0, 235, 0), RGB(235, 235, 0), RGB(235, 100, 0)};
constexpr unsigned kLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr unsigned kCentred = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX;

// The first index into the shift pictures is the direction. Up and down serve the vertical layout,
// left and right the horizontal one.
enum { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
// The second index is the button state: U at rest, D while pressed, X when there is nothing to
// scroll to.
enum { kStateU = 0, kStateD = 1, kStateX = 2 };

// The attribute lets the compiler check the arguments against the format string.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...)
{
    // Longer results are cut to 511 characters, since vsnprintf keeps room for the terminator.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Writes attack/range, with the minimum range added when there is one: (5, 3, 0) gives "5/3" and
// (5, 8, 2) gives "5/8/2". The minimum is tested first, so (0, 8, 2) still gives all three numbers
// while (0, 3, 0) gives just "0".
std::string FormatAttackValues(int a, int r, int m)
{
    if (m != 0) return Printf("%d/%d/%d", a, r, m);
    if (a == 0) return "0";
    return Printf("%d/%d", a, r);
}

// A picture that is not loaded counts as size 0, so the layout sums can use it without a null
// check.
int Width(const std::unique_ptr<BitmapSurface>& p) { return p ? p->width : 0; }
int Height(const std::unique_ptr<BitmapSurface>& p) { return p ? p->height : 0; }

}  // namespace

// --- unit boxes ------------------------------------------------------------------------------

bool HexInfoWnd::UnitHidden(const Unit& unit) const { return map->SideHidden(unit.UnitSide()); }

// Moves the shared drawing position past one box. The box methods draw relative to origin, so each
// box must advance it exactly once, after its last use.
void HexInfoWnd::Advance()
{
    if (Vertical())
        origin.y += unitBoxHeight;
    else
        origin.x += unitBoxWidth;
}

void HexInfoWnd::DrawUnitArea()
{
    // Reset before any early exit, because NextButtonRect reads it at the next click and would
    // otherwise offer a button left over from the previous hex.
    moreUnitsBelow = 0;
    if (!game->map.IsOnMap(shownHex.column, shownHex.row)) return;
    if (game->AreHexUnitsVisibleToOtherSide(shownHex.column, shownHex.row))
        DrawUnitBoxes();
    else if (game->HexInContact(shownHex.column, shownHex.row))
        DrawContactBox();
}

void HexInfoWnd::DrawUnitBoxes()
{
    // Holds the selected row numbers of unitList, which are compared with positions in the hex
    // stack; the list and the stack must therefore keep the same order.
    int selected[256];
    const int selectedCount = unitList.GetSelItems(256, selected);
    int i = 0, drawn = 0;
    for (const Unit& unit : game->HexStackCell(shownHex.column, shownHex.row)) {
        if (i >= firstShownUnit && drawn < unitBoxCapacity) {
            bool isSelected = false;
            for (int k = 0; k < selectedCount; ++k) isSelected = isSelected || selected[k] == i;
            DrawUnitBox(unit, isSelected);
            ++drawn;
        }
        ++i;
    }
    // i now counts the whole stack. With 7 units, a capacity of 4 and a first shown unit of 2,
    // boxes 2 to 5 are drawn and 7 > 6 leaves one more below; from 3 on, 7 > 7 fails and the end
    // is reached.
    moreUnitsBelow = i > unitBoxCapacity + firstShownUnit ? 1 : 0;
    if (firstShownUnit != 0 || moreUnitsBelow) DrawHexInfoScrollButtons();
}

void HexInfoWnd::DrawUnitBox(const Unit& unit, bool selected)
{
    const int nation = unit.type ? unit.type->nation : -1;
    // The bounds test keeps an unknown nation, or the -1 of a unit without a type, from indexing
    // outside the 36 box pictures.
    const BitmapSurface* box = nation >= 0 && nation < 36 ? unitBoxes[nation].get() : nullptr;
    // The box picture holds two versions side by side: the plain one at 0 and the selected one a
    // box width further right.
    DrawPicturePart(box, Rect(origin.x, origin.y, origin.x + unitBoxWidth, origin.y + unitBoxHeight),
                    Point(selected ? unitBoxWidth : 0, 0));
    if (unit.type) {
        // A hidden unit keeps the picture box even in detail mode, because the detail box prints
        // real values without checking for hidden units.
        if (detailMode && !UnitHidden(unit))
            DrawUnitDetailBox(unit);
        else
            DrawUnitPictureBox(unit);
    }
    // A unit without a type still uses up its place, which keeps the boxes in step with the
    // indices from UnitBoxAt.
    Advance();
}

// Draws a single box for the whole hex, however many units stand there, so that contact does not
// give away the count or any name. The frame does show the nation of HexFirstNation.
void HexInfoWnd::DrawContactBox()
{
    const int x0 = origin.x, y0 = origin.y, w = unitBoxWidth;
    const int nation = game->HexFirstNation(shownHex.column, shownHex.row);
    const BitmapSurface* box = nation >= 0 && nation < 36 ? unitBoxes[nation].get() : nullptr;
    DrawPicturePart(box, Rect(x0, y0, x0 + w, y0 + unitBoxHeight), Point(0, 0));
    // The picture is two halves side by side, and the holder of the hex picks one: 0 the left,
    // anything else the right. The half is centred in the box, so 64 pixels in a box of 120 start
    // 28 pixels in.
    const int half = Width(unknown) / 2;
    const int ux = x0 + (w - half) / 2;
    DrawPicturePart(unknown.get(), Rect(ux, y0, ux + half, y0 + Height(unknown)),
                    Point(game->HexHolder(shownHex.column, shownHex.row) != 0 ? half : 0, 0));
    const int px = x0 + (w - Width(unitName)) / 2, py = y0 + 60;
    DrawPicture(unitName.get(), px, py);
    SurfaceDC dc(*this, true);
    dc.SelectObject(nameFont);
    dc.SetBkMode(TRANSPARENT);
    DrawInfoText(dc, "Unknown", Rect(px, py + 3, px + Width(unitName), py + 3 + Height(unitName)), kCentred,
                 kInfoWhite, false);
    Advance();
}

void HexInfoWnd::DrawUnitPictureBox(const Unit& unit)
{
    const OobUnit& type = *unit.type;
    const int x0 = origin.x, y0 = origin.y, w = unitBoxWidth;
    const int side = SideOfNation(type.nation);
    // With emblemSideFlag 1 side 0 has its emblem at the right, with 0 side 1 has; in the other
    // cases it sits at the left.
    const bool emblemRight = (emblemSideFlag == 1 && side == 0) || (emblemSideFlag == 0 && side == 1);
    if (!type.IsHqClass() && !unit.HasStatus(StatusCaptured)) {
        // 37 is the 32-pixel cell plus the 5-pixel margin, which mirrors the x0 + 5 of the left
        // corner.
        const int ex = emblemRight ? x0 + w - 37 : x0 + 5;
        DrawPicturePart(map->NationSheet(kNation2DLarge, type.nation), Rect(ex, y0 + 5, ex + 32, y0 + 37),
                        SymbolCellAt(kNationEmblem, kSymbolCell));
    }
    if (game->HexSpotState(shownHex.column, shownHex.row) == 1) {
        const int holder = game->HexHolder(shownHex.column, shownHex.row);
        // The same test as for the emblem but with the opposite result, so the marker takes the
        // corner that the emblem of the holder's units leaves free.
        const bool left = (emblemSideFlag == 1 && holder == 0) || (emblemSideFlag == 0 && holder == 1);
        const int sx = left ? x0 + 5 : x0 + w - 37;
        // Read when drawn: the map window may be gone before this area.
        DrawPicturePart(TerrainSymbolSheet, Rect(sx, y0 + 5, sx + 32, y0 + 37), SymbolCellAt(kCellSpotted, kSymbolCell));
    }
    // Drawing only looks in the cache. A unit whose picture was not loaded beforehand gets a box
    // without one.
    if (const BitmapSurface* picture = FindUnitPicture(type))
        DrawPicture(picture, x0 + (w - picture->width) / 2, y0);
    const int px = x0 + (w - Width(unitName)) / 2, py = y0 + 60;
    DrawPicture(unitName.get(), px, py);
    SurfaceDC dc(*this, true);
    dc.SetBkMode(TRANSPARENT);
    // DrawUnitValueLines selects no font itself, so the value font has to be in place before the
    // call.
    dc.SelectObject(valueFont);
    DrawUnitValueLines(dc, unit);
    dc.SelectObject(nameFont);
    String name;
    // A hidden unit shows its formation only where InEnemyZoc holds for its hex and side;
    // elsewhere it stays "Unknown".
    if (UnitHidden(unit))
        name = game->InEnemyZoc(shownHex.column, shownHex.row, unit.UnitSide()) ? FormationName(&type) : String("Unknown");
    else
        name = game->CombinedUnitName(unit);
    DrawInfoText(dc, name.Text(), Rect(px, py + 3, px + Width(unitName), py + 3 + Height(unitName)), kCentred,
                 kInfoWhite, false);
    // Comes last so that the words lie over the picture and the emblems.
    DrawStatusWords(dc, unit);
}

void HexInfoWnd::DrawUnitValueLines(DC& dc, const Unit& unit)
{
    const OobUnit& type = *unit.type;
    const int x0 = origin.x, y0 = origin.y, w = unitBoxWidth;
    // Each text line has two rectangles over the same band, one aligned left and one right, with 8
    // pixels of margin at the aligned edge. Long texts can therefore meet in the middle.
    const Rect left1(x0 + 8, y0 + 80, x0 + 8 + w, y0 + 98), right1(x0, y0 + 80, x0 + w - 8, y0 + 98);
    const Rect left2(x0 + 8, y0 + 97, x0 + 8 + w, y0 + 115), right2(x0, y0 + 97, x0 + w - 8, y0 + 115);
    const bool hidden = UnitHidden(unit);
    auto left = [&](const std::string& text, const Rect& r, Colour c) { DrawInfoText(dc, text, r, kLine | DT_LEFT, c, true); };
    auto right = [&](const std::string& text, const Rect& r, Colour c) { DrawInfoText(dc, text, r, kLine | DT_RIGHT, c, true); };

    const char* noun = StrengthNoun(type.TargetCategory(), unit.strength, hidden);
    if (hidden) {
        // The strength goes through DigitTemplate instead of being printed as a number.
        left(Printf("%s %s", DigitTemplate(unit.strength), noun), left1, kInfoWhite);
    } else if (type.unitClass == ClassSUP) {
        left(Printf("%d %s", unit.strength, noun), left1, kInfoWhite);
    } else {
        const std::int64_t full = unit.UnitFullStrength();
        // The product is taken in 64 bits and the division drops the fraction: 7 of 9 gives 77%. A
        // full strength of 0 would divide by zero, so it reads 0%.
        const long long percent = full == 0 ? 0 : static_cast<long long>(std::int64_t(100) * unit.strength / full);
        left(Printf("%d %s (%lld%%)", unit.strength, noun, percent), left1,
             unit.strength < full ? kInfoHighlight : kInfoWhite);
    }
    if (hidden) {
        right("Morale ?", right1, kInfoWhite);
    } else {
        // The letter shown is the effective morale; the highlight tells that it differs from the
        // type's own value.
        const int m = EffectiveMorale(unit);
        const Colour c = m != type.morale ? kInfoHighlight : kInfoWhite;
        right(m != 0 ? Printf("%s %s", "Morale", MoraleLetter(m)) : std::string("No Morale"), right1, c);
    }
    // Under manual defensive fire the side to move sees what matters in the current phase: fire in
    // 1 and 2, assault in 3, movement otherwise. The other side's units keep the movement line
    // throughout.
    if (game->RuleIsOn(RuleManualDefensiveFire) && unit.UnitSide() == game->turnState.sideToMove) {
        const int phase = game->turnState.phase;
        if (phase == 1 || phase == 2)
            DrawFireLine(dc, unit, left2);
        else if (phase == 3)
            DrawAssaultLine(dc, unit, left2);
        else
            DrawMovementLine(dc, unit, left2);
    } else {
        DrawMovementLine(dc, unit, left2);
    }
    if (hidden) {
        right("Fatigue ?", right2, kInfoWhite);
    } else {
        const int f = unit.fatigue;
        const int level = game->FatigueLevel(unit);
        // Zero fatigue stays white whatever the level; otherwise the level is clamped so that it
        // cannot index outside the three colours.
        const Colour c = f != 0 ? kFatigue[level < 0 ? 0 : level > 2 ? 2 : level] : kInfoWhite;
        right(f == 300 ? std::string("Max Fatigue") : Printf("%s %d", "Fatigue", f), right2, c);
    }
}

// Shows one state, the first that applies: attacking, hidden, fire ability, then movement left.
// The order matters, since an attacking unit says so even when hidden, and the hidden case must
// return before any real number is printed.
void HexInfoWnd::DrawMovementLine(DC& dc, const Unit& unit, const Rect& r)
{
    auto show = [&](const std::string& text, Colour c) { DrawInfoText(dc, text, r, kLine | DT_LEFT, c, true); };
    if (unit.phaseFlags & PhaseAttacking) {
        show("Attacking", kInfoHighlight);
        return;
    }
    // Rail mode wins when both flags are set. The letter is appended directly to the text, as in
    // "Movement 6T".
    const std::string mode = unit.HasStatus(StatusRailMode) ? "R" : unit.HasStatus(StatusTravelMode) ? "T" : "";
    const int ma = game->MovementAllowance(unit);
    if (UnitHidden(unit)) {
        show("Movement ?" + mode, kInfoWhite);
        return;
    }
    const int used = unit.usedMovement;
    // A unit that cannot move but can attack would otherwise read "Movement 0". It shows what is
    // left of its fire allowance instead, in orange once it can no longer afford to fire.
    if (!game->RuleIsOn(RuleManualDefensiveFire) && ma == 0 && game->HasAttackFactors(unit)) {
        const int left = game->FireMovementBase(unit) - used;
        const Colour c = !game->CanAffordFire(unit) ? kInfoOrange : used != 0 ? kInfoGreen : kInfoWhite;
        show(Printf("%s %d", "Fire Ability", left) + mode, c);
        return;
    }
    int left = ma - used;
    Colour c = used != 0 ? kInfoGreen : kInfoWhite;
    // More may have been used than the present allowance holds, so the remainder stops at 0.
    if (left < 0) left = 0;
    // Below a third is orange and below two thirds yellow. With an allowance of 12, having 9 left
    // is green, 7 yellow and 3 orange. Zero is tested on its own because ma / 3 is 0 for
    // allowances under 3, where left < 0 could not hold.
    if (left == 0 || left < ma / 3)
        c = kInfoOrange;
    else if (left < 2 * ma / 3)
        c = kInfoYellow;
    // Both formats take a string and an int, so either fits the call below; the brackets mark
    // StatusSaveMoveCosts.
    const char* format = unit.HasStatus(StatusSaveMoveCosts) ? "%s [%d]" : "%s %d";
    show(Printf(format, "Movement", left) + mode, c);
}

void HexInfoWnd::DrawFireLine(DC& dc, const Unit& unit, const Rect& r)
{
    // Having fired is tested first, so CanUnitFire is asked only for units that have not. "Has
    // Moved" thus means the unit has spent movement and can still fire.
    if (unit.HasStatus(StatusFired))
        DrawInfoText(dc, "Has Fired", r, kLine | DT_LEFT, kInfoHighlight, true);
    else if (game->CanUnitFire(unit, false))
        DrawInfoText(dc, unit.usedMovement != 0 ? "Has Moved" : "Not Fired", r, kLine | DT_LEFT, kInfoWhite, true);
    else
        DrawInfoText(dc, "Cannot Fire", r, kLine | DT_LEFT, kInfoWhite, true);
}

void HexInfoWnd::DrawAssaultLine(DC& dc, const Unit& unit, const Rect& r)
{
    if (unit.phaseFlags & PhaseAttacking)
        DrawInfoText(dc, "Attacking", r, kLine | DT_LEFT, kInfoHighlight, true);
    else if (unit.HasStatus(StatusAssaulted))
        DrawInfoText(dc, "Has Assaulted", r, kLine | DT_LEFT, kInfoHighlight, true);
    else
        DrawInfoText(dc, game->CanUnitAssault(unit) ? "Not Assaulted" : "Cannot Assault", r, kLine | DT_LEFT,
                     kInfoWhite, true);
}

// Collects every status word that applies and then draws the first three. The order of the add
// calls is therefore the priority: a word added earlier can push later ones out of the box.
void HexInfoWnd::DrawStatusWords(DC& dc, const Unit& unit)
{
    const OobUnit& type = *unit.type;
    const bool hidden = UnitHidden(unit);
    const std::uint32_t s = unit.status;
    struct Word {
        std::string text;
        Colour colour;
    };
    std::vector<Word> words;
    auto add = [&](bool when, const std::string& text, Colour c) {
        if (when) words.push_back({text, c});
    };
    // Clearing and mine laying share this colour: orange if the status has any bit of the mask,
    // else black.
    const Colour busy = (s & 0x282102) ? kWordOrange : kBlack;
    const std::uint32_t hexFlags = game->HexFlags(shownHex.column, shownHex.row);
    add(s & StatusCaptured, " CAPTURED ", kBlack);
    add(s & StatusHasFacing, Printf(" %s %s ", "Facing", unit.facing.DirectionName().Text()), kBlack);
    add(s & StatusBroken, " BROKEN ", kRed);
    add(s & StatusDisrupted, " DISRUPTED ", kRed);
    add(s & StatusDeploying, " Deploying ", kBlack);
    add(s & StatusOnFoot, " On Foot ", kBlack);
    add(s & StatusBridgeOps, " Bridge Ops ", kBlack);
    add(s & StatusHasBridge, " Has Bridge ", kBlack);
    add(s & StatusDiggingIn, " Digging-In ", kBlack);
    // Obstacles come before mines, so a hex with both reads "Clearing Obstacles"; rubble is what
    // remains when neither is there.
    add(s & StatusClearing,
        (hexFlags & HexObstacles) ? " Clearing Obstacles " : (hexFlags & HexAnyMines) ? " Clearing Mines " : " Clearing Rubble ",
        busy);
    add(s & StatusLayingMines, " Laying Mines ", busy);
    add(type.unitClass == ClassSUP && (s & (StatusRailMode | StatusTravelMode)) && !hidden, " UNAVAILABLE ", kWordOrange);
    // Lack of supply reads differently by kind of unit. An HQ shows only the loss of command,
    // artillery gets low fuel as a separate word, and the others merge ammunition and fuel into
    // one, which saves one of the three places.
    if ((s & StatusOutOfSupply) && !hidden) {
        if (type.IsHqClass()) {
            add(true, " OUT OF COMMAND ", kWordOrange);
        } else if (game->IsArtilleryUnit(unit)) {
            add(true, " UNAVAILABLE ", kWordOrange);
            add(s & StatusLowFuel, " LOW FUEL ", kWordOrange);
        } else {
            add(true, (s & StatusLowFuel) ? " LOW AMMO/FUEL " : " LOW AMMO ", kWordOrange);
        }
    }
    // Fuel shortage together with lack of supply was dealt with above; without this exclusion the
    // word could appear twice.
    add((s & StatusLowFuel) && !(s & StatusOutOfSupply) && !hidden, " LOW FUEL ", kWordOrange);
    add((s & StatusFixed) && !hidden, " FIXED ", kWordOrange);
    add(s & StatusIsolated, " ISOLATED ", kRed);
    add((s & StatusStockpiled) && !hidden, " Stockpiled ", kBlack);
    if ((s & StatusBoatsOrSetUp) && !hidden)
        add(true, type.unitClass == ClassENG ? " Has Boats " : " Setup Required ", type.unitClass == ClassENG ? kBlack : kWordOrange);
    // Offsets from the top of the box in order of priority: the first word goes in the middle, the
    // second below it and the third above.
    static const int kSlotTop[3] = {25, 41, 9};
    dc.SelectObject(valueFont);
    // The white background keeps the words readable over the picture, and the spaces around each
    // word widen it. The mode is set back at the end for whatever the caller draws next.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 255));
    for (std::size_t i = 0; i < words.size() && i < 3; ++i) {
        const int top = origin.y + kSlotTop[i];
        DrawInfoText(dc, words[i].text, Rect(origin.x, top, origin.x + unitBoxWidth, top + 20), kCentred,
                     words[i].colour, false);
    }
    dc.SetBkMode(TRANSPARENT);
}

void HexInfoWnd::DrawUnitDetailBox(const Unit& unit)
{
    const int x0 = origin.x, y0 = origin.y, pw = Width(unitName), ph = Height(unitName);
    // Seven name plates are stacked with an overlap of one pixel, hence ph - 1.
    // DrawOrganizationLines repeats this spacing for its texts, so the two must change together.
    for (int k = 0; k < 7; ++k) DrawPicture(unitName.get(), x0 + 4, y0 + 3 + k * (ph - 1));
    SurfaceDC dc(*this, true);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(detailFont);
    DrawOrganizationLines(dc, unit);
    dc.SelectObject(detailFont);
    DrawTypeValues(dc, unit);
    (void)pw;
}

void HexInfoWnd::DrawOrganizationLines(DC& dc, const Unit& unit)
{
    const OobUnit& type = *unit.type;
    const int x0 = origin.x, y0 = origin.y, pw = Width(unitName), ph = Height(unitName);
    auto plate = [&](int k) { return Rect(x0 + 4, y0 + 6 + k * (ph - 1), x0 + 4 + pw, y0 + 6 + k * (ph - 1) + ph); };
    DrawInfoText(dc, type.typeText.Text(), plate(0), kCentred, kInfoWhite, false);
    const OobNode* above = nullptr;
    int k = 1;
    // Plate 0 holds the type text, plate 1 the unit, and plates 2 to 6 its superiors going up the
    // parent chain. A longer chain is cut off after the sixth node.
    for (const OobNode* node = &type; node && k <= 6; node = node->parent, ++k) {
        std::string text = OobNodeName(node).Text();
        if (node == &type) {
            // The number counts the unit itself: two attached parts give "[3]". A unit with
            // nothing attached but a sibling it could combine with gives "[1]".
            if (unit.HasStatus(StatusCombined) || game->HasCombinableSibling(&type)) {
                int attached = 0;
                for (const IntListNode* n = unit.attached.Head(); n; n = n->next) ++attached;
                text = Printf("%s [%d]", text.c_str(), 1 + attached);
            }
        } else if (game->HasCorpsAttachment(above, node)) {
            text = "=> " + text;
        }
        DrawInfoText(dc, text, plate(k), kCentred, node == highlightedOrganization ? kAmber : kInfoWhite, false);
        above = node;
    }
}

void HexInfoWnd::DrawTypeValues(DC& dc, const Unit& unit)
{
    const OobUnit& type = *unit.type;
    const int x0 = origin.x, y0 = origin.y;
    const int left = x0 + Width(unitName) + 5, right = x0 + unitBoxWidth - 6;
    int top = y0 + 6;
    // Each call prints one line and moves top down by 12, so rows that do not apply leave no gap.
    // An empty value gives a label alone.
    auto row = [&](const std::string& label, const std::string& value, Colour c) {
        const Rect r(left, top, right, top + 12);
        DrawInfoText(dc, label, r, kLine | DT_LEFT | DT_NOCLIP, c, false);
        if (!value.empty()) DrawInfoText(dc, value, r, kLine | DT_RIGHT | DT_NOCLIP, c, false);
        top += 12;
    };
    const int x = shownHex.column, y = shownHex.row;
    // The opening rows depend on the class: an HQ has its command range, ClassSUP just a range,
    // and the others have their attack values.
    if (type.IsHqClass()) {
        const int range = game->CommandRange(unit);
        row("HQ", Printf("%d", range), range != game->BaseCommandRange(unit) ? kInfoHighlight : kInfoWhite);
    } else if (type.unitClass == ClassSUP) {
        row("Range", Printf("%d", type.softRange), kInfoWhite);
    } else {
        row("Hard", FormatAttackValues(type.hardAttack, type.hardRange, type.hardMinRange), kInfoWhite);
        row("Soft", FormatAttackValues(type.softAttack, type.softRange, type.softMinRange), kInfoWhite);
        row("Assault", Printf("%d", type.assault), kInfoWhite);
    }
    row("AA", FormatAttackValues(type.aaAttack, type.aaRange, type.aaMinRange), kInfoWhite);
    // The value holds for the unit in this hex, so the highlight marks a difference from the
    // type's printed defence.
    const int defence = game->DefenceValue(unit, x, y);
    row("Defense", Printf("%d", defence), defence != type.defence ? kInfoHighlight : kInfoWhite);
    // Highlighted when the unit counts as a hard target without being armoured.
    if (game->IsHardTarget(unit, x, y)) row("Hard Target", "", game->IsArmouredUnit(unit) ? kInfoWhite : kInfoHighlight);
    const bool rec = type.unitClass == ClassREC;
    // These units go without the speed row. In both cases at least two flag rows follow further
    // down, such as recon and thermal sight.
    const bool noSpeed = (rec && type.HasFlag(OobFlagThermalSight)) ||
                         (!rec && type.HasFlag(OobFlagAmphibious) && type.HasFlag(OobFlagIndirectFire | OobFlagChemical));
    if (!noSpeed) {
        const int speed = game->UnitSpeed(unit);
        row("Speed", Printf("%d", speed), speed != type.speed ? kInfoHighlight : kInfoWhite);
    }
    auto flag = [&](std::uint32_t f) { return type.HasFlag(f); };
    // Flags that occur together share one row, so the pair must be tested before either single
    // flag. The groups below work the same way.
    if (flag(OobFlagMineClear) && flag(OobFlagBridgeEngineer)) row("Mine/Bridge", "", kInfoWhite);
    else if (flag(OobFlagMineClear)) row("Mine Clear", "", kInfoWhite);
    else if (flag(OobFlagBridgeEngineer)) row("Bridge Eng", "", kInfoWhite);
    if (flag(OobFlagAmphibious) && rec) row("Amph/Recon", "", kInfoWhite);
    else if (flag(OobFlagAmphibious)) row("Amphibious", "", kInfoWhite);
    else if (rec) row("Recon Unit", "", kInfoWhite);
    if (flag(OobFlagIndirectFire) && flag(OobFlagChemical)) row("IF/Chemical", "", kInfoWhite);
    else if (flag(OobFlagIndirectFire)) row("Indirect Fire", "", kInfoWhite);
    else if (flag(OobFlagChemical)) row("Chemical", "", kInfoWhite);
    const bool gm = type.unitClass == ClassGM;
    if (flag(OobFlagThermalSight) && gm) row("Guided/TIS", "", kInfoWhite);
    else if (flag(OobFlagThermalSight)) row("Thermal IS", "", kInfoWhite);
    else if (gm) row("Guided", "", kInfoWhite);
    if (flag(OobFlagDeception)) row("DECEPTION", "", kInfoWhite);
    if (flag(OobFlagSingleUse)) row("Single Use", "", kInfoHighlight);
    // Exactly one mobility row is printed. Rail and towed guns are tested before the on-foot
    // state, so such a unit does not read "Deployed".
    if (type.mobility == MobilityRL) {
        row("Rail Unit", "", kInfoWhite);
    } else if (type.IsTowedGun()) {
        row("Towed Guns", "", kInfoWhite);
    } else if (game->IsOnFoot(unit)) {
        row("Deployed", "", kInfoHighlight);
    } else {
        row(MobilityName(type.mobility), "", kInfoWhite);
    }
}

// --- scroll buttons and the mouse ---------------------------------------------------------------

const BitmapSurface* HexInfoWnd::ShiftPicture(int button, int state) const { return shift[button][state].get(); }

void HexInfoWnd::DrawHexInfoScrollButtons()
{
    // A direction with nothing to scroll to takes the X picture even if its pressed flag is set.
    const int previous = firstShownUnit == 0 ? kStateX : previousPressed ? kStateD : kStateU;
    const int next = !moreUnitsBelow ? kStateX : nextPressed ? kStateD : kStateU;
    Rect previousRect, nextRect;
    if (Vertical()) {
        const BitmapSurface* up = ShiftPicture(kUp, previous);
        const BitmapSurface* down = ShiftPicture(kDown, next);
        // Measured on the resting picture, so the second button stays in place whatever state the
        // first is in.
        const int dx = Width(shift[kUp][kStateU]);
        DrawPicture(up, origin.x, origin.y);
        DrawPicture(down, origin.x + dx, origin.y);
        previousRect = Rect(origin.x, origin.y, origin.x + (up ? up->width : 0), origin.y + (up ? up->height : 0));
        nextRect = Rect(origin.x + dx, origin.y, origin.x + dx + (down ? down->width : 0), origin.y + (down ? down->height : 0));
        // Moves the drawing position past the strip, as Advance does for a box.
        origin.y += down ? down->height : 0;
    } else {
        const BitmapSurface* leftPicture = ShiftPicture(kLeft, previous);
        const BitmapSurface* rightPicture = ShiftPicture(kRight, next);
        const int dy = Height(shift[kLeft][kStateU]);
        DrawPicture(leftPicture, origin.x, origin.y);
        DrawPicture(rightPicture, origin.x, origin.y + dy);
        previousRect = Rect(origin.x, origin.y, origin.x + (leftPicture ? leftPicture->width : 0),
                            origin.y + (leftPicture ? leftPicture->height : 0));
        nextRect = Rect(origin.x, origin.y + dy, origin.x + (rightPicture ? rightPicture->width : 0),
                        origin.y + dy + (rightPicture ? rightPicture->height : 0));
        origin.x += rightPicture ? rightPicture->width : 0;
    }
    SurfaceDC dc(*this, true);
    dc.SelectObject(nameFont);
    dc.SetBkMode(TRANSPARENT);
    // What remains after the units scrolled past and those on show: 7 units, capacity 4 and first
    // shown 2 leave 1. The other button carries the number of units before the first one shown.
    const int below = static_cast<int>(game->UnitCountInHex(shownHex.column, shownHex.row)) - unitBoxCapacity - firstShownUnit;
    if (firstShownUnit != 0) DrawInfoText(dc, Printf("%d", firstShownUnit), previousRect, kCentred, kInfoWhite, false);
    if (moreUnitsBelow) DrawInfoText(dc, Printf("%d", below), nextRect, kCentred, kInfoWhite, false);
}

// Finds the button for the mouse, when origin no longer marks its place. The strip ends where the
// terrain begins, so it is measured back from there: terrain at 500 and a height of 20 give 480 to
// 500.
Rect HexInfoWnd::PreviousButtonRect() const
{
    if (firstShownUnit == 0) return Rect();
    if (Vertical()) {
        const int top = terrainOrigin.y - Height(shift[kDown][kStateU]);
        return Rect(0, top, Width(shift[kUp][kStateU]), top + Height(shift[kUp][kStateU]));
    }
    const int left = terrainOrigin.x - Width(shift[kRight][kStateU]);
    return Rect(left, 0, left + Width(shift[kLeft][kStateU]), Height(shift[kLeft][kStateU]));
}

Rect HexInfoWnd::NextButtonRect() const
{
    // Depends on the flag set by the last drawing, so the button can be hit only while more units
    // lie below.
    if (!moreUnitsBelow) return Rect();
    if (Vertical()) {
        const int w = Width(shift[kDown][kStateU]), h = Height(shift[kDown][kStateU]);
        const int top = terrainOrigin.y - h;
        // The button lies beside the previous one and starts at its own width, which relies on
        // both pictures having the same size.
        return Rect(w, top, 2 * w, top + h);
    }
    const int w = Width(shift[kRight][kStateU]), h = Height(shift[kRight][kStateU]);
    const int left = terrainOrigin.x - w;
    return Rect(left, h, left + w, 2 * h);
}

// Gives the coordinate where the unit boxes must stop: the start of the terrain, less the button
// strip when that is shown.
int HexInfoWnd::UnitAreaEnd() const
{
    int end = Vertical() ? terrainOrigin.y : terrainOrigin.x;
    if (firstShownUnit != 0 || moreUnitsBelow)
        end -= Vertical() ? Height(shift[kUp][kStateU]) : Width(shift[kLeft][kStateU]);
    return end;
}

// Answers an index into the whole stack, not into the visible boxes. With boxes of 100 and a first
// shown unit of 2, coordinate 150 gives 3, and exactly 100 also gives 3. Past the last box it
// answers the stack size, which the caller must check.
int HexInfoWnd::UnitBoxAt(int coordinate) const
{
    const int step = Vertical() ? unitBoxHeight : unitBoxWidth;
    int k = 0, extent = 0;
    for (const Unit& unit : game->HexStackCell(shownHex.column, shownHex.row)) {
        (void)unit;
        if (k >= firstShownUnit) {
            extent += step;
            if (extent > coordinate) return k;
        }
        ++k;
    }
    return k;
}

void HexInfoWnd::OnHexInfoLButtonDown(unsigned, Point p)
{
    if (!game->map.IsOnMap(shownHex.column, shownHex.row)) return;
    if (PreviousButtonRect().PtInRect(p)) {
        previousPressed = 1;
        // Capturing the mouse brings the release here even when the pointer has left the window,
        // so the button cannot stay pressed.
        SetCapture();
        RefreshHexInfo();
        return;
    }
    if (NextButtonRect().PtInRect(p)) {
        nextPressed = 1;
        SetCapture();
        RefreshHexInfo();
        return;
    }
    const int along = Vertical() ? p.y : p.x;
    if (along < 0 || along >= UnitAreaEnd()) return;
    // A contact box stands for units that are not shown, so it cannot be used to select them.
    if (!game->AreHexUnitsVisibleToOtherSide(shownHex.column, shownHex.row)) return;
    const int i = UnitBoxAt(along);
    if (i >= unitList.GetCount()) return;  // below the last box
    // Toggles the row: GetSel is positive only for a selected one.
    unitList.SetSel(i, unitList.GetSel(i) <= 0);
    RefreshHexInfo();
}

void HexInfoWnd::OnHexInfoLButtonUp(unsigned, Point p)
{
    ReleaseCapture();
    if (previousPressed) {
        // The scroll happens only if the pointer is still on the button. The test must come before
        // firstShownUnit changes, because the rectangle depends on it.
        const bool on = PreviousButtonRect().PtInRect(p);
        previousPressed = 0;
        if (on && firstShownUnit > 0) --firstShownUnit;
        RefreshHexInfo();
    } else if (nextPressed) {
        const bool on = NextButtonRect().PtInRect(p);
        nextPressed = 0;
        // Needs no upper limit of its own, since the button has a rectangle only while units
        // remain below.
        if (on) ++firstShownUnit;
        RefreshHexInfo();
    }
}

void HexInfoWnd::OnHexInfoRButtonDown(unsigned, Point)
{
    // The detail view lasts while the button is held; the capture ensures that the release which
    // ends it arrives here.
    SetCapture();
    detailMode = 1;
    DrawHexInfo();
}

void HexInfoWnd::OnHexInfoRButtonUp(unsigned, Point)
{
    ReleaseCapture();
    detailMode = 0;
    DrawHexInfo();
}

// --- unit pictures ------------------------------------------------------------------------------------

const BitmapSurface* HexInfoWnd::FindUnitPicture(const OobUnit& unit) const { return cache.Find(PictureKey(unit)); }

void HexInfoWnd::LoadUnitPicture(const OobUnit& unit)
{
    const std::string key = PictureKey(unit);
    // Units with the same key share one picture, so it is loaded for the first of them only.
    if (key.empty() || cache.Has(key)) return;
    // Tries the unit's own file name and then each fallback, until a file exists or the fallbacks
    // run out with an empty path.
    std::string path = UnitPicturePath(unit);
    while (!path.empty() && !FileExists(path.c_str())) path = NextPictureNameFallback(path);
    if (!path.empty()) {
        auto picture = std::make_unique<BitmapSurface>();
        // A file that exists but does not load ends the search; no further fallback is tried, and
        // the picture counts as missing.
        if (picture->Load(ResolveFileName(path.c_str()).Text())) {
            picture->SetColorKeyFromPixel();
            cache.Add(key, std::move(picture));
            return;
        }
    }
    // The failure is recorded under the key too, with no picture. Aircraft are left out of the
    // list of missing pictures.
    cache.Add(key, nullptr);
    if (!unit.IsAircraftClass()) NoteMissingPicture(missingPictures, key);
}

// Loads the pictures ahead of drawing, which reads only the cache. It therefore has to visit every
// place that can hold a unit which may later be shown: a container left out here would give boxes
// without pictures.
void HexInfoWnd::LoadAllUnitPictures()
{
    auto load = [&](const ::UnitList& list) {
        for (const Unit& unit : list)
            if (unit.type) LoadUnitPicture(*unit.type);
    };
    for (int x = 0; x < game->map.columns; ++x)
        for (int y = 0; y < game->map.rows; ++y) {
            load(game->HexStackCell(x, y));
            load(game->DeceptionUnitCell(x, y));
        }
    for (int side = 0; side < 2; ++side)
        for (const UnitGroup& group : game->arrivedGroups[side]) load(group.units);
    for (const Reinforcement& r : game->reinforcements) load(r.group.units);
    // Reinforcements that belong to an operation are kept apart from the general list above and
    // need their own pass.
    for (const Strategy& strategy : game->strategies)
        for (const Operation& operation : strategy.operations)
            for (const Reinforcement& r : operation.reinforcements) load(r.group.units);
    load(game->eliminatedUnits);
}

void HexInfoWnd::ClearUnitPictureCache()
{
    cache.Clear();
    // Goes with the cache, so that the next load does not add to names from the previous one.
    missingPictures.AssignText("");
}

void HexInfoWnd::ReloadUnitPictures()
{
    // The old hex may not exist on the new map, and the old scroll position may lie beyond the new
    // stack.
    shownHex = {0, 0};
    firstShownUnit = 0;
    // Must precede the loading, which skips keys that the cache already has.
    ClearUnitPictureCache();
    LoadAllUnitPictures();
    // The list named the units of the old battle: it follows the shown hex.
    FillHexInfoUnitList(nullptr, 0);
    RefreshHexInfo();
}
