/*
 * Answers questions about a tree of organisations and unit types that is owned from the top down,
 * while parent links lead back up without owning. Downward questions (strength totals, lookup by
 * id or text, highest id) recurse through virtual calls: an organisation passes the call to its
 * children and a unit answers for itself. Upward questions (containment, command, parent
 * formation) follow parent links until they run out. Unit predicates work on class, mobility and
 * flags, and TargetCategory is the shared rule behind the tallies and several of them. The id
 * table holds plain node pointers, so it must be dropped before entries change.
 */
#include "model/Oob.h"

#include <algorithm>
#include <cstring>
#include <limits>

// ---- OobNode

OobNode::OobNode(std::int32_t nation_, std::int32_t level_, OobOrganization* parent_)
    : nation(nation_), level(level_), parent(parent_)
{
}

void OobNode::TallyStrength(std::int32_t[TargetKindCount], std::int32_t&) const {}

OobNode* OobNode::FindById(std::int32_t wanted) { return id == wanted ? this : nullptr; }

void OobNode::FindByText(const char* text, IntList& list)
{
    // strstr needs a non-null text, hence the first test; an empty text matches every name. The
    // list holds bare addresses, which are valid only while the nodes live.
    if (text && std::strstr(name.Text(), text)) list.ListAppend(reinterpret_cast<std::intptr_t>(this));
}

OobUnit* OobNode::AsUnit() { return IsUnit() ? static_cast<OobUnit*>(this) : nullptr; }
const OobUnit* OobNode::AsUnit() const { return IsUnit() ? static_cast<const OobUnit*>(this) : nullptr; }
// Whatever is not a unit is cast to an organisation, so a third kind of node would be miscast
// here.
OobOrganization* OobNode::AsOrganization() { return IsUnit() ? nullptr : static_cast<OobOrganization*>(this); }
const OobOrganization* OobNode::AsOrganization() const
{
    return IsUnit() ? nullptr : static_cast<const OobOrganization*>(this);
}

// ---- OobOrganization

OobOrganization::OobOrganization(std::int32_t nation_, std::int32_t level_, OobOrganization* parent_)
    : OobNode(nation_, level_, parent_)
{
}

OobOrganization::~OobOrganization()
{
    for (OobNode* child : children) delete child;
    children.Clear();
}

bool OobOrganization::IsFormation() const
{
    // Levels are compared as numbers, smaller being larger. An R directly under a K is a formation
    // (2 < 3), but under a D it is not (3 < 3 fails), nor is it under a KG (9).
    if (level == LevelKG || level == LevelCC || level == LevelTF) return true;
    return !parent || parent->level < LevelD;
}

void OobOrganization::TallyStrength(std::int32_t counts[TargetKindCount], std::int32_t& unitCount) const
{
    for (const OobNode* child : children) child->TallyStrength(counts, unitCount);
}

OobNode* OobOrganization::FindById(std::int32_t wanted)
{
    if (id == wanted) return this;
    for (OobNode* child : children)
        if (OobNode* hit = child->FindById(wanted)) return hit;
    return nullptr;
}

void OobOrganization::FindByText(const char* text, IntList& list)
{
    OobNode::FindByText(text, list);
    for (OobNode* child : children) child->FindByText(text, list);
}

void OobOrganization::SetNation(std::int32_t n)
{
    nation = n;
    for (OobNode* child : children) child->SetNation(n);
}

bool OobOrganization::HasHqUnit() const
{
    // Looks at direct children only: an HQ unit inside a child organisation belongs to that child.
    for (const OobNode* child : children) {
        const OobUnit* unit = child->AsUnit();
        if (unit && unit->IsHqClass()) return true;
    }
    return false;
}

std::int32_t OobOrganization::MaxId() const
{
    std::int32_t result = id;
    for (const OobNode* child : children) result = std::max(result, child->MaxId());
    return result;
}

OobNode* OobOrganization::AppendChild(OobNode* child)
{
    // The child must not be null or still sit in another owner's list, since both owners would
    // delete it.
    child->parent = this;
    children.Append(child);
    return child;
}

// ---- OobUnit

OobUnit::OobUnit(std::int32_t nation_, std::int32_t level_, OobOrganization* parent_)
    : OobNode(nation_, level_, parent_)
{
}

void OobUnit::TallyStrength(std::int32_t counts[TargetKindCount], std::int32_t& unitCount) const
{
    // Adds to the caller's totals without resetting them, so they must start at zero. A ClassINF
    // type of strength 12 adds 12 to counts[0] and 1 to unitCount; a ClassBAT type of the same
    // strength adds just 1 to counts[4].
    std::int32_t category = TargetCategory();
    if (category < 0) return;  // an unknown class has no kind of strength points
    if (category == TargetTurrets) {
        counts[TargetTurrets] += 1;  // one per turret unit, not counted as a unit
        return;
    }
    counts[category] += strength;
    unitCount += 1;
}

bool OobUnit::IsArmourClass() const
{
    return unitClass == ClassARM || unitClass == ClassAT || unitClass == ClassHAA || unitClass == ClassGM;
}

