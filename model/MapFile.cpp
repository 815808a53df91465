/*
 * Reads and writes maps as text. A first number of 1 or 2 starts a full map: size, checksum, level
 * table, terrain rows, elevation rows, lettered hexside blocks up to 'x', a letter grid in version
 * 2, then labels. A 0 starts a section, which loads another map file through the same reader, cuts
 * a window from it and adds its own labels. The small code functions come in pairs, one for
 * reading and one for writing, and both of a pair must change together. The checksum is compared
 * last, once everything it sums is in place.
 */
#include "model/MapFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

namespace {

const char kHexsideLetters[] = "tspregcvflmhubkai";

// Plain char is signed on some platforms and unsigned on others; the cast gives one result on
// both, such as -23 for byte 0xE9, so checksums and letter values agree.
int Code(char c) { return static_cast<signed char>(c); }

// One character of a grid row, taken without skipping. A line end inside the
// row (a short row, LF or CR LF) fails like the end of the stream: reading it
// as a hex would shift every later row.
bool GridChar(std::istream& stream, char& c)
{
    if (!stream.get(c)) return false;
    if (c == '\n') {
        stream.setstate(std::ios_base::failbit);
        return false;
    }
    if (c == '\r' && stream.peek() == '\n') {
        stream.setstate(std::ios_base::failbit);
        return false;
    }
    return true;
}

bool IsLineBreak(int c) { return c == '\n' || c == '\r'; }

bool IsStreamSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void WriteDouble(std::ostream& stream, double v)
{
    // The shortest digits that read back as the same double, with no locale's decimal comma; 64
    // characters are ample for that form.
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, v);
    stream.write(buf, result.ptr - buf);
}

}  // namespace

int ReadTerrainCode(char c)
{
    if (c == ' ') return TerrainClear;
    if (c >= 'a' && c <= 'r') return c - 'a' + 1;
    return TerrainImpassible;
}

char TerrainCodeChar(int type)
{
    if (type == TerrainClear) return ' ';
    if (type >= 1 && type <= 18) return static_cast<char>('a' + type - 1);
    return '#';
}

int ReadHexDigit(char c)
{
    // 'a' is 97, and 97 - 87 = 10, so the letters go on where '9' stops.
    const int level = (c >= '0' && c <= '9') ? c - '0' : Code(c) - 87;
    return level >= 0 && level < kElevationLevels ? level : -1;
}

char HexDigitChar(int level)
{
    if (level >= 0 && level <= 9) return static_cast<char>('0' + level);
    if (level >= 10 && level < kElevationLevels) return static_cast<char>('a' + level - 10);
    return 0;
}

int HexsideKindOfLetter(int c)
{
    // strchr also matches the closing null, which would pass as kind 17.
    if (c == 0) return -1;
    const char* p = std::strchr(kHexsideLetters, c);
    return p ? static_cast<int>(p - kHexsideLetters) : -1;
}

char HexsideLetterOfKind(int kind)
{
    return kind >= 0 && kind < kHexsideKinds ? kHexsideLetters[kind] : 0;
}

