/*
 * Chooses artwork cells for a unit from its class, mobility and mode. Three table functions turn
 * class and mobility into a symbol or row number, and the three functions taking a Unit read its
 * type and status bits, call one table each and add the start of the right block on the sheet. In
 * the two symbol functions the rail bit replaces the table result altogether. The order of tests
 * in the tables matters, since the first matching rule wins.
 */
#include "mapview/UnitSymbols.h"

#include "model/Oob.h"
#include "model/Sides.h"
#include "model/Unit.h"

namespace {

// The tables compare these positions with the unitClass and mobility numbers of the unit type, so
// inserting or reordering a name here changes the symbols of existing types.
enum Cls { HQ, INF, ARM, ART, HART, ROC, AT, ENG, REC, AA, HAA, HVY, MOR, MG, PAR, COM, FI, BO, HBO, RA, DES, BAT, SUP, GM };
enum Mob { FT, SKI, BI, MNT, MC, MOT, AC, PM, HT, TRK, RL, AIR, NAV, HEL };

int Pick(bool small, int a, int b) { return small ? a : b; }

// The carrier shown on a counter in travel mode; -1 where the rule says nothing.
int TransportT(int mob, bool travel)
{
    // This mobility has its carrier symbol in both modes, so it is tested before travel mode is.
    if (mob == PM) return 18;
    if (!travel) return -1;
    switch (mob) {
    case SKI: return 12;
    case BI: return 13;
    case MNT: return 14;
    case MC: return 15;
    case MOT: return 16;
    case AC: return 17;
    case HT: return 19;
    case TRK: return 20;
    case HEL: return 45;
    default: return -1;
    }
}

// The same rule as TransportT but with rows of the 3D counter pictures. SKI has no entry here, so
// PictureRow handles it itself where it needs a row of its own.
int TransportU(int mob, bool travel)
{
    if (mob == PM) return 8;
    if (!travel) return -1;
    switch (mob) {
    case BI: return 30;
    case MNT: return 29;
    case MC: return 27;
    case MOT: return 12;
    case AC: return 19;
    case HT: return 2;
    case TRK: return 28;
    case HEL: return 32;
    default: return -1;
    }
}

// Zero is a valid result and is kept; only a negative value passes on to the fallback. Nested
// calls therefore list the candidates from strongest to weakest.
int Or(int value, int fallback) { return value >= 0 ? value : fallback; }

}  // namespace

int HqSymbolOfLevel(int level)
{
    // Level 8 has no symbol and gives 0, so levels 9 to 11 move down by one to 8, 9 and 10.
    if (level >= 1 && level <= 7) return level;
    if (level == 9) return 8;
    if (level == 10) return 9;
    if (level == 11) return 10;
    return 0;
}

int ClassSymbol(int c, int m, bool small, int hqParentLevel)
{
    // The small and large sheets place these cells differently, 96 apart, before UnitSymbolIndex
    // adds its own start. Every Pick pair in this function keeps that distance.
    const int heli = Pick(small, 66, 162);
    switch (c) {
    case HQ: return HqSymbolOfLevel(hqParentLevel);
    case INF:
        switch (m) {
        case SKI: return 12;
        case BI: return 13;
        case MNT: return 14;
        case MC: return 15;
        case MOT: return 16;
        case AC: case PM: case HT: case TRK: return 17;
        case HEL: return Pick(small, 65, 161);
        default: return 11;
        }
    case ARM: return 18;
    case ART:
    case HART: {
        // Both classes use four neighbouring cells in the same order, so only the first differs:
        // TRK gives 19 + 3 = 22 or 53 + 3 = 56.
        const int base = c == ART ? 19 : 53;
        switch (m) {
        case MOT: case AC: return base + 1;
        case PM: case HT: return base + 2;
        case TRK: return base + 3;
        case HEL: return heli;
        default: return base;
        }
    }
    case ROC:
        switch (m) {
        case MOT: case PM: return 24;
        case AC: case HT: case TRK: return 25;
        case HEL: return heli;
        default: return 23;
        }
    case AT:
        switch (m) {
        case MOT: case PM: return 27;
        case AC: case HT: return 28;
        case TRK: return 29;
        case HEL: return heli;
        default: return 26;
        }
    case ENG: return m == TRK ? 31 : m == HEL ? heli : 30;
    case REC:
        switch (m) {
        case MOT: return 33;
        case PM: return 34;
        case AC: case HT: return 35;
        case TRK: return 36;
        case HEL: return Pick(small, 65, 161);
        default: return 32;
        }
    case AA:
    case HAA: {
        const int base = c == AA ? 37 : 48;
        // Five neighbouring cells here, 37 to 41 or 48 to 52; AC and HT share the fourth.
        switch (m) {
        case MOT: return base + 1;
        case PM: return base + 2;
        case AC: case HT: return base + 3;
        case TRK: return base + 4;
        case HEL: return heli;
        default: return base;
        }
    }
    case HVY: case MG: return 42;
    case MOR:
        switch (m) {
        case MOT: return 20;
        case AC: case HT: return 44;
        case PM: case TRK: return 45;
        case HEL: return heli;
        default: return 43;
        }
    case PAR: return 46;
    case COM: return m == HEL ? Pick(small, 65, 161) : 47;
    case FI: case BO: case HBO: return 103;
    case RA: return 104;
    case DES: case BAT: return 59;
    case SUP: return Pick(small, 67, 163);
    case GM:
        switch (m) {
        case MOT: return Pick(small, 61, 157);
        case PM: return Pick(small, 62, 158);
        case AC: case HT: return Pick(small, 63, 159);
        case TRK: return Pick(small, 64, 160);
        case HEL: return heli;
        default: return Pick(small, 60, 156);
        }
    default: return 0;
    }
}

