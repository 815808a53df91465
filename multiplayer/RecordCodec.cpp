/*
 * Turns changes of a battle into text records, one letter followed by fields, and reads those
 * fields back. Writers stream numbers parted by blanks and leave units and hex states to the
 * model's own write methods. Decoders parse a copy of the text, check it against the battle and
 * fill a result that may be half filled when they answer false, so it must not be used then. Text
 * results are views into the caller's record, which must stay alive while they are used. Only the
 * corps attachments are also applied here, in a step after decoding that relies on the battle not
 * having changed in between.
 */
#include "multiplayer/RecordCodec.h"

#include <map>
#include <sstream>

#include "model/Oob.h"
#include "model/Sides.h"

namespace {

// Records arrive from replay files, move logs and peers: every field is read
// with its own check, and a field that does not read fails the record.

void PutHex(std::ostream& out, Pair hex) { out << hex.x << ' ' << hex.y; }

// Moving the stream lets str() hand over its buffer instead of copying it; the stream isn't used
// afterwards.
std::string Finish(std::ostringstream& out) { return std::move(out).str(); }

std::ostringstream Begin(char letter)
{
    std::ostringstream out;
    out << letter;
    return out;
}

// Joins the parts unchanged, so blanks and newlines in the text survive. Callers may pass a
// temporary string as head, since it lives until the call returns.
std::string LetterAndText(char letter, std::string_view head, std::string_view text)
{
    std::string out;
    out.reserve(1 + head.size() + text.size());
    out.push_back(letter);
    out.append(head);
    out.append(text);
    return out;
}

bool ReadHex(std::istream& in, Pair& hex) { return bool(in >> hex.x >> hex.y); }

bool OnMap(const GameBase& battle, Pair hex) { return battle.map.IsOnMap(hex.x, hex.y); }

// The text after the stream's position and the one blank that separates it.
bool RestAfterBlank(std::istringstream& in, std::string_view fields, std::string_view& rest)
{
    // tellg answers -1 when the number before it ran to the end of the text, which the next line
    // turns into a failure.
    const std::streamoff at = in.tellg();
    // Exactly one blank is consumed, so further blanks belong to the text. For "12 7 abc" the two
    // numbers end at offset 4, where the blank stands, and the rest is "abc".
    if (at < 0 || static_cast<std::size_t>(at) >= fields.size() || fields[at] != ' ') return false;
    // The view is cut from fields and not from the stream's copy, which ends with the decoder.
    rest = fields.substr(static_cast<std::size_t>(at) + 1);
    return true;
}

// The stream holds a full copy from offset 0, so its positions are also offsets into fields, as
// RestAfterBlank needs.
std::istringstream Fields(std::string_view fields) { return std::istringstream(std::string(fields)); }

bool IsSide(std::int32_t side) { return side == 0 || side == 1; }

// Null for an unknown id and also for a node that isn't an organisation, so callers need one test
// for both.
OobOrganization* OrganizationById(const GameBase& battle, std::int32_t id)
{
    OobNode* node = battle.oob.FindOobById(id);
    return node ? node->AsOrganization() : nullptr;
}

bool IsOrganizationOfSide(const OobNode* node, int side)
{
    return node && node->AsOrganization() && SideOfNation(node->nation) == side;
}

// Parents as they stand while a 'K' record is checked, before anything changes.
class ParentView {
public:
    // A parent recorded by Move hides the one in the tree, which lets a whole series of moves be
    // tested while the battle stays as it is.
    const OobNode* ParentOf(const OobNode* node) const
    {
        auto it = moved.find(node);
        return it != moved.end() ? it->second : node->parent;
    }
    void Move(const OobNode* node, const OobNode* to) { moved[node] = to; }
    // Whether `node` lies in the branch under `top` (top itself included).
    bool InBranch(const OobNode* node, const OobNode* top) const
    {
        // A tree walk up ends at the root; the bound only guards a damaged tree.
        for (std::size_t steps = 0; node && steps < 1000000; ++steps, node = ParentOf(node))
            if (node == top) return true;
        // Null means the root was passed without meeting top. A walk cut off by the bound counts
        // as inside, so the move that asked is refused.
        return node != nullptr;
    }

private:
    std::map<const OobNode*, const OobNode*> moved;
};

}  // namespace

