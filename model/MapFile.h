#pragma once
// The character codes of the map file ("*.map"), shared by the reader
// (HexMap::ReadMap) and the map-making tool, which writes the files.

#include <iosfwd>

#include "model/HexMap.h"

// A section file may name another section file; chains longer than this fail.
inline constexpr int kMaxMapSectionDepth = 8;

// Blank -> Clear, 'a'..'r' -> Water..Industrial, anything else -> Impassible.
int ReadTerrainCode(char c);
// The character the writer uses for a terrain type: blank, 'a'..'r', or '#'.
char TerrainCodeChar(int type);
// '0'..'9' -> 0..9, 'a'..'d' -> 10..13; -1 for any character outside the level table.
int ReadHexDigit(char c);
// '0'..'9', 'a'..'d'; 0 outside the level table.
char HexDigitChar(int level);
// Place of c in "tspregcvflmhubkai", -1 when absent.
int HexsideKindOfLetter(int c);
// The block letter of a kind, 0 outside the table.
char HexsideLetterOfKind(int kind);

// Drops characters through the next newline (or to the end of the stream).
void SkipLine(std::istream& stream);
// x, y, three integers, one separator, the text to the end of the line.
// False when the numbers cannot be read.
bool ReadMapLabel(std::istream& stream, MapLabel& label);

// Writes the map in the full form with its checksum (computed with the current
// application text). False, with nothing useful written, when a value has no
// character in the file format (elevation outside the table, a letter or a
// hexside set with no printable code, a label position that is not finite).
bool WriteMapFile(const HexMap& map, std::ostream& stream);
