/*
 * Turns a data-file name from a scenario into a path that can be opened. The name is brought to
 * '/' separators and cut into parts, and a name that leads out of the folders is refused before
 * the disk is asked. The parts are then matched one by one, each inside the folder the part before
 * it led to, first from the current folder and then from the scenario's.
 */
#include "model/DataFilePath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values, so bytes above 127 pass through unsigned char
    // first.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The entry of the folder named `part`: the exact name when it exists, else
// the first (in name order) that differs only in case; empty when none.
fs::path MatchEntry(const fs::path& folder, const std::string& part, bool wantFolder)
{
    std::error_code ec;
    const fs::path exact = folder / part;
    // With an error code these tests answer false for a missing entry instead of throwing.
    if (wantFolder ? fs::is_directory(exact, ec) : fs::is_regular_file(exact, ec)) return exact;
    std::vector<std::string> names;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (SameIgnoringCase(entry, part)) names.push_back(entry);
    }
    // Directory order is unspecified; sorting makes the choice repeatable: of "MAP.dat" and
    // "Map.dat" the first wins.
    std::sort(names.begin(), names.end());
    for (const std::string& entry : names) {
        const fs::path candidate = folder / entry;
        if (wantFolder ? fs::is_directory(candidate, ec) : fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace

bool ResolveDataFilePath(const String& name, const String& scenarioFolder, String& path)
{
    std::string text = name.Std();
    std::replace(text.begin(), text.end(), '\\', '/');
    std::vector<std::string> parts;
    std::size_t start = 0;
    bool climbs = !text.empty() && text[0] == '/';
    // Empty and "." parts drop out: "maps//./a.map" leaves "maps" and "a.map".
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        if (part == "..") climbs = true;
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    // A drive letter ("C:") is as absolute as a leading '/'.
    if (!parts.empty() && parts[0].size() == 2 && parts[0][1] == ':') climbs = true;
    // Set before any return, so refused names come back with '/' too.
    path = String(text);
    if (climbs) return false;
    if (parts.empty()) return true;

    // The empty path stands for the current folder, so matches there stay relative.
    std::vector<fs::path> folders{fs::path()};
    if (!scenarioFolder.Empty()) folders.push_back(fs::path(scenarioFolder.Std()));
    for (const fs::path& base : folders) {
        fs::path at = base;
        bool found = true;
        for (std::size_t i = 0; i < parts.size() && found; ++i) {
            // All parts but the last must be folders; the last must be a regular file.
            fs::path next = MatchEntry(at, parts[i], i + 1 < parts.size());
            if (next.empty())
                found = false;
            else
                at = next;
        }
        if (found) {
            path = String(at.string());
            return true;
        }
    }
    // Something that is no file (a pipe, a device) would make opening the
    // name wait for ever or read without end.
    std::error_code ec;
    if (fs::exists(fs::path(text), ec) && !fs::is_regular_file(fs::path(text), ec)) return false;
    return true;
}

String FolderOfPath(const String& path)
{
    return String(fs::path(path.Std()).parent_path().string());
}
