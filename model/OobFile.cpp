/*
 * Converts the order-of-battle tree to and from text, with code tables whose positions are the
 * enum values. Reading goes top down: a keyword decides whether an organisation or a unit is
 * created, the new node is hung in the tree, and it then reads its own contents, an organisation
 * repeating this for each child up to "End". Because nodes join the tree before they are filled, a
 * failed read leaves a partial tree that is still owned and can be cleared. Writing mirrors this
 * and names a nation only where it differs from the parent's. Both directions must keep the same
 * field order.
 */
#include "model/OobFile.h"

#include <cctype>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>

#include "model/Sides.h"

namespace {

// Each position is an OobLevel value, so this table, the next one and the enum must change
// together.
const char* const levelCodes[OobLevelCount] = {"AG", "A", "K", "D", "G", "R", "B", "C", "P", "KG", "CC", "TF"};
const char* const unitLevelCodes[OobLevelCount] = {"AG.", "A.", "K.", "D.", "G.", "R.",
                                                   "B.",  "C.", "P.", "KG.", "CC.", "TF."};

const char* const classCodes[UnitClassCount] = {"HQ",  "INF", "ARM", "ART", "HART", "ROC", "AT",  "ENG",
                                                "REC", "AA",  "HAA", "HVY", "MOR",  "MG",  "PAR", "COM",
                                                "FI",  "BO",  "HBO", "RA",  "DES",  "BAT", "SUP", "GM"};

const char* const mobilityCodes[MobilityCount] = {"FT", "SKI", "BI", "MNT", "MC",  "MOT", "AC",
                                                  "PM", "HT",  "TRK", "RL", "AIR", "NAV", "HEL"};
const char* const mobilityNames[MobilityCount] = {
    "Foot", "Ski", "Bicycle", "Horse", "Motorcycle", "Motorized", "Soft Halftrk", "Armored Car",
    "Hard Halftrk", "Tracked", "Rail", "Aircraft", "Naval", "Helicopter"};

const char* const nounSingular[TargetKindCount] = {"Man", "Gun", "Vehicle", "Plane", "Turret", "Ship"};
const char* const nounPlural[TargetKindCount] = {"Men", "Guns", "Vehicles", "Planes", "Turrets", "Ships"};
const char* const nounSingularLower[TargetKindCount] = {"man", "gun", "vehicle", "plane", "turret", "ship"};
const char* const nounPluralLower[TargetKindCount] = {"men", "guns", "vehicles", "planes", "turrets", "ships"};

// Indexed by morale 0 to 6, from "X" up to "A".
const char* const moraleLetters[7] = {"X", "F", "E", "D", "C", "B", "A"};

int IndexIn(const char* const* table, int count, const char* text)
{
    // Matching is exact and case-sensitive: "INF" gives 1, "inf" gives -1.
    if (!text) return -1;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(table[i], text) == 0) return i;
    return -1;
}

// Skips the one separator character before a rest-of-line text, unless the
// line ends there (an empty name must not swallow the next line).
void SkipSeparator(std::istream& stream)
{
    int c = stream.peek();
    if (c != std::char_traits<char>::eof() && c != '\n' && c != '\r') stream.get();
}

// A word could not be read: the stream is spent, not broken.
bool AtEnd(const std::istream& stream) { return stream.eof() && !stream.bad(); }

int NestingDepth(const OobNode* node)
{
    // Counts the node itself, so a top-level entry has depth 1.
    int depth = 0;
    for (const OobNode* p = node; p; p = p->parent) ++depth;
    return depth;
}

bool BreaksNesting(const OobOrganization& organization, const OobNode& child)
{
    // A smaller number is a larger echelon: a D (3) under an R (5) breaks nesting, an R under an R
    // does not. Ad hoc groups accept any level.
    bool adHoc = organization.level == LevelKG || organization.level == LevelCC || organization.level == LevelTF;
    return !adHoc && child.level < organization.level;
}

bool WriteNationPrefix(std::ostream& stream, const OobNode& node)
{
    // A top-level entry has no parent to take a nation from, so its nation must be written; a
    // child's is left out when the reader can inherit it.
    if (!node.parent || node.parent->nation != node.nation) stream << NationName(node.nation) << ' ';
    return static_cast<bool>(stream);
}

}  // namespace

// ---- Name tables

