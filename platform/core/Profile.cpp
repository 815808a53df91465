/*
 * Keeps settings as sections of key=value lines in a text file under the user's configuration
 * folder. SetNames fixes the path and has to run first: without a path, reads give their defaults
 * and writes fail. The getters parse the whole file on each call; a write parses it, changes one
 * entry and replaces the file, so no parsed copy is kept between calls. Only sections and entries
 * survive a write, not comments or lines the parser skips.
 */
#include "platform/core/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <vector>

namespace {

// A profile file beyond this size is damaged; only its start is read.
constexpr std::streamsize kMaxProfileBytes = 1 << 20;

struct Entry {
    std::string key;
    std::string value;
};
// Sections and entries keep their file order, and repeated names stay separate.
struct Section {
    std::string name;
    std::vector<Entry> entries;
};

// Strips '\r' too, because the file is read as binary and getline removes only '\n'.
std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r");
    // For " a b " b is 1 and e is 3, so three characters remain: "a b".
    return s.substr(b, e - b + 1);
}

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// A name fit for one path component.
std::string Component(const char* name)
{
    std::string out;
    for (const char* p = name; p && *p; ++p)
        out += (*p == '/' || *p == '\\') ? '_' : *p;
    // A leading dot would hide the file or, as "..", climb out of the folder; ".." becomes "_.".
    if (!out.empty() && out[0] == '.')
        out[0] = '_';
    return out;
}

// Keys and values hold one line each.
std::string OneLine(const char* text)
{
    std::string out(text ? text : "");
    for (char& c : out) {
        // A line break inside a value would be read back as a new entry or section; "a\n[b]"
        // becomes "a [b]".
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return out;
}

std::vector<Section> ReadFile(const std::string& path)
{
    std::vector<Section> sections;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened counts as empty, so reads fall back to defaults and a first
    // write starts from nothing.
    if (!in)
        return sections;
    std::string data(static_cast<size_t>(kMaxProfileBytes), '\0');
    in.read(data.data(), kMaxProfileBytes);
    // A file shorter than the limit ends the read early; gcount tells how much of the buffer is
    // real.
    data.resize(static_cast<size_t>(in.gcount()));
    std::istringstream lines(data);
    std::string line;
    Section* cur = nullptr;
    while (std::getline(lines, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            if (close == std::string::npos)
                continue;
            sections.push_back(Section{Trim(t.substr(1, close - 1)), {}});
            // Set again after every push_back, since growth of the vector may move the sections.
            cur = &sections.back();
            continue;
        }
        size_t eq = t.find('=');
        // Entries ahead of the first section header have no owner and are dropped.
        if (eq == std::string::npos || cur == nullptr)
            continue;
        // Splits at the first '=' only: "a = b=c" gives key "a" and value "b=c".
        cur->entries.push_back(Entry{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))});
    }
    return sections;
}

bool MakeFolders(const std::string& path)
{
    // Creates each folder that ends before a slash; the last component is the file itself and is
    // left out. Starting at 1 skips the root slash, which would give an empty name.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/')
            continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Whole file through a temporary beside it, synced, then renamed over the old one.
bool WriteFileAtomically(const std::string& path, const std::string& content)
{
    if (!MakeFolders(path))
        return false;
    // The same folder keeps the rename within one file system, and the process id keeps two
    // processes off each other's temporary.
    std::string tmp = path + ".tmp" + std::to_string(getpid());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char* p = content.data();
    size_t left = content.size();
    bool ok = true;
    // write may accept fewer bytes than asked, so the loop continues from where it stopped.
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Synced before the rename, so that a crash does not leave the real name on unwritten data.
    if (ok && fsync(fd) != 0)
        ok = false;
    if (close(fd) != 0)
        ok = false;
    if (ok && rename(tmp.c_str(), path.c_str()) != 0)
        ok = false;
    // On failure the temporary goes and the old profile remains as it was.
    if (!ok)
        unlink(tmp.c_str());
    return ok;
}

// The result points into sections and is valid only while that vector lives unchanged. A key
// missing from one section is still sought in later ones of the same name.
const Entry* Find(const std::vector<Section>& sections, const char* section, const char* key)
{
    for (const Section& s : sections) {
        if (!Same(s.name, section))
            continue;
        for (const Entry& e : s.entries) {
            if (Same(e.key, key))
                return &e;
        }
    }
    return nullptr;
}

}  // namespace

std::string Profile::ConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path is accepted; otherwise the folder is .config under HOME, or under the
    // current directory when HOME is unset or empty.
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.config";
}

void Profile::SetNames(const char* maker, const char* program)
{
    std::string folder = ConfigFolder();
    std::string m = Component(maker);
    std::string p = Component(program);
    if (p.empty())
        p = "program";
    // Maker "A/B" and program "Game" give A_B/Game.ini below the folder; an empty maker drops that
    // level.
    filePath = m.empty() ? folder + "/" + p + ".ini" : folder + "/" + m + "/" + p + ".ini";
}

int Profile::GetInt(const char* section, const char* key, int def) const
{
    std::vector<Section> sections = ReadFile(filePath);
    const Entry* e = Find(sections, section, key);
    if (e == nullptr)
        return def;
    const char* s = e->value.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would spoil the test
    // below.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // No leading number or one outside int gives the default; text after the digits is ignored, so
    // "12abc" reads as 12.
    if (end == s || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return def;
    return static_cast<int>(v);
}

String Profile::GetString(const char* section, const char* key, const char* def) const
{
    std::vector<Section> sections = ReadFile(filePath);
    const Entry* e = Find(sections, section, key);
    return e ? String(e->value.c_str()) : String(def ? def : "");
}

bool Profile::WriteInt(const char* section, const char* key, int value)
{
    return WriteString(section, key, std::to_string(value).c_str());
}

bool Profile::WriteString(const char* section, const char* key, const char* value)
{
    // A null value is not refused: it asks for the entry to be removed.
    if (section == nullptr || key == nullptr || filePath.empty())
        return false;
    std::vector<Section> sections = ReadFile(filePath);
    Section* target = nullptr;
    for (Section& s : sections) {
        if (Same(s.name, section)) {
            target = &s;
            break;
        }
    }
    if (target == nullptr) {
        // Nothing to remove, so the file is left untouched.
        if (value == nullptr)
            return true;
        sections.push_back(Section{OneLine(section), {}});
        target = &sections.back();
    }
    bool done = false;
    for (size_t i = 0; i < target->entries.size(); ++i) {
        if (Same(target->entries[i].key, key)) {
            if (value == nullptr)
                target->entries.erase(target->entries.begin() + static_cast<long>(i));
            else
                target->entries[i].value = OneLine(value);
            done = true;
            break;
        }
    }
    // The key is trimmed because ReadFile trims keys as well.
    if (!done && value != nullptr)
        target->entries.push_back(Entry{Trim(OneLine(key)), OneLine(value)});
    std::string out;
    for (const Section& s : sections) {
        out += "[" + s.name + "]\n";
        for (const Entry& e : s.entries)
            out += e.key + "=" + e.value + "\n";
        out += "\n";
    }
    return WriteFileAtomically(filePath, out);
}
