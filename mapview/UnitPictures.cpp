/*
 * Turns a unit's nation and type text into a cache key and a picture path, and shortens a path
 * step by step when its file is missing. The key keeps the type text as it is, while the path
 * replaces some characters. A caller feeds each fallback result back in until it gets an empty
 * string; each call removes one piece, so the chain ends.
 */
#include "mapview/UnitPictures.h"

#include <cctype>

#include "model/Oob.h"
#include "model/Sides.h"

namespace {

bool NationInRange(int nation) { return nation >= 0 && nation < NationCount; }

bool RemoveFirst(std::string& path, const std::string& affix)
{
    const std::size_t at = path.find(affix);
    if (at == std::string::npos) return false;
    path.erase(at, affix.size());
    return true;
}

// The first occurrence of the affix that the given character follows.
bool RemoveFirstFollowedBy(std::string& path, const std::string& affix, const char* followers)
{
    for (std::size_t at = path.find(affix); at != std::string::npos; at = path.find(affix, at + 1)) {
        const std::size_t after = at + affix.size();
        // An affix at the very end of the path does not count, and the following character stays
        // in place.
        if (after < path.size() && std::string(followers).find(path[after]) != std::string::npos) {
            path.erase(at, affix.size());
            return true;
        }
    }
    return false;
}

}  // namespace

std::string PictureKey(const OobUnit& unit)
{
    if (!NationInRange(unit.nation)) return "";
    return std::string(NationName(unit.nation)) + "/" + unit.typeText.Text();
}

std::string UnitPicturePath(int nation, const std::string& typeText)
{
    if (!NationInRange(nation)) return "";
    std::string name;
    for (std::size_t i = 0; i < typeText.size(); ++i) {
        const char c = typeText[i];
        // For example, 6" becomes 6in and '41/3 becomes 1941-3. An apostrophe without a digit
        // after it is kept.
        if (c == '"')
            name += "in";
        else if (c == '\'' && i + 1 < typeText.size() && std::isdigit(static_cast<unsigned char>(typeText[i + 1])))
            name += "19";
        else if (c == '*')
            name += '+';
        else if (c == '/' || c == '\\')  // no type text leads outside the Units folder
            name += '-';
        else
            name += c;
    }
    return std::string(NationName(nation)) + "/Units/" + name + ".bmp";
}

std::string UnitPicturePath(const OobUnit& unit) { return UnitPicturePath(unit.nation, unit.typeText.Text()); }

std::string NextPictureNameFallback(const std::string& path)
{
    std::string p = path;
    // The groups are tried in this order and the first hit returns. "GE Inf Co (a).bmp" gives "Inf
    // Co (a).bmp", then "Inf Co.bmp", then "Inf.bmp", then "".
    for (const char* nation : {"GE ", "UK ", "US ", "SU ", "IT ", "SS ", "AB ", "FR "})
        if (RemoveFirst(p, nation)) return p;
    for (const char* year : {"1939 ", "1940 ", "1941 ", "1942 ", "1943 ", "1944 ", "1945 "})
        if (RemoveFirst(p, year)) return p;
    for (const char* suffix : {" (3)", " (a)", " (3a)"})
        if (RemoveFirst(p, suffix)) return p;
    // The space or dot that must follow keeps " Co" from being cut out of a longer word such as "
    // Coastal".
    for (const char* size : {" Bty", " Plt", " Co", " Bn"})
        if (RemoveFirstFollowedBy(p, size, ". ")) return p;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (RemoveFirstFollowedBy(p, std::string(" - A") + c, ".")) return p;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (RemoveFirstFollowedBy(p, std::string(" - ") + c, ".")) return p;
    return "";
}
