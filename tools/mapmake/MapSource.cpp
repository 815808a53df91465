/*
 * Translates hex maps between a line-based text form and the HexMap in memory, in both directions.
 * When reading, one loop skips empty and '#' lines and hands the others to a statement parser,
 * which changes the map at once; a grid keyword pulls its rows from the same stream, so the line
 * counter stays right for messages. Statements take effect in the order they appear, and those
 * that address hexes fail until the size is known. Writing goes through a buffer and refuses a hex
 * value that has no character in the text form, so the two directions must be changed together.
 */
#include "tools/mapmake/MapSource.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "model/MapFile.h"

namespace {

// The text is a contract with the code below: a new statement, terrain character or range has to
// change here as well as in the parser and the writer. In this raw string a closing parenthesis
// followed directly by a double quote would end the literal.
const char kHelp[] = R"(mapmake: turns a readable map source into a map file and back.

Usage:
  mapmake [--app TEXT] SOURCE.hexmap OUTPUT.map
      Builds the map file, with the checksum for the application text TEXT
      (default "Tarvel '51", the text both programs use).
  mapmake [--app TEXT] --dump INPUT.map [OUTPUT.hexmap]
      Reads a map file (or a section file; its master is found from the
      current folder) and writes its source, to standard output when no
      output is named. The map must carry the checksum for TEXT.
  mapmake --help

Source format (".hexmap"), one statement per line. Lines that begin with '#'
and empty lines are ignored, except inside a grid. CR LF line ends are fine.

  version V          map file version, 1 or 2 (default 2; only 2 keeps letters)
  size C R           columns and rows, 1..1000; columns 1 or even
  levels M0 M1 ...   metres of elevation levels 0..13 (default 50 x level);
                     the value -1 is not allowed
  extra A B          the two integers after the levels (A is the compass
                     orientation 0..7; default 0 0)

A grid is a keyword line followed by exactly R rows, each written as
'|' + one character per column + '|':

  terrain            '.' (or blank) Clear, '#' Impassible, and
                     a Water      b Field      c Brush      d Vineyard
                     e Orchard    f Forest     g Marsh      h Swamp
                     i Jungle     j Beach      k Broken     l Sand
                     m Rough      n Bocage     o Village    p Town
                     q City       r Industrial
  elevation          level per hex: 0..9, then a b c d for 10..13
  hexside KIND       the sides of each hex that carry KIND: the character
                     whose code is 32 + the sum of the sides, Up 1,
                     Up Right 2, Down Right 4, Down 8, Down Left 16,
                     Up Left 32; blank = none, '!' Up, ')' Up and Down,
                     '_' all six. The grid replaces that kind everywhere.
  letters            one letter per hex (version 2), '@' = none

KIND is one of: trail secondary primary rail stream gully canal river ford
ltbridge medbridge hvybridge dune embank dike escarp cliff. Embank, escarp
and cliff are one-sided (they face one way); the others belong to both hexes
that share the side, and the map file stores each hex's own sides: a grid must
give both hexes, the statements below do it for you.

Statements that draw on the grids, applied in the order they appear:

  link KIND X,Y X,Y ...   a road, rail or other two-sided feature across the
                          side between each two consecutive hexes (which must
                          be neighbours)
  side KIND AREA DIR ...  the sides DIR (U UR DR D DL UL) of every hex in AREA,
                          which is X,Y with X or Y also as a range A-B; for a
                          two-sided kind the neighbour's facing side too
  label X Y SIZE ALIGN COLOUR TEXT
                          a named location at (X, Y) in hex coordinates
                          (decimals allowed); SIZE 0..3, ALIGN 0..2,
                          COLOUR 0..2; TEXT is the rest of the line

Features set by link and side keep one kind per group on a side (roads and
rail; water courses; crossings; slopes and banks), as the map does.
--dump writes grids and labels only, so a source in that form comes back
unchanged.
)";

// State shared by the reading functions during one parse. It holds references, so the stream, map
// and error string must outlive it, and the initialiser in ParseMapSource relies on these three
// coming first, in this order.
struct Parser {
    std::istream& in;
    HexMap& map;
    std::string& error;
    // Number of the last line read, counted from 1. A message about the whole source, such as a
    // missing size, therefore names the last line.
    int lineNo = 0;
    bool sized = false;
    // Set when a letters grid starts but judged only after the last line, because a version
    // statement may follow the grid.
    bool hasLetters = false;