bool OobUnit::IsHardMobility() const
{
    // The range test depends on the enum order: PM, HT and TRK are 7 to 9. MobilityAC, at 6, is
    // motorised but not hard.
    return (mobility >= MobilityPM && mobility <= MobilityTRK) || mobility == MobilityNAV;
}

bool OobUnit::IsMotorisedMobility() const
{
    return (mobility >= MobilityMOT && mobility <= MobilityTRK) || mobility == MobilityHEL;
}

bool OobUnit::IsInfantryType() const
{
    if (unitClass == ClassINF || unitClass == ClassPAR || unitClass == ClassCOM) return true;
    return (unitClass == ClassENG || unitClass == ClassREC) && TargetCategory() == TargetMen;
}

bool OobUnit::IsSoftTargetType() const
{
    // Foot mobility decides before the category is asked, so a ClassART type on foot passes, while
    // one with MobilityMNT fails because it counts as guns.
    if (mobility == MobilityFT) return true;
    return (mobility == MobilitySKI || mobility == MobilityBI || mobility == MobilityMNT) &&
           TargetCategory() == TargetMen;
}

bool OobUnit::IsMechanisedWithMen() const
{
    return TargetCategory() == TargetMen && mobility != MobilityFT && unitClass != ClassHQ;
}

bool OobUnit::IsBridgingTruck() const
{
    // Tests the fields directly because TargetCategory calls this for ClassENG; asking for the
    // category here would recurse without end.
    return unitClass == ClassENG && mobility == MobilityTRK && HasFlag(OobFlagBridgeEngineer);
}

bool OobUnit::CanCarrySupply() const
{
    if (unitClass == ClassHQ || unitClass == ClassSUP) return false;
    switch (mobility) {
    case MobilityFT:
    case MobilitySKI:
    case MobilityBI:
    case MobilityMNT:
    case MobilityRL:
    case MobilityNAV:
        return false;
    default:
        return true;
    }
}

bool OobUnit::CanCombineWith(const OobUnit& other) const
{
    // Parents are compared as pointers, so two top-level types, both without a parent, agree on
    // that point.
    return IsCompanyLevel(this) && other.parent == parent && other.typeText.StringsEqual(typeText) &&
           other.morale == morale;
}

bool OobUnit::IsTowedGun() const
{
    bool gun = unitClass == ClassART || unitClass == ClassHART || unitClass == ClassAT || unitClass == ClassHAA;
    return gun && !IsHardMobility();
}

bool OobUnit::IsLineInfantry() const
{
    if (unitClass == ClassINF || unitClass == ClassARM || unitClass == ClassPAR || unitClass == ClassCOM) return true;
    return (unitClass == ClassART || unitClass == ClassHVY) && IsHardMobility() && !HasFlag(OobFlagIndirectFire);
}

std::int32_t OobUnit::TargetCategory() const
{
    if (unitClass < 0 || unitClass >= UnitClassCount) return -1;
    // Must come before the switch: a ClassART type with MobilityNAV is a ship. ClassDES and
    // ClassBAT are exempt and stay turrets.
    if (mobility == MobilityNAV && unitClass != ClassDES && unitClass != ClassBAT) return TargetShips;
    bool h = IsHardMobility() || mobility == MobilityHEL;
    switch (unitClass) {
    case ClassHQ:
    case ClassINF:
    case ClassMG:
    case ClassPAR:
    case ClassCOM:
        return TargetMen;
    case ClassARM:
    case ClassSUP:
        return TargetVehicles;
    case ClassART:
    case ClassHART:
    case ClassROC:
    case ClassAT:
    case ClassHAA:
    case ClassMOR:
    case ClassGM:
        return h ? TargetVehicles : TargetGuns;
    case ClassENG:
        return IsBridgingTruck() ? TargetVehicles : TargetMen;
    case ClassREC:
    case ClassHVY:
        return h ? TargetVehicles : TargetMen;
    case ClassAA:
        // Uses the wider motorised range, so ClassAA with MobilityMOT counts as vehicles where
        // ClassART with it counts as guns.
        return IsMotorisedMobility() ? TargetVehicles : TargetGuns;
    case ClassFI:
    case ClassBO:
    case ClassHBO:
    case ClassRA:
        return TargetPlanes;
    case ClassDES:
    case ClassBAT:
        return TargetTurrets;
    default:
        return -1;
    }
}