// ---- Writers ----

std::string HexRecordText(char letter, Pair hex)
{
    std::ostringstream out = Begin(letter);
    PutHex(out, hex);
    return Finish(out);
}

std::string HexStateRecordText(char letter, const GameBase& battle, Pair hex)
{
    std::ostringstream out = Begin(letter);
    PutHex(out, hex);
    out << ' ';
    battle.WriteHexState(out, hex);
    return Finish(out);
}

std::string StackMoveRecordText(const GameBase& battle, Pair from, Pair to)
{
    std::ostringstream out = Begin('x');
    PutHex(out, from);
    out << ' ';
    battle.WriteHexState(out, from);
    // The newline divides the two halves for DecodeStackMoveFields, which splits at the first one.
    out << '\n';
    PutHex(out, to);
    out << ' ';
    battle.WriteHexState(out, to);
    return Finish(out);
}

std::string IndexRecordText(char letter, std::int32_t index)
{
    std::ostringstream out = Begin(letter);
    out << index;
    return Finish(out);
}

std::string EliminatedUnitRecordText(const Unit& unit)
{
    std::ostringstream out = Begin('G');
    unit.WriteUnit(out);
    return Finish(out);
}

std::string AirMissionRecordText(Pair hex, std::int32_t airUnitIndex, const Unit& unit)
{
    std::ostringstream out = Begin('B');
    PutHex(out, hex);
    out << ' ' << airUnitIndex << ' ';
    unit.WriteUnit(out);
    return Finish(out);
}

std::string AirUnitRecordText(std::int32_t airUnitIndex, const Unit& unit)
{
    std::ostringstream out = Begin('J');
    out << airUnitIndex << ' ';
    unit.WriteUnit(out);
    return Finish(out);
}

std::string ConditionsRecordText(const GameBase& battle)
{
    std::ostringstream out = Begin('D');
    out << battle.conditions << ' ' << battle.visibility << ' ' << battle.visibilityTrend << ' ' << battle.minVisibility
        << ' ' << battle.maxVisibility;
    return Finish(out);
}

std::string AiOrderRecordText(std::int32_t formationId, Pair hex, std::int32_t flag)
{
    std::ostringstream out = Begin('H');
    out << formationId << ' ';
    PutHex(out, hex);
    out << ' ' << flag;
    return Finish(out);
}

std::string StrategyDecisionRecordText(std::int32_t index, std::int32_t operation)
{
    // No operation is written as the index alone: "N3" for none, "N3 2" for operation 2.
    // DecodeStrategyFields reads the missing field as 0.
    if (operation <= 0) return IndexRecordText('N', index);
    std::ostringstream out = Begin('N');
    out << index << ' ' << operation;
    return Finish(out);
}

std::string AiOrderDeletedRecordText(std::int32_t formationId) { return IndexRecordText('I', formationId); }

std::string CorpsAttachmentRecordText(const GameBase& battle, int side)
{
    std::ostringstream out = Begin('K');
    // The count covers both sides' attachments while only this side's follow. With 5 in the game
    // and 2 of this side, the text says 5 and holds 2; the decoder copes by stopping at the first
    // one it can't read.
    out << side << ' ' << battle.corpsAttachments.Count();
    for (const CorpsAttachment& a : battle.corpsAttachments) {
        if (!a.organization || SideOfNation(a.organization->nation) != side) continue;
        out << ' ';
        a.WriteCorpsAttachment(out);
    }
    return Finish(out);
}

