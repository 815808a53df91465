#pragma once
// The order-of-battle tree: organisations at twelve levels holding child
// organisations and unit types. Units on the map point at their OobUnit;
// scheduled events and the computer opponent name organisations by id.

#include <cstdint>
#include <unordered_map>
#include <iosfwd>

#include "model/Lists.h"
#include "model/NodeList.h"
#include "model/String.h"

// Levels, largest echelon first; KG, CC and TF are ad hoc groups that may hold
// entries of any level.
enum OobLevel : std::int32_t {
    LevelAG = 0, LevelA, LevelK, LevelD, LevelG, LevelR, LevelB, LevelC, LevelP, LevelKG, LevelCC, LevelTF,
};
constexpr int OobLevelCount = 12;

enum UnitClass : std::int32_t {
    ClassHQ = 0, ClassINF, ClassARM, ClassART, ClassHART, ClassROC, ClassAT, ClassENG, ClassREC, ClassAA,
    ClassHAA, ClassHVY, ClassMOR, ClassMG, ClassPAR, ClassCOM, ClassFI, ClassBO, ClassHBO, ClassRA,
    ClassDES, ClassBAT, ClassSUP, ClassGM,
};
constexpr int UnitClassCount = 24;

enum Mobility : std::int32_t {
    MobilityFT = 0, MobilitySKI, MobilityBI, MobilityMNT, MobilityMC, MobilityMOT, MobilityAC, MobilityPM,
    MobilityHT, MobilityTRK, MobilityRL, MobilityAIR, MobilityNAV, MobilityHEL,
};
constexpr int MobilityCount = 14;

// Kinds of strength points (TargetCategory).
enum TargetKind : std::int32_t {
    TargetMen = 0, TargetGuns, TargetVehicles, TargetPlanes, TargetTurrets, TargetShips,
};
constexpr int TargetKindCount = 6;

// Unit type flags.
constexpr std::uint32_t OobFlagIndirectFire = 1u << 0;
constexpr std::uint32_t OobFlagMineClear = 1u << 1;
constexpr std::uint32_t OobFlagAmphibious = 1u << 2;
constexpr std::uint32_t OobFlagBit3 = 1u << 3;  // weighs 4 in the point value only
constexpr std::uint32_t OobFlagBridgeEngineer = 1u << 4;
constexpr std::uint32_t OobFlagSingleUse = 1u << 5;
constexpr std::uint32_t OobFlagJet = 1u << 6;
constexpr std::uint32_t OobFlagChemical = 1u << 7;
constexpr std::uint32_t OobFlagNightFlying = 1u << 8;
constexpr std::uint32_t OobFlagDeception = 1u << 9;
constexpr std::uint32_t OobFlagThermalSight = 1u << 10;

class OobNode;
class OobOrganization;
class OobUnit;

// Owned entries in file order.
using OobNodeList = NodeList<OobNode*>;

class OobNode {
public:
    OobNode(std::int32_t nation, std::int32_t level, OobOrganization* parent);
    virtual ~OobNode() = default;

    virtual bool ReadOobEntry(std::istream& stream) = 0;
    virtual bool WriteOobEntry(std::ostream& stream, int depth) const = 0;
    virtual bool IsFormation() const { return false; }
    virtual bool IsUnit() const { return false; }
    // counts: strength points by TargetCategory; unitCount: units tallied.
    virtual void TallyStrength(std::int32_t counts[TargetKindCount], std::int32_t& unitCount) const;
    // This entry, or the first descendant in tree order, with the id.
    virtual OobNode* FindById(std::int32_t wanted);
    // Appends (as pointers) every entry whose name holds the text, in tree order.
    virtual void FindByText(const char* text, IntList& list);
    virtual void SetNation(std::int32_t n) { nation = n; }
    virtual bool HasHqUnit() const { return false; }
    virtual std::int32_t MaxId() const { return id; }

    OobUnit* AsUnit();
    const OobUnit* AsUnit() const;
    OobOrganization* AsOrganization();
    const OobOrganization* AsOrganization() const;

    std::int32_t id = -1;
    std::int32_t nation;
    std::int32_t level;
    String name;
    OobOrganization* parent;  // not owned; none at the top

protected:
    // Only unit types copy (a copy keeps the parent link); organisations own their children.
    OobNode(const OobNode&) = default;
    OobNode& operator=(const OobNode&) = default;
};

class OobOrganization : public OobNode {
public:
    OobOrganization(std::int32_t nation, std::int32_t level, OobOrganization* parent);
    ~OobOrganization() override;
    OobOrganization(const OobOrganization&) = delete;
    OobOrganization& operator=(const OobOrganization&) = delete;

    bool ReadOobEntry(std::istream& stream) override;
    bool WriteOobEntry(std::ostream& stream, int depth) const override;
    bool IsFormation() const override;
    void TallyStrength(std::int32_t counts[TargetKindCount], std::int32_t& unitCount) const override;
    OobNode* FindById(std::int32_t wanted) override;
    void FindByText(const char* text, IntList& list) override;
    void SetNation(std::int32_t n) override;
    bool HasHqUnit() const override;
    std::int32_t MaxId() const override;

