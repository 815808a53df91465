#pragma once
// The scheduled-event records of a scenario: arrivals, releases, withdrawals,
// air availability, corps attachments, supply variations, computer-opponent
// orders and strategy decisions, with their one-line (strategies: several-line)
// text forms and their list families. Records that name an order-of-battle
// entry hold a pointer they do not own; the text holds the entry's id.

#include <cstdint>
#include <iosfwd>

#include "model/DateTime.h"
#include "model/HexGeometry.h"
#include "model/Lists.h"
#include "model/NodeList.h"
#include "model/Oob.h"
#include "model/String.h"
#include "model/Unit.h"

// Carrier flags of a UnitGroup.
enum : std::uint32_t {
    CarrierParatroop = 0x1,
    CarrierGlider = 0x2,
    CarrierAmphibious = 0x4,
    CarrierHelicopter = 0x8,
};

// Units that arrive together.
struct UnitGroup {
    UnitList units;
    std::int32_t protection = 0;  // radius cleared of enemy units on placement
    std::int32_t scatter = 0;     // random drift steps of each arriving unit
    std::uint32_t flags = 0;      // carrier flags
    std::int32_t column = -1;     // -1, -1: no fixed location
    std::int32_t row = -1;
    // Given when the group arrives; kept for its life, never reused.
    std::uint64_t serial = 0;

    bool ReadUnitGroup(std::istream& stream, const OrderOfBattle& oob);
    bool WriteUnitGroup(std::ostream& stream) const;
};
// Side of the first unit's nation; -1 for a group without units.
std::int32_t UnitGroupSide(const UnitGroup& group);

struct Reinforcement {
    UnitGroup group;
    DateTime date;
    std::int32_t probability = 0;  // per cent

    bool ReadReinforcement(std::istream& stream, const OrderOfBattle& oob);
    bool WriteReinforcement(std::ostream& stream) const;
};

struct Release {
    DateTime date;
    std::int32_t probability = 100;
    OobNode* organization = nullptr;
    bool triggered = false;  // also fires when the enemy spots a fixed unit of it

    // The file keeps the triggered flag in the sign of the probability.
    bool ReadRelease(std::istream& stream, const OrderOfBattle& oob);
    bool WriteRelease(std::ostream& stream) const;  // ends its line
};

struct Withdrawal {
    DateTime date;
    std::int32_t probability = 100;
    OobNode* organization = nullptr;

    bool ReadWithdrawal(std::istream& stream, const OrderOfBattle& oob);
    bool WriteWithdrawal(std::ostream& stream) const;
};

struct AirAvailabilityChange {
    IntList units;  // OobUnit pointers, not owned
    DateTime date;
    bool available = true;

    bool ReadAirAvailabilityChange(std::istream& stream, const OrderOfBattle& oob);
    bool WriteAirAvailabilityChange(std::ostream& stream) const;
    OobUnit* UnitAt(const IntList::Node* node) const { return reinterpret_cast<OobUnit*>(node->value); }
};
std::int32_t AirAvailabilitySide(const AirAvailabilityChange& change);

struct CorpsAttachment {
    OobNode* organization = nullptr;
    OobNode* oldParent = nullptr;
    OobNode* newParent = nullptr;

    // An id naming nothing gives a null pointer; the scenario reader decides.
    bool ReadCorpsAttachment(std::istream& stream, const OrderOfBattle& oob);
    bool WriteCorpsAttachment(std::ostream& stream) const;
};

struct SupplyVariation {
    DateTime date;
    std::int32_t probability = 0;
    bool oneTime = false;
    std::int32_t side = -1;
    std::int32_t change = 0;  // percentage points

    // Files before version 3 hold no date.
    bool ReadSupplyVariation(std::istream& stream, std::int32_t fileVersion);
    bool WriteSupplyVariation(std::ostream& stream) const;
};

struct PresetAiOrder {
    OobNode* formation = nullptr;
    std::int32_t column = -1;  // -1, -1: a hold order
    std::int32_t row = -1;