std::string FireRecordText(const Unit& firing, Pair from, Direction direction, Pair target, bool targetFlag)
{
    std::ostringstream out = Begin('f');
    firing.WriteUnit(out);
    out << ' ';
    PutHex(out, from);
    out << ' ' << direction.Value() << ' ';
    PutHex(out, target);
    // Written as 1 or 0 because the decoder reads the flag as a number.
    out << ' ' << (targetFlag ? 1 : 0);
    return Finish(out);
}

std::string ObjectiveRecordText(Pair hex, std::int32_t value, const std::vector<Unit>& removed)
{
    std::ostringstream out = Begin('b');
    PutHex(out, hex);
    out << ' ' << value;
    // An empty list writes no count at all, and the decoder takes the end of the text after the
    // value as no units.
    if (!removed.empty()) {
        out << ' ' << removed.size();
        for (const Unit& unit : removed) {
            out << ' ';
            unit.WriteUnit(out);
        }
    }
    return Finish(out);
}

std::string ReportRecordText(std::string_view text) { return LetterAndText('m', "", text); }

std::string CommandReportRecordText(int side, std::string_view text)
{
    return LetterAndText('n', std::to_string(side) + ' ', text);
}

std::string StateRecordText(int side, std::string_view state)
{
    // A newline follows the side here, not a blank as in the 'n' record, and DecodeStateFields
    // insists on it.
    return LetterAndText('s', std::to_string(side) + '\n', state);
}

std::string SideTalliesRecordText(const GameBase& battle)
{
    std::ostringstream out = Begin('v');
    battle.WriteSideTallies(out);
    return Finish(out);
}

std::string SessionKeyRecordText(std::string_view key) { return LetterAndText('k', "", key); }

std::string PhaseAdvanceRecordText() { return "p"; }

// ---- Decoders ----

bool DecodeHexFields(std::string_view fields, const GameBase& battle, HexFields& out)
{
    std::istringstream in = Fields(fields);
    // The order matters: the map is asked only about a hex that was read in full.
    return ReadHex(in, out.hex) && OnMap(battle, out.hex);
}

bool DecodeHexStateFields(std::string_view fields, const GameBase& battle, HexStateFields& out)
{
    std::istringstream in = Fields(fields);
    return ReadHex(in, out.hex) && OnMap(battle, out.hex) && RestAfterBlank(in, fields, out.state);
}

bool DecodeStackMoveFields(std::string_view fields, const GameBase& battle, StackMoveFields& out)
{
    // The first newline is the divider, so the first hex's state must not contain one.
    const std::size_t split = fields.find('\n');
    if (split == std::string_view::npos) return false;
    return DecodeHexStateFields(fields.substr(0, split), battle, out.from) &&
           DecodeHexStateFields(fields.substr(split + 1), battle, out.to);
}

bool DecodeIndexFields(std::string_view fields, IndexFields& out)
{
    std::istringstream in = Fields(fields);
    // Negative values pass; RecordListEntry answers null for them and for an index past the end.
    return bool(in >> out.index);
}

bool DecodeStrategyFields(std::string_view fields, StrategyFields& out)
{
    std::istringstream in = Fields(fields);
    if (!(in >> out.index)) return false;
    out.operation = 0;
    in >> std::ws;
    // The end of the text is tested before the stream's state, since skipping blanks at the end
    // may set the fail bit although nothing is wrong.
    if (in.eof()) return true;
    return bool(in >> out.operation) && out.operation >= 0;
}

bool DecodeEliminatedUnitFields(std::string_view fields, const GameBase& battle, UnitFields& out)
{
    std::istringstream in = Fields(fields);
    // A unit without a type in the eliminated list would have no side or values.
    return out.unit.ReadUnit(in, battle.oob) && out.unit.type;
}

bool DecodeAirMissionFields(std::string_view fields, const GameBase& battle, AirMissionFields& out)
{
    std::istringstream in = Fields(fields);
    // The hex isn't checked against the map, because an intercepted mission carries (-1, -1).
    return ReadHex(in, out.hex) && (in >> out.index) && out.unit.ReadUnit(in, battle.oob) && out.unit.type;
}