// Worked example: speed 25, all ranges 1, assault 4, defence 6, soft attack 8, hard attack 5 and
// no aaAttack sum to 5+0+0+4+6+1+0+8+5 = 29; 29 / 6 gives 4, and morale 4 makes 8. The bonuses
// come after the division and so count in full.
std::int32_t OobUnit::UnitPointValue() const
{
    // Wide arithmetic: the values come from files; each division truncates toward zero.
    std::int64_t base = (std::int64_t{speed} / 5 + std::int64_t{softRange} / 2 + std::int64_t{hardRange} / 2 +
                         std::int64_t{assault} + defence + aaRange + aaAttack + softAttack +
                         std::int64_t{hardAttack}) /
                            6 +
                        morale;
    if (HasFlag(OobFlagIndirectFire)) base += 2;
    if (HasFlag(OobFlagMineClear)) base += 2;
    if (HasFlag(OobFlagAmphibious)) base += 2;
    if (HasFlag(OobFlagBit3)) base += 4;
    if (HasFlag(OobFlagBridgeEngineer)) base += 6;
    if (mobility == MobilityHEL) base += 10;
    if (HasFlag(OobFlagThermalSight)) base += 10;
    if (unitClass == ClassHQ) base += 10;
    // Divides after the bonuses, so 27 becomes 2 and 8 becomes 0, which the next step lifts to 1.
    // The result is therefore never zero.
    if (mobility == MobilityNAV && HasFlag(OobFlagSingleUse)) base /= 10;
    if (base == 0) base = 1;
    base = std::clamp<std::int64_t>(base, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(base);
}

// ---- OrderOfBattle

void OrderOfBattle::ClearOrderOfBattle()
{
    // The table goes first because its pointers would dangle once the entries are deleted.
    DropOobIdIndex();
    version = 1;
    extra = 0;
    for (OobNode* entry : entries) delete entry;
    entries.Clear();
}

void OrderOfBattle::IndexOobIds()
{
    DropOobIdIndex();
    for (OobNode* entry : entries) IndexOobNode(entry);
    idIndexed = true;
}

void OrderOfBattle::IndexOobNode(OobNode* node)
{
    // emplace leaves an existing key alone, so a second node with the same id turns the slot to
    // null, and later ones keep it null.
    auto [at, added] = idIndex.emplace(node->id, node);
    if (!added) at->second = nullptr;
    if (OobOrganization* organization = node->AsOrganization())
        for (OobNode* child : organization->children) IndexOobNode(child);
}

void OrderOfBattle::DropOobIdIndex()
{
    idIndex.clear();
    idIndexed = false;
}

OobNode* OrderOfBattle::FindOobById(std::int32_t id) const
{
    if (idIndexed) {
        const auto at = idIndex.find(id);
        // Every node was indexed, so a missing id is final. A null slot falls through to the tree
        // walk, which finds the first holder in tree order.
        if (at == idIndex.end()) return nullptr;
        if (at->second) return at->second;
    }
    for (OobNode* entry : entries)
        if (OobNode* hit = entry->FindById(id)) return hit;
    return nullptr;
}

void OrderOfBattle::FindOobByText(const char* text, IntList& list) const
{
    list.FreeIdList();
    for (OobNode* entry : entries) entry->FindByText(text, list);
}

std::int32_t OrderOfBattle::MaxOobId() const
{
    std::int32_t result = -1;
    for (const OobNode* entry : entries) result = std::max(result, entry->MaxId());
    return result;
}

OobNode* OrderOfBattle::AppendEntry(OobNode* entry)
{
    entry->parent = nullptr;
    entries.Append(entry);
    return entry;
}

// ---- Tree queries

String OobNodeName(const OobNode* node) { return node ? String(node->name) : String(); }

bool IsWithin(const OobOrganization* organization, const OobNode* node)
{
    // Starts at the node itself, so an organisation lies within itself. A null organisation or
    // node gives false.
    for (const OobNode* p = node; p; p = p->parent)
        if (p == organization) return true;
    return false;
}

const OobOrganization* InnermostListedOrganization(const IntList& organizations, const OobNode* node)
{
    const OobOrganization* taken = nullptr;
    for (std::intptr_t value : organizations) {
        const OobNode* entry = reinterpret_cast<const OobNode*>(value);
        const OobOrganization* organization = entry ? entry->AsOrganization() : nullptr;
        if (!organization || !IsWithin(organization, node)) continue;
        // The listed organisations that hold the node all lie on its one parent chain, so list
        // order does not matter. For D, B, R around a node in B: D is taken, B replaces it, and R
        // is passed over because it is not within B.
        if (!taken || IsWithin(taken, organization)) taken = organization;
    }
    return taken;
}

bool IsUnderCommandOf(const OobOrganization* organization, const OobNode* node)
{
    for (const OobNode* p = node; p; p = p->parent) {
        // The match is tested before the HQ check, so the organisation's own HQ does not block it.
        // If an R between node and D has an HQ unit, the node is under the R but not under the D.
        if (p == organization) return true;
        if (p->HasHqUnit()) return false;
    }
    return false;
}

OobOrganization* ParentFormation(const OobNode* node)
{
    if (!node) return nullptr;
    // Starts above the node, so a formation is not its own parent; formations without an HQ unit
    // are passed over.
    for (OobOrganization* p = node->parent; p; p = p->parent)
        if (p->IsFormation() && p->HasHqUnit()) return p;
    return nullptr;
}

String FormationName(const OobNode* node)
{
    const OobOrganization* formation = ParentFormation(node);
    return formation ? String(formation->name) : String("Independent Unit");
}

bool IsCompanyLevel(const OobNode* node) { return node && (node->level == LevelC || node->level == LevelP); }
