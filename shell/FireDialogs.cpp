/*
 * Holds the templates and the logic of three modal choices made while ordering fire or an air
 * strike. Each dialog fills its controls from the game state in OnInitDialog and keeps the
 * player's choice in a plain member, which the caller reads after the window has closed. The two
 * list dialogs take their choice from the selection while the window is being destroyed. Their
 * list boxes turn a line back into a unit and decide which lines are marked as out of reach.
 */
#include "shell/FireDialogs.h"

#include <string>
#include <utility>

#include "ai/GameState.h"
#include "model/OobFile.h"
#include "model/Sides.h"
#include "platform/core/BitmapResources.h"
#include "platform/core/Resources.h"

namespace {

// There is no LBS_SORT here, and there must not be: the target list takes a line's number as the
// unit's place in the stack. LBS_NOTIFY is what makes the list report the double-click that the
// message maps wait for.
constexpr std::uint32_t kListStyle =
    WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
constexpr std::uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Four small buttons without text, each with its label beside it.
const DialogTemplate kAltFireDialog{
    "AltFireDialog",
    "Alternative Fire Dialog",
    0,
    0,
    214,
    103,
    kDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Select type of fire:", 10, 8, 150, 8, SS_LEFT},
        {ControlKind::Button, AltFireDialog::kNormalButton, "", 14, 24, 14, 14, WS_TABSTOP},
        {ControlKind::Static, AltFireDialog::kNormalLabel, "Use Normal Fire", 36, 27, 160, 8, SS_LEFT},
        {ControlKind::Button, AltFireDialog::kChemicalButton, "", 14, 42, 14, 14, WS_TABSTOP},
        {ControlKind::Static, AltFireDialog::kChemicalLabel, "Use Chemical Weapons", 36, 45, 160, 8, SS_LEFT},
        {ControlKind::Button, AltFireDialog::kMinesButton, "", 14, 60, 14, 14, WS_TABSTOP},
        {ControlKind::Static, AltFireDialog::kMinesLabel, "Use Artillery Mines", 36, 63, 160, 8, SS_LEFT},
        {ControlKind::Button, IDCANCEL, "", 14, 78, 14, 14, WS_TABSTOP},
        {ControlKind::Static, 0xFFFF, "Cancel Fire Mission", 36, 81, 160, 8, SS_LEFT},
    },
};

const DialogTemplate kTargetDialog{
    "TargetDialog",
    "Target Dialog",
    0,
    0,
    241,
    127,
    kDialogStyle | WS_VISIBLE,
    {
        {ControlKind::ListBox, TargetDialog::kList, "", 7, 7, 227, 90, kListStyle},
        {ControlKind::Button, IDOK, "OK", 25, 105, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 95, 105, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 165, 105, 50, 14, WS_TABSTOP},
    },
};

const DialogTemplate kAirMissionDialog{
    "AirMissionDialog",
    "Air Mission Dialog",
    0,
    0,
    375,
    143,
    kDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Available Air Support:", 7, 6, 200, 8, SS_LEFT},
        {ControlKind::ListBox, AirMissionDialog::kList, "", 7, 17, 361, 98, kListStyle},
        {ControlKind::Button, IDOK, "OK", 85, 122, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 162, 122, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 239, 122, 50, 14, WS_TABSTOP},
    },
};

// Stands below the templates because objects of one source file are initialised in the order of
// their definition; placed above them, it could hand out templates that are not built yet.
const ResourceRegistration kFireDialogResources([] {
    RegisterDialogTemplate(&kAltFireDialog);
    RegisterDialogTemplate(&kTargetDialog);
    RegisterDialogTemplate(&kAirMissionDialog);
});

// "[12 men] name": the strength, or its width in letters under fog of war.
String UnitLine(const GameState& game, const Unit& unit, int x, int y, bool pluralUnderFog)
{
    // A unit without a type has no nation to test, so it counts as not fogged and takes target
    // category 0 below.
    const bool fog = unit.type != nullptr && game.HasFogOfWar(SideOfNation(unit.type->nation));
    std::string line = "[";
    line += fog ? DigitTemplate(unit.strength) : std::to_string(unit.strength);
    line += ' ';
    const int category = unit.type != nullptr ? unit.type->TargetCategory() : 0;
    // The flag for the noun is set only under fog and only for the target list; HexUnitLine passes
    // false and so never sets it.
    line += StrengthNoun(category, unit.strength, fog && pluralUnderFog);
    line += "] ";
    line += game.UnitDisplayName(unit, x, y, true).Std();
    return String(line);
}

}  // namespace