    // Takes ownership of the child and makes this its parent.
    OobNode* AppendChild(OobNode* child);

    OobNodeList children;
};

class OobUnit : public OobNode {
public:
    OobUnit(std::int32_t nation, std::int32_t level, OobOrganization* parent);

    bool ReadOobEntry(std::istream& stream) override;
    bool WriteOobEntry(std::ostream& stream, int depth) const override;
    bool IsUnit() const override { return true; }
    void TallyStrength(std::int32_t counts[TargetKindCount], std::int32_t& unitCount) const override;

    bool HasFlag(std::uint32_t flag) const { return (flags & flag) != 0; }

    bool IsHqClass() const { return unitClass == ClassHQ; }
    bool IsAircraftClass() const { return unitClass >= ClassFI && unitClass <= ClassRA; }
    bool IsHeavyAircraftClass() const { return unitClass == ClassHBO || unitClass == ClassRA; }
    bool IsArmourClass() const;
    bool IsFootMobility() const { return mobility >= MobilityFT && mobility <= MobilityBI; }
    bool IsNotTrackedMobility() const { return mobility < MobilityPM || mobility > MobilityTRK; }
    bool IsHardMobility() const;
    bool IsMotorisedMobility() const;
    bool IsInfantryType() const;
    bool IsSoftTargetType() const;
    bool IsMechanisedWithMen() const;
    bool IsBridgingTruck() const;
    bool CanCarrySupply() const;
    bool CanCombineWith(const OobUnit& other) const;
    bool IsTowedGun() const;
    bool IsLineInfantry() const;
    bool HasAttackValue() const { return hardAttack != 0 || softAttack != 0 || aaAttack != 0; }

    std::int32_t MaxFireRange() const { return hardRange > softRange ? hardRange : softRange; }
    // 0 men, 1 guns, 2 vehicles, 3 planes, 4 turrets, 5 ships; -1 for an unknown class.
    std::int32_t TargetCategory() const;
    std::int32_t UnitPointValue() const;

    std::int32_t unitClass = -1;
    std::int32_t mobility = -1;
    String typeText;
    std::int32_t strength = 0;
    std::int32_t morale = 3;
    std::int32_t hardAttack = 0;
    std::int32_t hardRange = 1;
    std::int32_t hardMinRange = 0;
    std::int32_t softAttack = 0;
    std::int32_t softRange = 1;
    std::int32_t softMinRange = 0;
    std::int32_t aaAttack = 0;
    std::int32_t aaRange = 1;
    std::int32_t aaMinRange = 0;
    std::int32_t defence = 0;
    std::int32_t assault = 0;
    std::int32_t speed = 0;
    std::uint32_t flags = 0;
};

// The root of the tree.
class OrderOfBattle {
public:
    OrderOfBattle() = default;
    ~OrderOfBattle() { ClearOrderOfBattle(); }
    OrderOfBattle(const OrderOfBattle&) = delete;
    OrderOfBattle& operator=(const OrderOfBattle&) = delete;

    void ClearOrderOfBattle();
    OobNode* FindOobById(std::int32_t id) const;
    // Empties the list, then collects every entry whose name holds the text.
    void FindOobByText(const char* text, IntList& list) const;
    std::int32_t MaxOobId() const;

    // The file form (OobFile.cpp).
    bool ReadOrderOfBattle(std::istream& stream);
    bool WriteOrderOfBattle(std::ostream& stream) const;

    // Takes ownership of a top-level entry.
    OobNode* AppendEntry(OobNode* entry);

    // For a long read that looks up many ids and adds or removes no entry: ids
    // that occur once are then answered from a table (a file of many entries
    // and many records would otherwise take quadratic time); an id that occurs
    // more than once still gives the first in tree order.
    void IndexOobIds();
    void DropOobIdIndex();

    std::int32_t version = 1;
    std::int32_t extra = 0;
    OobNodeList entries;

private:
    void IndexOobNode(OobNode* node);

    std::unordered_map<std::int32_t, OobNode*> idIndex;  // null: the id occurs more than once
    bool idIndexed = false;
};

String OobNodeName(const OobNode* node);
bool IsWithin(const OobOrganization* organization, const OobNode* node);
bool IsUnderCommandOf(const OobOrganization* organization, const OobNode* node);
// The organisation of the list that holds the node and lies innermost; null when none does.
const OobOrganization* InnermostListedOrganization(const IntList& organizations, const OobNode* node);
// The first formation with an HQ unit above the node, or none.
OobOrganization* ParentFormation(const OobNode* node);
// Its name, or "Independent Unit".
String FormationName(const OobNode* node);
bool IsCompanyLevel(const OobNode* node);