int UnitClassIndex(const char* code) { return IndexIn(classCodes, UnitClassCount, code); }
int MobilityIndex(const char* code) { return IndexIn(mobilityCodes, MobilityCount, code); }

const char* UnitClassCode(int index)
{
    // "X" is not in the code table, so a unit written with an unset class is refused when read
    // back.
    if (index == -1) return "X";
    if (index < 0 || index >= UnitClassCount) return "Unknown";
    return classCodes[index];
}

const char* MobilityCode(int index)
{
    if (index == -1) return "X";
    if (index < 0 || index >= MobilityCount) return "Unknown";
    return mobilityCodes[index];
}

const char* OrganizationLevelCode(int level)
{
    if (level < 0 || level >= OobLevelCount) return "X";
    return levelCodes[level];
}

const char* UnitLevelCode(int level)
{
    if (level < 0 || level >= OobLevelCount) return "X.";
    return unitLevelCodes[level];
}

const char* MobilityName(int index)
{
    if (index < 0 || index >= MobilityCount) return "Unknown";
    return mobilityNames[index];
}

const char* StrengthNoun(int category, int count, bool plural)
{
    if (category < 0 || category >= TargetKindCount) return "Unknown";
    // Zero takes the plural: category 0 gives "Man" for a count of 1 and "Men" for 0, or for 1
    // when plural is set.
    return (count != 1 || plural) ? nounPlural[category] : nounSingular[category];
}

const char* StrengthNounLower(int category, int count)
{
    if (category < 0 || category >= TargetKindCount) return "Unknown";
    return count != 1 ? nounPluralLower[category] : nounSingularLower[category];
}

const char* MoraleLetter(int morale)
{
    if (morale < 0 || morale > 6) return "?";
    return moraleLetters[morale];
}

// ---- Entries

OobNode* CreateOobEntry(std::int32_t nation, const char* keyword, OobOrganization* parent)
{
    // The caller owns the result. The parent link is set here, but the node is not yet in the
    // parent's list of children.
    if (!keyword) return nullptr;
    int level = IndexIn(levelCodes, OobLevelCount, keyword);
    if (level >= 0) return new OobOrganization(nation, level, parent);
    level = IndexIn(unitLevelCodes, OobLevelCount, keyword);
    if (level >= 0) return new OobUnit(nation, level, parent);
    return nullptr;
}

void WriteIndent(std::ostream& stream, int n)
{
    for (int i = 0; i < n; ++i) stream << "  ";
}