void SkipLine(std::istream& stream)
{
    // Meeting the end of the stream here sets eofbit but not failbit, so a last line without a
    // newline is still accepted.
    stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

bool ReadMapLabel(std::istream& stream, MapLabel& label)
{
    MapLabel l;
    if (!(stream >> l.x >> l.y >> l.size >> l.alignment >> l.colourKind)) return false;
    const int sep = stream.get();
    // A label with no text may end its line right after the numbers; the next
    // line is then another label, not this one's text.
    if (sep == std::char_traits<char>::eof() || sep == '\n') {
        // get() at the end sets failbit along with eofbit. Dropping failbit keeps this label,
        // while eofbit makes the next call fail and so ends the caller's loop.
        stream.clear(stream.rdstate() & ~std::ios_base::failbit);
    } else if (sep == '\r' && stream.peek() == '\n') {
        stream.get();
    } else {
        l.text.ReadLine(stream);
        // An empty text at the very end of the stream is still a label.
        if (stream.fail() && stream.eof()) stream.clear(std::ios_base::eofbit);
    }
    label = std::move(l);
    return true;
}

bool HexMap::ReadMap(std::istream& stream)
{
    return ReadMapAt(stream, 0);
}

bool HexMap::ReadMapAt(std::istream& stream, int depth)
{
    ResetHexMap();
    std::int32_t v;
    if (!(stream >> v)) return false;
    if (v == 0) return ReadMapSectionAt(stream, depth);
    if (v != 1 && v != 2) return false;
    version = v;

    std::int32_t c, r, stored;
    if (!(stream >> c >> r >> stored)) return false;  // still the 1 x 1 map
    if (!AllocateHexMap(c, r)) return false;

    for (int level = 0;; ++level) {
        std::int32_t metres;
        if (!(stream >> metres)) return false;
        if (metres == -1) break;
        // Entries past the table are read and dropped, so a longer list still ends at its -1 and
        // the stream stays in step.
        if (level < kElevationLevels) levels[level] = metres;
    }
    if (!(stream >> extra1 >> extra2)) return false;
    SkipLine(stream);

    if (!ReadTerrainRows(stream) || !ReadElevationRows(stream)) return false;

    for (;;) {
        char letter;
        // Running out of input ends the blocks as 'x' does; the checksum then decides whether the
        // map is accepted.
        if (!(stream >> letter)) break;
        if (letter == 'x') break;
        const int kind = HexsideKindOfLetter(letter);
        if (kind < 0) return false;
        SkipLine(stream);
        if (!ReadHexsideBlock(stream, kind)) return false;
    }
    SkipLine(stream);
    // The result is not tested: letters are outside the checksum, and a grid that breaks off
    // leaves the stream failed, so no labels are read after it.
    if (version == 2) ReadLetterGrid(stream);
    ReadMapLabels(stream);

    if (MapChecksum() != stored) {
        ResetHexMap();
        return false;
    }
    return true;
}

// The outermost file has depth 0 and each file named adds one, so eight section files may chain to
// a full map at depth 8, while a ninth section fails.
bool HexMap::ReadMapSectionAt(std::istream& stream, int depth)
{
    // A section naming itself, or a cycle, would recurse without end.
    if (depth >= kMaxMapSectionDepth) return false;
    SkipLine(stream);
    String name;
    if (!name.ReadLine(stream)) return false;
    std::int32_t x0, y0, c, r;
    if (!(stream >> x0 >> y0 >> c >> r)) return false;
    if (!ValidMapSize(c, r)) return false;

    // Only a regular file: a name from a file must not make the reader wait on
    // a device or a pipe.
    std::error_code error;
    if (name.Empty() || !std::filesystem::is_regular_file(name.Text(), error)) return false;
    std::ifstream master(name.Text(), std::ios::in | std::ios::binary);
    if (!master) return false;
    // The master's checksum is tested inside this call, before the shift and resize change what it
    // sums; the section itself carries none.
    if (!ReadMapAt(master, depth + 1)) return false;

    // Shifts beyond the map empty it anyway; the bound keeps the negation exact.
    constexpr std::int32_t kShiftBound = 1000000000;
    // -2147483648 has no positive 32-bit counterpart; clamped to -1000000000, it negates to
    // 1000000000.
    const std::int32_t sx = std::clamp(x0, -kShiftBound, kShiftBound);
    const std::int32_t sy = std::clamp(y0, -kShiftBound, kShiftBound);
    // The shift comes before the resize: cutting to c by r first could drop the hexes the window
    // is meant to show.
    ShiftMap(-sx, -sy);
    ResizeMap(c, r);

    MapLabel label;
    while (ReadMapLabel(stream, label)) {
        // The walk stops at the first label whose text compares greater, so a label with an equal
        // text goes behind those already there.
        MapLabelNode* before = labels.Head();
        while (before && std::strcmp(before->value.text.Text(), label.text.Text()) <= 0) before = before->next;
        InsertMapLabelBefore(before, label);
    }
    return true;
}

bool HexMap::ReadTerrainRows(std::istream& stream)
{
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            char c;
            if (!GridChar(stream, c)) return false;
            records.At(x, y).terrain = ReadTerrainCode(c);
        }
        SkipLine(stream);
    }
    return true;
}

bool HexMap::ReadElevationRows(std::istream& stream)
{
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            char c;
            if (!GridChar(stream, c)) return false;
            const int level = ReadHexDigit(c);
            if (level < 0) {
                stream.setstate(std::ios_base::failbit);
                return false;
            }
            records.At(x, y).elevation = level;
        }
        SkipLine(stream);
    }
    return true;
}

bool HexMap::ReadHexsideBlock(std::istream& stream, int kind)
{
    if (kind < 0 || kind >= kHexsideKinds) return false;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            char c;
            if (!GridChar(stream, c)) return false;
            records.At(x, y).hexsides[kind] = DirectionSet::FromChar(c);
        }
        SkipLine(stream);
    }
    return true;
}