int CounterSymbol(int c, int m, bool travel, int hqParentLevel)
{
    // This is -1 outside travel mode, except for PM. A class that tests a mobility before using it
    // keeps that symbol in both modes.
    const int t = TransportT(m, travel);
    // Travel mode on a mountain mobility shows the pack animals for the guns.
    const int mnt = (travel && m == MNT) ? 35 : -1;
    switch (c) {
    case HQ: return HqSymbolOfLevel(hqParentLevel);
    case INF: return Or(t, 11);
    case ARM: return 21;
    case ART:
    case HART:
        if (m == TRK) return 23;
        if (m == HEL) return 45;
        // Mode decides between three candidates. For ART, MNT in travel mode gives 35 rather than
        // the carrier's 14, MOT in travel mode gives 16, and MOT otherwise falls through to 22.
        return Or(mnt, Or(t, c == ART ? 22 : 40));
    case ROC:
    case GM:
        if (m == TRK) return 26;
        if (m == HEL) return 45;
        return Or(mnt, Or(t, 24));
    case AT:
        if (m == TRK) return 28;
        if (m == HEL) return 45;
        return Or(mnt, Or(t, 27));
    case ENG: return Or(t, 29);
    case REC:
        if (m == HEL) return 45;
        // Tested before the carrier, so this mobility shows 11 in travel mode too, where the
        // carrier rule would give 12.
        if (m == SKI) return 11;
        return Or(t, 11);
    case AA:
        // Only the first four mobilities depend on travel mode; the others have a fixed symbol
        // that must not be replaced by the carrier.
        switch (m) {
        case SKI: case BI: case MC: return Or(t, 30);
        case MNT: return travel ? 35 : 30;
        case MOT: return 31;
        case AC: return 17;
        case PM: return 18;
        case HT: return 32;
        case TRK: return 33;
        case HEL: return 45;
        default: return 30;
        }
    case HAA:
        if (m == HT) return 19;
        if (m == TRK) return 20;
        if (m == HEL) return 45;
        return Or(mnt, Or(t, 39));
    case HVY:
    case MG:
        if (m == HEL) return 45;
        return Or(mnt, Or(t, 34));
    case MOR:
        if (m == HEL) return 45;
        return Or(mnt, Or(t, 36));
    case PAR:
        // Outside travel mode this shows 27; in travel mode the carrier rule gives 45.
        if (m == HEL && !travel) return 27;
        return Or(t, 37);
    case COM: return Or(t, 38);
    case FI: case BO: case HBO: return 43;
    case RA: return 44;
    case DES: case BAT: return 42;
    case SUP: return 46;
    default: return 0;
    }
}