String HexUnitLine(const GameState& game, const Unit& unit, int x, int y) { return UnitLine(game, unit, x, y, false); }

// ---- AltFireDialog ----

BEGIN_MESSAGE_MAP(AltFireDialog, Dialog)
    ON_BN_CLICKED(AltFireDialog::kNormalButton, OnChoice)
    ON_BN_CLICKED(AltFireDialog::kChemicalButton, OnChoice)
    ON_BN_CLICKED(AltFireDialog::kMinesButton, OnChoice)
END_MESSAGE_MAP()

AltFireDialog::AltFireDialog(const char* templateName, Window* parent, GameState* game, int x, int y,
                             const int* positions, int count)
    : Dialog(templateName, parent), game(game), x(x), y(y), positions(positions), count(count)
{
}

// The chemical and mine choices are open only if the game allows that fire type for these firers;
// normal fire is left enabled. The types asked for, 1 and 2, are the same numbers that OnChoice
// stores. A label is switched together with its button, since the button itself carries no text.
bool AltFireDialog::OnInitDialog()
{
    const std::pair<unsigned, const char*> pictures[] = {
        {kNormalButton, kNormalPicture}, {kChemicalButton, kChemicalPicture},
        {kMinesButton, kMinesPicture},   {IDCANCEL, kCancelPicture},
    };
    for (const auto& [id, name] : pictures)
        if (auto* button = GetItem<Button>(id)) button->SetImage(LoadBitmapResource(name));
    const bool chemical = game->CanUseFireType(x, y, positions, count, 1);
    const bool mines = game->CanUseFireType(x, y, positions, count, 2);
    GetControl(kChemicalButton)->EnableWindow(chemical);
    GetControl(kChemicalLabel)->EnableWindow(chemical);
    GetControl(kMinesButton)->EnableWindow(mines);
    GetControl(kMinesLabel)->EnableWindow(mines);
    return true;
}

void AltFireDialog::OnChoice(unsigned id)
{
    // Normal fire gives 0, which is also the starting value. Choice() alone therefore cannot tell
    // normal fire from a cancelled dialog; the caller needs the IDOK result of the dialog as well.
    choice = id == kChemicalButton ? 1 : id == kMinesButton ? 2 : 0;
    EndDialog(IDOK);
}

// ---- TargetListBox, TargetDialog ----

const Unit* TargetListBox::UnitOfItem(int line) const
{
    const UnitNode* node = game->UnitAtStackPosition(tx, ty, line + 1);
    return node != nullptr ? &node->value : nullptr;
}

bool TargetListBox::IsTargetMarked(int line) const
{
    const Unit* target = UnitOfItem(line);
    if (target == nullptr) return false;
    // No firers and a column of -1 are the sign of the air form, set by the shorter TargetDialog
    // constructor. There the mark depends on the target alone: a helicopter in flight is marked.
    if (count == 0 && x == -1) return game->IsFlyingHelicopter(*target);
    // One firer that cannot fire at the target is enough to mark it, even if the others can.
    // Positions that hold no unit are passed over and do not count against the target.
    for (int i = 0; i < count; ++i) {
        const UnitNode* firer = game->UnitAtStackPosition(x, y, positions[i]);
        if (firer == nullptr) continue;
        if (!game->CanFireAtUnit(firer->value, x, y, *target, tx, ty, false)) return true;
    }
    return false;
}

void TargetListBox::FillTargetList()
{
    int line = 0;
    bool selected = false;
    for (const UnitNode* n = game->FirstUnitInHex(tx, ty); n != nullptr; n = n->next, ++line) {
        AddString(UnitLine(*game, n->value, tx, ty, true).Text());
        // The mark is worked out from the stack, not from the list's text, so it can be asked for
        // while the list is still being filled. If every unit is marked, no line is selected and
        // the dialog ends with 0 unless the player picks another.
        if (!selected && !IsTargetMarked(line)) {
            SetCurSel(line);
            selected = true;
        }
    }
}

BEGIN_MESSAGE_MAP(TargetDialog, Dialog)
    ON_WM_DESTROY(OnTargetDestroy)
    ON_LBN_DBLCLK(TargetDialog::kList, OnListDoubleClick)
END_MESSAGE_MAP()

TargetDialog::TargetDialog(const char* templateName, Window* parent, GameState* game, const int* positions,
                           int count, int x, int y, int tx, int ty)
    : Dialog(templateName, parent), list(game, positions, count, x, y, tx, ty)
{
}

