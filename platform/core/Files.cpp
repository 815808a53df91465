/*
 * Maps stored file names, with backslashes and arbitrary letter case, onto a case-sensitive file
 * system, and lists folders by wildcard. ResolveFileName does the mapping one path part at a time;
 * the existence checks, folder listings and process start pass their names through it first.
 * Nothing is cached, so each call reads the disk again.
 */
#include "platform/core/Files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <strings.h>

#include "platform/core/Backend.h"

namespace {

// Empty parts vanish, so "a//b/" gives "a" and "b". A leading '/' is lost as well, and the caller
// has to remember it.
std::vector<std::string> SplitParts(const std::string& s)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == '/') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    return parts;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// An empty folder adds no slash, which keeps a relative path from turning into an absolute one.
std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder == "/")
        return "/" + name;
    return folder + "/" + name;
}

// The entry of folder whose name equals part without regard to case; the
// alphabetically first when several do.
bool FindNoCase(const std::string& folder, const std::string& part, std::string& found)
{
    DIR* d = opendir(folder.empty() ? "." : folder.c_str());
    if (d == nullptr)
        return false;
    bool any = false;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, part.c_str()) == 0) {
            // readdir gives no fixed order, so the smallest name in byte order wins: of "map" and
            // "Map", "Map" is chosen whichever comes first.
            if (!any || std::string(e->d_name) < found)
                found = e->d_name;
            any = true;
        }
    }
    closedir(d);
    return any;
}

// On a mismatch the last '*' takes one more character and matching restarts behind it. For "*.btl"
// and "a.b.btl", the first '.' and 'b' match, 't' fails against '.', and the retries then reach
// ".btl". Earlier stars need no retry. The casts to unsigned char matter because tolower is
// undefined for negative char values.
bool MatchFrom(const char* p, const char* n)
{
    // Iterative match with one backtrack point for the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p == '?' || (*p && std::tolower(static_cast<unsigned char>(*p)) ==
                                           std::tolower(static_cast<unsigned char>(*n)))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up; stars left in the pattern can match nothing, but any other character
    // means failure.
    while (*p == '*')
        ++p;
    return *p == '\0';
}

}  // namespace

String ResolveFileName(const char* stored)
{
    std::string name(stored ? stored : "");
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty())
        return String();
    bool absolute = name[0] == '/';
    std::vector<std::string> parts = SplitParts(name);
    std::string path = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string exact = Join(path, part);
        // An exact match goes first, which saves a folder scan and keeps a correctly stored name
        // from being swapped for a case variant.
        if (part == "." || part == ".." || Exists(exact)) {
            path = exact;
            continue;
        }
        std::string found;
        // Parts resolved so far keep their real case. If only "data" exists, "DATA\New\x.btl"
        // becomes "data/New/x.btl", usable for creating a file.
        if (!FindNoCase(path, part, found)) {
            // Nothing matches: the rest as stored.
            for (size_t k = i; k < parts.size(); ++k)
                path = Join(path, parts[k]);
            return String(path.c_str());
        }
        path = Join(path, found);
    }
    return String(path.c_str());
}

bool FileExists(const char* stored)
{
    // Resolving returns a path even when nothing is there, so the result still has to be tested.
    String p = ResolveFileName(stored);
    return !p.Empty() && Exists(p.Std());
}

bool FolderExists(const char* stored)
{
    String p = ResolveFileName(stored);
    struct stat st;
    return !p.Empty() && stat(p.Text(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A dot in the pattern is literal, so "*.*" misses names without one. A null pattern counts as
// empty and matches only an empty name.
bool MatchFilePattern(const char* pattern, const char* name)
{
    return MatchFrom(pattern ? pattern : "", name ? name : "");
}

std::vector<String> FindFiles(const char* folder, const char* pattern)
{
    std::vector<std::string> names;
    std::string dir = (folder && *folder) ? ResolveFileName(folder).Std() : ".";
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return {};
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == ".." || !MatchFilePattern(pattern, n.c_str()))
            continue;
        struct stat st;
        // readdir names are relative to the listed folder, so they are joined to it before stat.
        // stat follows links, so a link to a regular file is listed.
        if (stat(Join(dir, n).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = strcasecmp(a.c_str(), b.c_str());
        // Names equal but for case fall back to byte order, which makes the result independent of
        // the folder's own order.
        return c != 0 ? c < 0 : a < b;
    });
    std::vector<String> out;
    out.reserve(names.size());
    for (const std::string& n : names)
        out.emplace_back(n.c_str());
    return out;
}

std::vector<FoundFile> FindFilesWithTimes(const char* folder, const char* pattern)
{
    const std::string dir = (folder && *folder) ? ResolveFileName(folder).Std() : ".";
    std::vector<FoundFile> out;
    for (const String& name : FindFiles(folder, pattern)) {
        struct stat st;
        FoundFile f;
        f.name = name;
        // A file that disappears after the listing stays in the result with writeTime 0.
        if (stat(Join(dir, name.Std()).c_str(), &st) == 0) f.writeTime = static_cast<long long>(st.st_mtime);
        out.push_back(f);
    }
    return out;
}

std::vector<String> FindFilesSpec(const char* spec)
{
    std::string s(spec ? spec : "");
    std::replace(s.begin(), s.end(), '\\', '/');
    size_t slash = s.rfind('/');
    if (slash == std::string::npos)
        return FindFiles(".", s.c_str());
    // With the only slash at the front, the folder is the root; an empty string would make
    // FindFiles search the current folder. "maps\*.btl" splits into "maps" and "*.btl".
    std::string folder = slash == 0 ? "/" : s.substr(0, slash);
    return FindFiles(folder.c_str(), s.substr(slash + 1).c_str());
}

bool StartProcess(const char* program, const std::vector<String>& args, int showCommand)
{
    if (program == nullptr || *program == '\0')
        return false;
    // A name that matches nothing here comes back with its case unchanged, ready for the PATH
    // search.
    String resolved = ResolveFileName(program);
    // A program in the current folder must be named by path, or the PATH search would miss it.
    std::string p = resolved.Std();
    if (p.find('/') == std::string::npos && Exists(p))
        p = "./" + p;
    return PlatformBackend().StartProcess(String(p.c_str()), args, showCommand);
}