int PictureRow(int c, int m, bool travel)
{
    const int u = TransportU(m, travel);
    // Classes that test this take row 15 before they look at the carrier row, which would be 29.
    // INF has no such test and does get 29.
    const bool mntTravel = travel && m == MNT;
    switch (c) {
    case HQ:
    case INF:
        if (m == SKI) return 14;
        // In travel mode this test is passed over and the carrier row 32 is used instead.
        if (m == HEL && !travel) return 14;
        return Or(u, 0);
    case ARM: return m == PM ? 8 : m == HEL ? 32 : 5;
    case ART:
    case HART:
        if (m == TRK) return 6;
        if (m == HEL) return 32;
        if (mntTravel) return 15;
        // Has to come before the fallback, because the carrier row for MOT is 12, not 13.
        if (travel && m == MOT) return 13;
        return Or(u, c == ART ? 3 : 11);
    case ROC:
    case GM:
        if (m == TRK) return 24;
        if (m == HEL) return 32;
        if (mntTravel) return 15;
        if (travel && m == MOT) return 7;
        // Likewise replaces a carrier row, here 2 for HT.
        if (travel && m == HT) return 20;
        return Or(u, 18);
    case AT:
        if (m == TRK) return 4;
        if (m == HEL) return 32;
        if (mntTravel) return 15;
        if (travel && m == MOT) return 13;
        if (travel && m == HT) return 20;
        return Or(u, 17);
    case ENG: return Or(u, 16);
    case PAR:
    case COM: return Or(u, 0);
    case REC: return m == TRK ? 28 : Or(u, 0);
    case AA:
        switch (m) {
        case BI: case MC: return Or(u, 25);
        case MNT: return travel ? 15 : 25;
        case MOT: return 22;
        case AC: case HT: return 9;
        case PM: return 8;
        case TRK: return 26;
        case HEL: return 32;
        default: return 25;
        }
    case HAA:
        if (m == TRK) return 6;
        if (m == HEL) return 32;
        if (mntTravel) return 15;
        if (travel && m == MOT) return 13;
        if (travel && (m == AC || m == HT)) return 20;
        return Or(u, 10);
    case HVY:
        // The same rows the carrier rule gives in travel mode, but here they hold in both modes.
        // MG below has no such tests and shows row 1 until it travels.
        if (m == HT) return 2;
        if (m == TRK) return 28;
        if (m == HEL) return 32;
        if (mntTravel) return 15;
        return Or(u, 1);
    case MOR:
        if (m == HEL) return 32;
        // The carrier rule has no row for SKI, so without this line the result would be 23 in both
        // modes.
        if (travel && m == SKI) return 14;
        if (mntTravel) return 15;
        return Or(u, 23);
    case MG:
        if (m == HEL) return 32;
        if (mntTravel) return 15;
        return Or(u, 1);
    case FI: case BO: case HBO: case RA: return 0;
    case DES: case BAT: return 31;
    case SUP: return 33;
    default: return 0;
    }
}

namespace {

// Worked out for every type that is passed in, though the tables use it for class HQ alone.
int ParentLevel(const OobUnit* type)
{
    if (!type || !type->parent) return 11;  // an HQ without parent shows the top symbol
    return type->parent->level;
}

}  // namespace

int UnitSymbolIndex(const Unit& unit, bool small)
{
    const OobUnit* t = unit.type;
    // Rail is tested before the type, so a unit without a type still gets the rail symbol; without
    // either, the symbol is 0.
    const int symbol = unit.HasStatus(kUnitStatusRail)
                           ? 57
                           : (t ? ClassSymbol(t->unitClass, t->mobility, small, ParentLevel(t)) : 0);
    // The starts are whole sheet rows, two for small and three for large. INF with FT has symbol
    // 11, giving cell 35 on the small sheet and 47 on the large one.
    return symbol + (small ? 24 : 36);
}

int CounterSymbolIndex(const Unit& unit)
{
    const OobUnit* t = unit.type;
    const int symbol =
        unit.HasStatus(kUnitStatusRail)
            ? 41
            : (t ? CounterSymbol(t->unitClass, t->mobility, unit.HasStatus(kUnitStatusTravel), ParentLevel(t)) : 0);
    const bool side1 = t && SideOfNation(t->nation) == 1;
    // The two blocks are 48 cells apart, so a counter symbol has to stay within 0 to 47; the
    // highest the table returns is 46. A unit without a type takes the second block.
    return symbol + (side1 ? 96 : 144);
}

int CounterPictureIndex(const Unit& unit)
{
    const OobUnit* t = unit.type;
    // The rail bit plays no part here; a unit on rails gets the row of its class and travel mode.
    const int row = t ? PictureRow(t->unitClass, t->mobility, unit.HasStatus(kUnitStatusTravel)) : 0;
    const bool side1 = t && SideOfNation(t->nation) == 1;
    // Both sides share a sheet row, one starting at column 0 and the other at column 6. Row 5
    // gives 36 + 60 = 96 for side 1 and 42 + 60 = 102 otherwise.
    return (side1 ? 36 : 42) + 12 * row;
}