// Passes null, 0 and -1 in place of the firers and their hex; IsTargetMarked recognises the air
// form by these values, so both places must change together.
TargetDialog::TargetDialog(const char* templateName, Window* parent, GameState* game, int tx, int ty)
    : Dialog(templateName, parent), list(game, nullptr, 0, -1, -1, tx, ty)
{
}

bool TargetDialog::OnInitDialog()
{
    // The list object must be tied to the dialog's control before it is filled, as the lines go
    // into that control.
    SubclassDlgItem(kList, &list);
    list.FillTargetList();
    CentreOverOwner();
    return true;
}

LRESULT TargetDialog::OnTargetDestroy()
{
    const int line = list.GetCurSel();
    chosen = line < 0 || list.IsTargetMarked(line) ? 0 : line + 1;
    return Default();
}

// ---- AirUnitListBox, AirMissionDialog ----

String AirUnitLine(const GameState& game, const Unit& air)
{
    (void)game;
    // The type must not be null; AirMissionDialog checks it before asking for a line. For strength
    // 12, attacks 8 and 6, defence 4 and fatigue 20, the bracket holds 12, the type text, "8/6/4",
    // the words that apply and " Fatigue 20".
    const OobUnit& type = *air.type;
    std::string line = OobNodeName(&type).Std();
    line += " (" + std::to_string(air.strength) + ' ' + type.typeText.Std() + ' ';
    line += std::to_string(type.hardAttack) + '/' + std::to_string(type.softAttack) + '/' +
            std::to_string(type.defence);
    if (type.unitClass == ClassRA) line += " RECON";
    if (type.unitClass == ClassHBO) line += " CARPET";
    if (type.HasFlag(OobFlagSingleUse)) line += " SINGLE USE";
    if (type.HasFlag(OobFlagNightFlying)) line += " NIGHT";
    if (air.fatigue != 0) line += " Fatigue " + std::to_string(air.fatigue);
    // Climbs from the direct parent to the top of the tree, so the nearest formation is named
    // first.
    for (const OobNode* up = type.parent; up != nullptr; up = up->parent) line += ", " + OobNodeName(up).Std();
    line += ')';
    return String(line);
}

const Unit* AirUnitListBox::UnitOfItem(int line) const
{
    // The line's item data holds the unit's 1-based number, because the list leaves units out and
    // the line number says nothing about the place. Zero or a negative value means no unit.
    const int n = static_cast<int>(GetItemData(line));
    return n > 0 ? game->AirUnitNumbered(n) : nullptr;
}

bool AirUnitListBox::IsItemMarked(int line) const
{
    const Unit* air = UnitOfItem(line);
    // Aircraft of class ClassRA are left unmarked whatever the target; the others are marked when
    // CheckAirTarget refuses the hex.
    if (air == nullptr || air->type == nullptr || air->type->unitClass == ClassRA) return false;
    return !game->CheckAirTarget(*air, tx, ty);
}

BEGIN_MESSAGE_MAP(AirMissionDialog, Dialog)
    ON_WM_DESTROY(OnAirDestroy)
    ON_LBN_DBLCLK(AirMissionDialog::kList, OnListDoubleClick)
END_MESSAGE_MAP()

AirMissionDialog::AirMissionDialog(const char* templateName, Window* parent, GameState* game, int tx, int ty)
    : Dialog(templateName, parent), game(game), list(game, tx, ty)
{
}

bool AirMissionDialog::OnInitDialog()
{
    SubclassDlgItem(kList, &list);
    int n = 0;
    for (const UnitNode* node = game->airUnits.Head(); node != nullptr; node = node->next) {
        // Counts before the filters, so that skipped units keep their numbers. If the second of
        // three units is not ready, the list has two lines and they carry 1 and 3.
        ++n;
        const Unit& air = node->value;
        if (air.type == nullptr || SideOfNation(air.type->nation) != game->turnState.sideToMove) continue;
        if (!game->IsAirUnitReady(air)) continue;
        const int line = list.AddString(AirUnitLine(*game, air).Text());
        list.SetItemData(line, static_cast<std::uintptr_t>(n));
    }
    CentreOverOwner();
    return true;
}

LRESULT AirMissionDialog::OnAirDestroy()
{
    const int line = list.GetCurSel();
    // Without a selection the starting 0 stays, meaning no aircraft. Otherwise the stored number
    // is returned, not the line.
    if (line >= 0) chosen = static_cast<int>(list.GetItemData(line));
    return Default();
}
