#pragma once
// Where a unit type's picture lives: "<Nation>/Units/<type text>.bmp" with the
// characters a file name cannot hold changed, and the chain of shorter names
// tried when that file is missing. The game's picture cache and the art tool
// both name the files through these functions.

#include <string>

class OobUnit;

// "<Nation>/<type text>": the cache key of the type's picture ("" for a nation outside 0..35).
std::string PictureKey(const OobUnit& unit);
// The picture's path ("" for a nation outside 0..35).
std::string UnitPicturePath(const OobUnit& unit);
std::string UnitPicturePath(int nation, const std::string& typeText);
// The next shorter name to try; "" when nothing is left to take away.
std::string NextPictureNameFallback(const std::string& path);