void SplitTypeText(String& name, String& typeText)
{
    char* text = name.MutableText();
    char* comma = std::strchr(text, ',');
    if (!comma) {
        typeText.AssignText("");
        return;
    }
    // This points into the name's own buffer, so the type text has to be assigned before the name
    // is. "1st Co. , Rifle, Mot" becomes the name "1st Co." and the type text "Rifle, Mot".
    const char* rest = comma + 1;
    while (*rest && std::isspace(static_cast<unsigned char>(*rest))) ++rest;
    typeText.AssignText(rest);
    char* end = comma;
    while (end > text && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
    *end = '\0';
    name.AssignText(text);  // back to a block of exactly the text's size
}

bool OobOrganization::ReadOobEntry(std::istream& stream)
{
    // Each nested organisation uses another level of recursion, so the check precedes any reading.
    // With a limit of 64, the 65th level is refused.
    if (NestingDepth(this) > MaxOobNesting) return false;
    if (!(stream >> id)) return false;
    SkipSeparator(stream);
    name.ReadLine(stream);

    String word;
    word.ReadWord(stream);
    if (!stream || !word.StringEqualsText("Begin")) return false;

    for (;;) {
        word.ReadWord(stream);
        if (!stream) return AtEnd(stream);  // the file may end inside the children
        if (word.StringEqualsText("End")) return true;

        // The nation word is optional, so the word is tried as a nation first and otherwise taken
        // as the keyword. A nation name that equals a level keyword would therefore be misread.
        std::int32_t childNation = NationIndex(word.Text());
        if (childNation >= 0) {
            word.ReadWord(stream);
        } else {
            childNation = nation;
        }
        OobNode* child = CreateOobEntry(childNation, word.Text(), this);
        if (!child) return false;
        if (BreaksNesting(*this, *child)) {
            // The child is not in the list yet, so nothing else would free it.
            delete child;
            return false;
        }
        // Appended before it is read, so that a failure further down leaves the child owned by
        // this organisation.
        children.Append(child);
        if (!child->ReadOobEntry(stream)) return false;
    }
}

bool OobUnit::ReadOobEntry(std::istream& stream)
{
    if (!(stream >> id)) return false;
    String word;
    word.ReadWord(stream);
    unitClass = UnitClassIndex(word.Text());
    if (unitClass < 0) return false;
    word.ReadWord(stream);
    mobility = MobilityIndex(word.Text());
    if (mobility < 0) return false;

    // The order must match the values array in WriteOobEntry, with flags last.
    stream >> strength >> morale >> hardAttack >> hardRange >> hardMinRange >> softAttack >> softRange >>
        softMinRange >> aaAttack >> aaRange >> aaMinRange >> defence >> assault >> speed >> flags;
    // A file cut inside its unit leaves the unit incomplete: that is a failed read.
    if (!stream || stream.peek() == std::char_traits<char>::eof()) return false;
    SkipSeparator(stream);
    name.ReadLine(stream);
    SplitTypeText(name, typeText);

    // Later rules divide by the full strength and look morale up in tables.
    if (strength < MinUnitStrength || strength > MaxUnitStrength) return false;
    if (morale < 0 || morale > 6) return false;
    return true;
}

bool OobOrganization::WriteOobEntry(std::ostream& stream, int depth) const
{
    WriteIndent(stream, depth);
    WriteNationPrefix(stream, *this);
    stream << OrganizationLevelCode(level) << ' ' << id << ' ' << name << '\n';
    WriteIndent(stream, depth + 1);
    stream << "Begin\n";
    // The children's results can be ignored because a stream error stays set and shows in the
    // final test.
    for (const OobNode* child : children) child->WriteOobEntry(stream, depth + 1);
    WriteIndent(stream, depth + 1);
    stream << "End\n";
    return static_cast<bool>(stream);
}

bool OobUnit::WriteOobEntry(std::ostream& stream, int depth) const
{
    WriteIndent(stream, depth);
    WriteNationPrefix(stream, *this);
    stream << UnitLevelCode(level) << ' ' << id << ' ' << UnitClassCode(unitClass) << ' '
           << MobilityCode(mobility) << ' ';
    const std::int32_t values[] = {strength,   morale,       hardAttack, hardRange, hardMinRange,
                                   softAttack, softRange,    softMinRange, aaAttack, aaRange,
                                   aaMinRange, defence,      assault,    speed};
    for (std::int32_t v : values) stream << v << ' ';
    // Written apart from the signed values: as a signed number, flags with the top bit set would
    // come out negative.
    stream << flags;
    if (!stream) return false;
    // The comma is written even when the type text is empty. The name itself must hold none,
    // because reading cuts at the first: name "A, B" with type "C" would come back as "A" and "B,
    // C".
    stream << ' ' << name << ", " << typeText << '\n';
    return true;
}

// ---- The whole file

bool OrderOfBattle::ReadOrderOfBattle(std::istream& stream)
{
    // Old entries go before anything is read, so a failed read does not bring them back; the tree
    // then holds what was read up to the failure.
    ClearOrderOfBattle();
    if (!(stream >> version >> extra)) return false;
    // Skips whatever follows the two numbers on the first line.
    stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');

    String word;
    for (;;) {
        word.ReadWord(stream);
        // Running out of words between entries is the normal end of the file; once a nation has
        // been read, a missing keyword is a failure.
        if (!stream) return AtEnd(stream);
        std::int32_t nation = NationIndex(word.Text());
        if (nation < 0) return false;
        word.ReadWord(stream);
        if (!stream) return false;
        OobNode* entry = CreateOobEntry(nation, word.Text(), nullptr);
        if (!entry) return false;
        // The parent is already null from creation, so a plain append is enough; it comes before
        // the read so that the entry is owned if that fails.
        entries.Append(entry);
        if (!entry->ReadOobEntry(stream)) return false;
    }
}

bool OrderOfBattle::WriteOrderOfBattle(std::ostream& stream) const
{
    stream << version << ' ' << extra << '\n';
    for (const OobNode* entry : entries)
        if (!entry->WriteOobEntry(stream, 0)) return false;
    // Catches a failed first line when there are no entries, and a failure in the last unit's
    // name, which its own writer does not test.
    return static_cast<bool>(stream);
}