bool HexMap::ReadLetterGrid(std::istream& stream)
{
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            char c;
            if (!(stream >> c)) return false;
            // 'A' is 65 and gives 0; WriteMapFile adds the 65 back.
            letters.At(x, y) = Code(c) - 65;
        }
        SkipLine(stream);
    }
    return true;
}

bool HexMap::ReadMapLabels(std::istream& stream)
{
    labels.Clear();
    MapLabel label;
    while (ReadMapLabel(stream, label)) AddMapLabel(label);
    return true;
}

// Covers the size, the title text, terrain and hexside masks, but not elevations, letters or
// labels. Because the title text takes part, a map written under one title fails to load under
// another whose character codes add up differently.
std::int32_t HexMap::MapChecksum() const
{
    // 32-bit wrap-around sum.
    std::uint32_t s = static_cast<std::uint32_t>(columns) + static_cast<std::uint32_t>(rows);
    for (char ch : AppTitleText.View()) s += static_cast<std::uint32_t>(Code(ch));
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            const HexRecord& r = records.At(x, y);
            s += static_cast<std::uint32_t>(r.terrain);
            for (const DirectionSet& set : r.hexsides) s += set.Mask();
        }
    return static_cast<std::int32_t>(s);
}

// Everything is collected in out first, so a value with no code returns false before the stream is
// touched; after that only the final write can fail.
bool WriteMapFile(const HexMap& map, std::ostream& stream)
{
    const int columns = map.columns, rows = map.rows;
    if (map.version != 1 && map.version != 2) return false;
    std::string out;
    auto line = [&out](const std::string& s) {
        out += s;
        out += '\n';
    };
    line(std::to_string(map.version));
    line(std::to_string(columns) + " " + std::to_string(rows));
    line(std::to_string(map.MapChecksum()));
    std::string levels;
    for (int i = 0; i < kElevationLevels; ++i) {
        if (map.levels[i] == -1) return false;  // would end the table early
        levels += std::to_string(map.levels[i]) + " ";
    }
    line(levels + "-1");
    line(std::to_string(map.extra1) + " " + std::to_string(map.extra2));

    std::string row;
    for (int y = 0; y < rows; ++y) {
        row.clear();
        for (int x = 0; x < columns; ++x) row += TerrainCodeChar(map.TerrainOf(x, y));
        line(row);
    }
    for (int y = 0; y < rows; ++y) {
        row.clear();
        for (int x = 0; x < columns; ++x) {
            const char c = HexDigitChar(map.ElevationIndexOf(x, y));
            if (!c) return false;
            row += c;
        }
        line(row);
    }
    for (int kind = 0; kind < kHexsideKinds; ++kind) {
        bool any = false;
        for (int x = 0; x < columns && !any; ++x)
            for (int y = 0; y < rows && !any; ++y) any = !map.HexsideSetOf(x, y, kind).DirectionSetEmpty();
        if (!any) continue;
        line(std::string(1, HexsideLetterOfKind(kind)));
        for (int y = 0; y < rows; ++y) {
            row.clear();
            for (int x = 0; x < columns; ++x) {
                // Mask 0 becomes a blank and mask 5 becomes 37, '%'. Going through a signed 32-bit
                // value makes a mask of all ones -1, which gives 31, and the wider type keeps the
                // + 32 from overflowing.
                const long long code = static_cast<long long>(static_cast<std::int32_t>(map.HexsideSetOf(x, y, kind).Mask())) + 32;
                if (code < -128 || code > 127 || IsLineBreak(static_cast<int>(code))) return false;
                row += static_cast<char>(code);
            }
            line(row);
        }
    }
    line("x");
    if (map.version == 2) {
        for (int y = 0; y < rows; ++y) {
            row.clear();
            for (int x = 0; x < columns; ++x) {
                const long long code = static_cast<long long>(map.LetterOf(x, y)) + 65;
                // ReadLetterGrid skips white space, so a letter of -33, code 32, would vanish and
                // pull the next one into its place.
                if (code < -128 || code > 127 || code == 0 || IsStreamSpace(static_cast<int>(code))) return false;
                row += static_cast<char>(code);
            }
            line(row);
        }
    }
    for (const MapLabel& l : map.labels) {
        // Stream extraction does not read "inf" or "nan" back as a number, so such a label would
        // end the list on loading.
        if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
        std::ostringstream s;
        WriteDouble(s, l.x);
        s << ' ';
        WriteDouble(s, l.y);
        // The blank before the text is the one separator ReadMapLabel takes, and it is written for
        // an empty text too.
        s << ' ' << l.size << ' ' << l.alignment << ' ' << l.colourKind << ' ' << l.text.Text();
        line(s.str());
    }
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(stream);
}