bool DecodeAirUnitFields(std::string_view fields, const GameBase& battle, AirUnitFields& out)
{
    std::istringstream in = Fields(fields);
    return (in >> out.index) && out.unit.ReadUnit(in, battle.oob) && out.unit.type;
}

bool DecodeConditionsFields(std::string_view fields, ConditionsFields& out)
{
    std::istringstream in = Fields(fields);
    if (!(in >> out.conditions >> out.visibility >> out.trend)) return false;
    if (out.conditions < ConditionsNormal || out.conditions > ConditionsFrozen || out.visibility < 0) return false;
    out.hasRange = false;
    in >> std::ws;
    // A record that ends after the trend is accepted with hasRange false, and the range fields
    // then mean nothing.
    if (in.eof()) return true;
    if (!(in >> out.minVisibility >> out.maxVisibility)) return false;
    // An equal minimum and maximum is allowed; a reversed range fails the record.
    if (out.minVisibility < 0 || out.maxVisibility < out.minVisibility) return false;
    out.hasRange = true;
    return true;
}

bool DecodeAiOrderFields(std::string_view fields, const GameBase& battle, AiOrderFields& out)
{
    std::istringstream in = Fields(fields);
    std::int32_t id = 0;
    if (!(in >> id) || !ReadHex(in, out.hex) || !(in >> out.flag)) return false;
    out.formation = OrganizationById(battle, id);
    // This pair is the one off-map value allowed; (-1, 5), for example, fails the map check below.
    const bool hold = out.hex.x == -1 && out.hex.y == -1;
    return out.formation && (hold || OnMap(battle, out.hex)) && out.flag >= 0 && out.flag <= 255;
}

bool DecodeAiOrderDeletedFields(std::string_view fields, const GameBase& battle, AiOrderDeletedFields& out)
{
    std::istringstream in = Fields(fields);
    std::int32_t id = 0;
    if (!(in >> id)) return false;
    out.formation = OrganizationById(battle, id);
    return out.formation != nullptr;
}

bool DecodeCorpsAttachmentFields(std::string_view fields, const GameBase& battle, CorpsAttachmentFields& out)
{
    std::istringstream in = Fields(fields);
    // Cleared first because the loop below appends, and a reused result would keep attachments
    // from an earlier record.
    out.attachments.clear();
    if (!(in >> out.side >> out.count) || !IsSide(out.side)) return false;

    // The view starts from the tree as it will be once the side's present attachments are undone,
    // since ApplyCorpsAttachmentFields undoes them before it applies the new ones.
    ParentView parents;
    for (const CorpsAttachment& a : battle.corpsAttachments)
        if (a.organization && SideOfNation(a.organization->nation) == out.side && a.oldParent)
            parents.Move(a.organization, a.oldParent);

    for (std::int32_t i = 0; i < out.count; ++i) {
        CorpsAttachment a;
        // Running out of text ends the list without failing the record, as the count is often
        // higher than the number that follow.
        if (!a.ReadCorpsAttachment(in, battle.oob)) break;
        // All three nodes must be organisations of the record's side, the old parent must be the
        // current one in the view, and the new parent must not lie under the organisation. If A is
        // under B, moving B under A would close a loop: the walk up from A meets B, so it is
        // refused.
        const bool fits = IsOrganizationOfSide(a.organization, out.side) &&
                          IsOrganizationOfSide(a.oldParent, out.side) &&
                          IsOrganizationOfSide(a.newParent, out.side) &&
                          parents.ParentOf(a.organization) == a.oldParent &&
                          !parents.InBranch(a.newParent, a.organization);
        // Later attachments may build on this one, so the rest are dropped too and those already
        // accepted are kept.
        if (!fits) break;
        // Recorded at once so that the next attachment is checked against the tree this one
        // leaves. An organisation moved from P to Q can then be moved again only with Q as its old
        // parent.
        parents.Move(a.organization, a.newParent);
        out.attachments.push_back(a);
    }
    // True even with an empty list, as for a count of zero or less; applying that still undoes the
    // side's present attachments.
    return true;
}

