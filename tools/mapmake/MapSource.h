#pragma once
// The readable map source (".hexmap") that mapmake turns into map files and
// dumps map files back to. The format is described by MapSourceHelpText().

#include <iosfwd>
#include <string>

#include "model/HexMap.h"

const char* MapSourceHelpText();

// Builds the map described by the source. On failure `error` holds
// "line N: message" and the map is left partly built.
bool ParseMapSource(std::istream& in, HexMap& map, std::string& error);

// Writes the canonical source of a map: only grids and labels, so that a source
// in this form comes back unchanged from source -> map -> source.
bool WriteMapSource(const HexMap& map, std::ostream& out, std::string& error);

// Name of a hexside kind in the source ("river", "ltbridge"); -1 when unknown.
int HexsideKindOfSourceName(const std::string& name);
std::string HexsideSourceName(int kind);