    // Returns false so that a caller can report and give up in one return statement.
    bool Fail(const std::string& message)
    {
        error = "line " + std::to_string(lineNo) + ": " + message;
        return false;
    }

    // Grid rows and statements both come through here, which keeps lineNo right inside grids. The
    // CR of a CR LF file is dropped; left in place it would make a grid row one character too
    // long.
    bool NextLine(std::string& line)
    {
        if (!std::getline(in, line)) return false;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
};

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream s(line);
    std::string w;
    while (s >> w) words.push_back(w);
    return words;
}

// Takes the whole text or fails: "12x", "+5", an empty text and a number too large for int are all
// refused.
bool ParseInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end;
}

bool ParseDouble(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", so the finiteness test is what keeps them out of label
    // positions.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

// Splits at the first comma; a second one, as in "3,4,5", lands in the y part, where ParseInt
// refuses it. The result may lie off the map, so the caller has to test it.
bool ParseHex(const std::string& text, int& x, int& y)
{
    const auto comma = text.find(',');
    return comma != std::string::npos && ParseInt(text.substr(0, comma), x) && ParseInt(text.substr(comma + 1), y);
}

bool ParseRange(const std::string& text, int& a, int& b)
{
    // The search starts at index 1 so that a leading minus counts as a sign: "-3" is the single
    // value -3, while "2-5" gives a = 2 and b = 5. "5-2" fails, since a must not exceed b.
    const auto dash = text.find('-', 1);
    if (dash == std::string::npos) {
        if (!ParseInt(text, a)) return false;
        b = a;
        return true;
    }
    return ParseInt(text.substr(0, dash), a) && ParseInt(text.substr(dash + 1), b) && a <= b;
}

Direction DirectionOfWord(const std::string& w)
{
    // The position in this table is the index passed to DirectionFromIndex, so the order must not
    // change. Matching is exact: "ur" yields Direction::None, which the side statement reports.
    static const char* const names[] = {"U", "UR", "DR", "D", "DL", "UL"};
    for (int i = 0; i < 6; ++i)
        if (w == names[i]) return DirectionFromIndex(i);
    return Direction::None;
}

void WriteDouble(std::ostream& out, double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.write(buf, r.ptr - buf);
}

// One feature on side d of (x, y), and on the facing side of the neighbour
// when the kind belongs to both hexes.
void AddSide(HexMap& map, int x, int y, Direction d, int kind)
{
    // Goes through SetHexsideFeature instead of storing a mask as ReadGrid does, because link and
    // side keep one kind per group on a side.
    HexMap::SetHexsideFeature(map.RecordOf(x, y), DirectionSet(static_cast<std::uint32_t>(d.Value())), kind);
    Pair n;
    // At the map edge there is no neighbour and the near side alone is set. Otherwise a river on
    // Up (1) of one hex also becomes Down (8) of the hex above it.
    if (IsHexsideTwoSided(kind) && map.NeighborHex(d, x, y, n)) {
        const Direction back = d.OppositeDirection();
        HexMap::SetHexsideFeature(map.RecordOf(n.x, n.y), DirectionSet(static_cast<std::uint32_t>(back.Value())), kind);
    }
}

// Reads exactly map.rows lines itself, without the filter of ParseMapSource, so an empty or '#'
// line between rows fails the row check. kind matters for hexside grids only; the others pass -1.
// Hexes read before a bad character keep their new values.
bool ReadGrid(Parser& p, const std::string& what, int kind)
{
    if (!p.sized) return p.Fail(what + " before size");
    for (int y = 0; y < p.map.rows; ++y) {
        std::string row;
        if (!p.NextLine(row)) return p.Fail(what + " grid ends after " + std::to_string(y) + " rows");
        // A sized map has at least one column, so a row that passes the length test has three or
        // more characters and front and back are defined.
        if (static_cast<int>(row.size()) != p.map.columns + 2 || row.front() != '|' || row.back() != '|')
            return p.Fail(what + " row must be '|' + " + std::to_string(p.map.columns) + " characters + '|'");
        for (int x = 0; x < p.map.columns; ++x) {
            // row[0] is the left bar, hence the + 1.
            const char c = row[x + 1];
            const unsigned char u = static_cast<unsigned char>(c);
            HexRecord& r = p.map.RecordOf(x, y);
            const std::string at = " at column " + std::to_string(x);
            if (what == "terrain") {
                if (c == '.' || c == ' ') r.terrain = TerrainClear;
                else if (c == '#') r.terrain = TerrainImpassible;
                else if (c >= 'a' && c <= 'r') r.terrain = ReadTerrainCode(c);
                else return p.Fail(std::string("unknown terrain '") + c + "'" + at);
            } else if (what == "elevation") {
                const int level = ReadHexDigit(c);
                if (level < 0) return p.Fail(std::string("elevation '") + c + "' is not 0..9 or a..d" + at);
                r.elevation = level;
            } else if (what == "letters") {
                if (u <= 32 || u > 126) return p.Fail("letters need a printable non-blank character" + at);
                // '@' is code 64 and gives -1, no letter; 'A' gives 0 and 'B' gives 1.
                // WriteMapSource adds the 65 back.
                p.map.letters.At(x, y) = c - 65;
            } else {
                if (u < 32 || u > 126) return p.Fail("hexside characters are printable ASCII" + at);
                // Replaces the mask of this kind alone: other kinds on the same side stay, and the
                // neighbour's facing side is not touched. ')' is code 41 = 32 + 9, so Up (1) and
                // Down (8).
                r.hexsides[kind] = DirectionSet::FromChar(c);
            }
        }
    }
    return true;
}

bool ParseStatement(Parser& p, const std::string& line)
{
    const std::vector<std::string> w = Words(line);
    const std::string& key = w[0];
    HexMap& map = p.map;

    if (key == "version") {
        int v;
        if (w.size() != 2 || !ParseInt(w[1], v) || (v != 1 && v != 2)) return p.Fail("version is 1 or 2");
        map.version = v;
        return true;
    }
    if (key == "size") {
        int c, r;
        if (p.sized) return p.Fail("size given twice");
        if (w.size() != 3 || !ParseInt(w[1], c) || !ParseInt(w[2], r) || !HexMap::ValidMapSize(c, r))
            return p.Fail("size needs columns and rows in 1..1000");
        // An odd width above 1 is refused, not rounded, so that grid rows match the width written
        // in the source.
        if (HexMap::RoundColumns(c) != c) return p.Fail("columns must be 1 or even");
        map.AllocateHexMap(c, r);
        p.sized = true;
        return true;
    }
    if (key == "levels") {
        // The keyword is itself a word, hence 1 + kElevationLevels. Values fill the levels from 0
        // up and the rest keep what they had: "levels 0 20" sets levels 0 and 1 only.
        if (w.size() < 2 || w.size() > 1 + kElevationLevels) return p.Fail("levels takes 1 to 14 values");
        for (std::size_t i = 1; i < w.size(); ++i) {
            int m;
            if (!ParseInt(w[i], m) || m == -1) return p.Fail("level " + w[i] + " is not an integer other than -1");
            map.levels[i - 1] = m;
        }
        return true;
    }
    if (key == "extra") {
        if (w.size() != 3 || !ParseInt(w[1], map.extra1) || !ParseInt(w[2], map.extra2))
            return p.Fail("extra takes two integers");
        return true;
    }
    if (key == "terrain" || key == "elevation" || key == "letters") {
        if (w.size() != 1) return p.Fail(key + " takes nothing on its line");
        if (key == "letters") p.hasLetters = true;
        return ReadGrid(p, key, -1);
    }
    if (key == "hexside") {
        // The word count is tested before w[1] is read; a missing name and an unknown one both
        // become -1 and share one message.
        const int kind = w.size() == 2 ? HexsideKindOfSourceName(w[1]) : -1;
        if (kind < 0) return p.Fail("hexside needs one kind name");
        return ReadGrid(p, "hexside", kind);
    }
    if (key == "link") {
        const int kind = w.size() >= 3 ? HexsideKindOfSourceName(w[1]) : -1;
        if (kind < 0) return p.Fail("link needs a kind and at least two hexes");
        if (!IsHexsideTwoSided(kind)) return p.Fail(w[1] + " is one-sided: use side");
        if (!p.sized) return p.Fail("link before size");
        int px = 0, py = 0;
        for (std::size_t i = 2; i < w.size(); ++i) {
            int x, y;
            if (!ParseHex(w[i], x, y) || !map.IsOnMap(x, y)) return p.Fail("hex " + w[i] + " is not on the map");
            // The first hex only sets the starting point; each later one draws the side between it
            // and its predecessor, so "2,2 2,3 2,4" draws two sides. A pair that does not touch
            // ends the statement, and sides drawn before it stay.
            if (i > 2) {
                const Direction d = DirectionTo(px, py, x, y);
                if (!d.IsValidDirection()) return p.Fail(w[i - 1] + " and " + w[i] + " are not neighbours");
                AddSide(map, px, py, d, kind);
            }
            px = x;
            py = y;
        }
        return true;
    }
    if (key == "side") {
        const int kind = w.size() >= 4 ? HexsideKindOfSourceName(w[1]) : -1;
        if (kind < 0) return p.Fail("side needs a kind, an area and directions");
        if (!p.sized) return p.Fail("side before size");
        const auto comma = w[2].find(',');
        int x0, x1, y0, y1;
        // Both ranges are ordered and the map is a rectangle, so testing the lowest and highest
        // corners covers the hexes between. "3-5,2" gives x 3 to 5 and y 2 to 2, three hexes.
        if (comma == std::string::npos || !ParseRange(w[2].substr(0, comma), x0, x1) ||
            !ParseRange(w[2].substr(comma + 1), y0, y1) || !map.IsOnMap(x0, y0) || !map.IsOnMap(x1, y1))
            return p.Fail("area " + w[2] + " is not X,Y on the map (ranges as A-B)");
        // Directions are all checked before the first side is drawn, so a misspelt one leaves the
        // hexes as they were.
        std::vector<Direction> dirs;
        for (std::size_t i = 3; i < w.size(); ++i) {
            const Direction d = DirectionOfWord(w[i]);
            if (!d.IsValidDirection()) return p.Fail("direction " + w[i] + " is not U UR DR D DL UL");
            dirs.push_back(d);
        }
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (Direction d : dirs) AddSide(map, x, y, d, kind);
        return true;
    }
    if (key == "label") {
        // Six words, one blank, then the text as it stands.
        std::size_t pos = 0;
        // Words() would lose runs of blanks inside the text, so the line is cut by hand and pos
        // ends just past the colour field.
        std::vector<std::string> fields;
        while (fields.size() < 6) {
            while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
            if (pos == line.size()) break;
            const std::size_t start = pos;
            while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
            fields.push_back(line.substr(start, pos - start));
        }
        MapLabel l;
        if (fields.size() != 6 || !ParseDouble(fields[1], l.x) || !ParseDouble(fields[2], l.y) ||
            !ParseInt(fields[3], l.size) || !ParseInt(fields[4], l.alignment) || !ParseInt(fields[5], l.colourKind))
            return p.Fail("label needs X Y SIZE ALIGN COLOUR and a text");
        // Further blanks belong to the text: two blanks after COLOUR give a text that starts with
        // one. With nothing after COLOUR the text is empty.
        if (pos < line.size()) ++pos;  // the one separator
        l.text = String(line.substr(pos));
        map.AddMapLabel(l);
        return true;
    }
    return p.Fail("unknown statement '" + key + "'");
}

// Counterpart of the terrain branch in ReadGrid; 1 to 18 match the eighteen letters a to r. Zero
// means that the type has no character and makes the grid writer stop with an error.
char SourceTerrainChar(int type)
{
    if (type == TerrainClear) return '.';
    if (type == TerrainImpassible) return '#';
    if (type >= 1 && type <= 18) return TerrainCodeChar(type);
    return 0;
}

}  // namespace