void ApplyCorpsAttachmentFields(GameBase& battle, const CorpsAttachmentFields& fields)
{
    for (auto* node = battle.corpsAttachments.Head(); node;) {
        // Fetched before the node may be removed, as the loop couldn't continue from it
        // afterwards.
        auto* next = node->next;
        const CorpsAttachment& a = node->value;
        if (a.organization && SideOfNation(a.organization->nation) == fields.side) {
            // The undo must come before the removal, because a refers to the value inside the
            // node.
            battle.UndoCorpsAttachment(a);
            battle.corpsAttachments.Remove(node);
        }
        node = next;
    }
    // The decoder's order must be kept: each attachment was accepted on the tree left by those
    // before it.
    for (const CorpsAttachment& a : fields.attachments) {
        battle.ApplyCorpsAttachment(a);
        AppendTripleNode(battle.corpsAttachments, a);
    }
}

bool DecodeFireFields(std::string_view fields, const GameBase& battle, FireFields& out)
{
    std::istringstream in = Fields(fields);
    std::int32_t direction = 0;
    std::int32_t flag = 0;
    if (!out.firing.ReadUnit(in, battle.oob) || !ReadHex(in, out.from) || !(in >> direction) ||
        !ReadHex(in, out.target) || !(in >> flag))
        return false;
    out.direction = Direction(direction);
    out.targetFlag = flag != 0;
    // A direction is a single bit: 4 & 3 is 0 and passes, while 6 & 5 is 4 and is refused. The
    // test for more than 0 comes first because 0 would pass the bit test.
    const bool realDirection = direction > 0 && direction <= Direction::None && (direction & (direction - 1)) == 0;
    // These checks decide only whether the fire can be displayed. A record that fails them still
    // decodes, so the caller must look at shown before using the hexes or the unit's type.
    out.shown = out.firing.type && realDirection && OnMap(battle, out.from) && OnMap(battle, out.target);
    return true;
}

bool DecodeObjectiveFields(std::string_view fields, const GameBase& battle, ObjectiveFields& out)
{
    std::istringstream in = Fields(fields);
    out.removed.clear();
    if (!ReadHex(in, out.hex) || !(in >> out.value) || !OnMap(battle, out.hex)) return false;
    in >> std::ws;
    // A record that ends after the value has no removed units and is complete.
    if (in.eof()) return true;
    std::int32_t count = 0;
    if (!(in >> count) || count < 0) return false;
    // Each unit is read before the next is asked for: a count the text cannot
    // hold fails at its first missing unit, not in an allocation.
    for (std::int32_t i = 0; i < count; ++i) {
        Unit unit;
        // One bad unit fails the whole record, though units read before it remain in the result.
        if (!unit.ReadUnit(in, battle.oob) || !unit.type) return false;
        out.removed.push_back(unit);
    }
    return true;
}

TextFields DecodeTextFields(std::string_view fields) { return TextFields{fields}; }

bool DecodeCommandReportFields(std::string_view fields, SideTextFields& out)
{
    std::istringstream in = Fields(fields);
    // A local takes the side until every check has passed, so a failed record leaves the result
    // untouched. "0 " is valid with an empty text, while "0" alone fails for want of the blank.
    std::int32_t side = -1;
    if (!(in >> side) || !IsSide(side) || !RestAfterBlank(in, fields, out.text)) return false;
    out.side = side;
    return true;
}

bool DecodeStateFields(std::string_view fields, SideTextFields& out)
{
    // The characters are compared directly instead of through a stream, so "01" or a leading blank
    // is refused and the state starts exactly at offset 2. The state itself may be empty: "1\n"
    // gives side 1 and no text.
    if (fields.size() < 2 || (fields[0] != '0' && fields[0] != '1') || fields[1] != '\n') return false;
    out.side = fields[0] - '0';
    out.text = fields.substr(2);
    return true;
}