    bool ReadPresetAiOrder(std::istream& stream, const OrderOfBattle& oob);
    bool WritePresetAiOrder(std::ostream& stream) const;
    bool IsHoldOrder() const { return column == -1 && row == -1; }
};

enum AiBridgeCommand : std::int32_t {
    AiBridgeBuild = 0,
    AiBridgeUnbuild = 1,
    AiBridgeDamage = 2,
};

struct AiBridgeOrder {
    std::int32_t side = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
    Direction hexside{Direction::Up};
    std::int32_t command = AiBridgeBuild;
    std::int32_t turn = 1;  // carried out from this turn on

    bool ReadAiBridgeOrder(std::istream& stream);
    bool WriteAiBridgeOrder(std::ostream& stream) const;
};

using ReinforcementList = NodeList<Reinforcement>;
using ArrivedGroupList = NodeList<UnitGroup>;
using ReleaseList = NodeList<Release>;
using WithdrawalList = NodeList<Withdrawal>;
using AirChangeList = NodeList<AirAvailabilityChange>;
using CorpsAttachmentList = NodeList<CorpsAttachment>;
using SupplyVariationList = NodeList<SupplyVariation>;
using PresetAiOrderList = NodeList<PresetAiOrder>;
using AiBridgeOrderList = NodeList<AiBridgeOrder>;

// One choice of a strategy decision.
struct Operation {
    ReinforcementList reinforcements;
    String name;

    bool ReadOperation(std::istream& stream, const OrderOfBattle& oob);
    bool WriteOperation(std::ostream& stream) const;
};
using OperationList = NodeList<Operation>;

// A strategy decision point: at its date its side picks one operation.
struct Strategy {
    String name;
    std::int32_t side = -1;
    DateTime date;
    OperationList operations;

    bool ReadStrategy(std::istream& stream, const OrderOfBattle& oob);
    bool WriteStrategy(std::ostream& stream) const;
};
using StrategyList = NodeList<Strategy>;

// The list family: every append copies the record (and the lists it owns) into
// a new node at the tail and returns the node; every free empties the list.
ReinforcementList::Node* AppendReinforcement(ReinforcementList& list, const Reinforcement& record);
void AppendReinforcementList(ReinforcementList& list, const ReinforcementList& other);
void FreeReinforcementList(ReinforcementList& list);
ArrivedGroupList::Node* AppendArrivedGroup(ArrivedGroupList& list, const UnitGroup& group);
void FreeArrivedGroupList(ArrivedGroupList& list);
ReleaseList::Node* AppendRelease(ReleaseList& list, const Release& record);
void FreeReleaseList(ReleaseList& list);
WithdrawalList::Node* AppendSixWordNode(WithdrawalList& list, const Withdrawal& record);
AiBridgeOrderList::Node* AppendSixWordNode(AiBridgeOrderList& list, const AiBridgeOrder& record);
void FreeSixWordList(WithdrawalList& list);
void FreeSixWordList(AiBridgeOrderList& list);
AirChangeList::Node* AppendAirAvailabilityChange(AirChangeList& list, const AirAvailabilityChange& record);
void FreeAirChangeList(AirChangeList& list);
CorpsAttachmentList::Node* AppendTripleNode(CorpsAttachmentList& list, const CorpsAttachment& record);
PresetAiOrderList::Node* AppendTripleNode(PresetAiOrderList& list, const PresetAiOrder& record);
void FreeHexValueList(CorpsAttachmentList& list);
void FreeHexValueList(PresetAiOrderList& list);
SupplyVariationList::Node* AppendSupplyVariation(SupplyVariationList& list, const SupplyVariation& record);
void FreeSupplyVariationList(SupplyVariationList& list);
OperationList::Node* AppendOperation(OperationList& list, const Operation& record);
StrategyList::Node* AppendStrategy(StrategyList& list, const Strategy& record);
void FreeStrategyList(StrategyList& list);

// The record a node holds (the record is the first part of its node).
template <typename T>
T& ListNodeValue(ListNode<T>* node)
{
    return node->value;
}