const char* MapSourceHelpText()
{
    return kHelp;
}

// Compares against names built by HexsideSourceName, so reading and writing cannot disagree on a
// name. Matching is exact, in lower case.
int HexsideKindOfSourceName(const std::string& name)
{
    for (int k = 0; k < kHexsideKinds; ++k)
        if (HexsideSourceName(k) == name) return k;
    return -1;
}

// Derived from the display name, with blanks dropped because a statement is split at them. A
// changed HexsideName therefore changes the source format too, and existing sources may stop
// parsing.
std::string HexsideSourceName(int kind)
{
    std::string name;
    for (const char* c = HexsideName(kind); *c; ++c)
        if (*c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return name;
}

bool ParseMapSource(std::istream& in, HexMap& map, std::string& error)
{
    map = HexMap(1, 1);
    map.labels.Clear();
    Parser p{in, map, error};
    std::string line;
    while (p.NextLine(line)) {
        std::size_t first = line.find_first_not_of(" \t");
        // An indented '#' starts a comment as well, but one later in a line is read as part of the
        // statement.
        if (first == std::string::npos || line[first] == '#') continue;
        if (!ParseStatement(p, line)) return false;
    }
    if (!p.sized) return p.Fail("no size given");
    if (p.hasLetters && map.version != 2) return p.Fail("letters need version 2");
    return true;
}

bool WriteMapSource(const HexMap& map, std::ostream& out, std::string& error)
{
    // Everything is collected here first, so a failure halfway leaves out untouched.
    std::ostringstream s;
    s << "# Map source (mapmake; see mapmake --help)\n";
    s << "version " << map.version << "\n";
    s << "size " << map.columns << " " << map.rows << "\n";
    s << "levels";
    for (int i = 0; i < kElevationLevels; ++i) {
        // The levels statement refuses -1, so a source holding it could not be read back.
        if (map.levels[i] == -1) {
            error = "level " + std::to_string(i) + " is -1";
            return false;
        }
        s << " " << map.levels[i];
    }
    s << "\nextra " << map.extra1 << " " << map.extra2 << "\n";

    // Writes one grid, asking charAt for each hex. A 0 from charAt marks a value that the format
    // cannot express; error is then already set and the caller only has to return.
    auto grid = [&](const std::string& title, auto charAt) {
        s << title << "\n";
        for (int y = 0; y < map.rows; ++y) {
            s << '|';
            for (int x = 0; x < map.columns; ++x) {
                const char c = charAt(x, y);
                if (!c) {
                    error = title + ": hex (" + std::to_string(x) + ", " + std::to_string(y) + ") has no source character";
                    return false;
                }
                s << c;
            }
            s << "|\n";
        }
        return true;
    };
    if (!grid("terrain", [&](int x, int y) { return SourceTerrainChar(map.TerrainOf(x, y)); })) return false;
    if (!grid("elevation", [&](int x, int y) { return HexDigitChar(map.ElevationIndexOf(x, y)); })) return false;
    for (int kind = 0; kind < kHexsideKinds; ++kind) {
        // Kinds that no hex carries get no grid; the scan stops at the first hex that has one.
        bool any = false;
        for (std::size_t i = 0; i < map.records.cells.size() && !any; ++i)
            any = !map.records.cells[i].hexsides[kind].DirectionSetEmpty();
        if (!any) continue;
        auto at = [&](int x, int y) -> char {
            // Mask 9 (Up and Down) gives 41, which is ')'. A mask with its top bit set turns
            // negative in the int32 cast and falls below 32, so it is refused, and the wide type
            // keeps the addition from overflowing.
            const long long code = static_cast<long long>(static_cast<std::int32_t>(map.HexsideSetOf(x, y, kind).Mask())) + 32;
            return code >= 32 && code <= 126 ? static_cast<char>(code) : 0;
        };
        if (!grid("hexside " + HexsideSourceName(kind), at)) return false;
    }
    // ParseMapSource refuses letters under version 1, so writing them there would give a source
    // that cannot be read.
    if (map.version == 2) {
        auto at = [&](int x, int y) -> char {
            // Letter -1 gives 64, '@'. Code 32 is refused because ReadGrid takes no blank as a
            // letter.
            const long long code = static_cast<long long>(map.LetterOf(x, y)) + 65;
            return code > 32 && code <= 126 ? static_cast<char>(code) : 0;
        };
        if (!grid("letters", at)) return false;
    }
    for (const MapLabel& l : map.labels) {
        // WriteDouble would print inf or nan, which ParseDouble refuses.
        if (!std::isfinite(l.x) || !std::isfinite(l.y)) {
            error = "label '" + l.text.Std() + "' has no finite position";
            return false;
        }
        s << "label ";
        WriteDouble(s, l.x);
        s << ' ';
        WriteDouble(s, l.y);
        // Exactly one blank goes before the text, because the label statement strips exactly one.
        s << ' ' << l.size << ' ' << l.alignment << ' ' << l.colourKind << ' ' << l.text.Text() << "\n";
    }
    out << s.str();
    return static_cast<bool>(out);
}
