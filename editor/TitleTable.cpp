/*
 * Matches the rows of the title table against the files present, to tell which game the editor is
 * serving. FindGameProgram asks GameProgramFile about each row in turn, and GameProfileName uses
 * the same lookup when no ini file gives the name. Nothing is cached, so each call looks at the
 * disk again.
 */
#include "editor/TitleTable.h"

#include <filesystem>
#include <string>

#include "platform/core/Files.h"
#include "platform/core/Profile.h"

// Rows after the first are reserved for other titles of the family; no program
// of this project carries their folder names.
const TitleRow kTitleTable[kTitleCount] = {
    {"tarvel51", "Tarvel '51", 1939, 1945, "Russian", "Axis", 4, 1, 0},
    {"tv-reserved-01", "Reserved Title 1", 1939, 1945, "Side A", "Side B", 4, 1, 0},
    {"tv-reserved-02", "Reserved Title 2", 1939, 1945, "Side A", "Side B", 4, 1, 0},
    {"tv-reserved-03", "Reserved Title 3", 1939, 1945, "Side A", "Side B", 4, 1, 0},
    {"tv-reserved-04", "Reserved Title 4", 1939, 1945, "Side A", "Side B", 4, 1, 0},
    {"tv-reserved-05", "Reserved Title 5", 1939, 1945, "Side A", "Side B", 4, 1, 0},
    {"tv-reserved-06", "Reserved Title 6", 1939, 1945, "Side A", "Side B", 4, 1, 0},
    {"tv-reserved-07", "Reserved Title 7", 1939, 1945, "Side A", "Side B", 4, 1, 0},
    {"tv-reserved-08", "Reserved Title 8", 1939, 1945, "Side A", "Side B", 4, 1, 0},
    {"tv-reserved-09", "Reserved Title 9", 1939, 1945, "Side A", "Side B", 4, 1, 0},
    {"tv-reserved-10", "Reserved Title 10", 1939, 1945, "Side A", "Side B", 4, 1, 0},
    {"tv-reserved-11", "Reserved Title 11", 1939, 1945, "Side A", "Side B", 4, 1, 0},
    {"tv-reserved-12", "Reserved Title 12", 1939, 1945, "Side A", "Side B", 4, 1, 0},
};

namespace {

// The error code overload keeps a missing or unreadable path from throwing; it simply counts as no
// program.
bool IsProgramFile(const String& name)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(name.Text()), error);
}

}  // namespace

String GameProgramFile(int row)
{
    if (row < 0 || row >= kTitleCount) return String();
    const std::string folder = kTitleTable[row].folderName;
    for (const std::string& name : {folder, folder + ".exe"}) {
        if (!FileExists(name.c_str())) continue;
        String found = ResolveFileName(name.c_str());
        // A directory may bear the bare folder name. It is passed over, and the search goes on to
        // the ".exe" name.
        if (IsProgramFile(found)) return found;
    }
    return String();
}

// Table order decides: if programs of several titles are present, the lowest row wins.
int FindGameProgram()
{
    for (int row = 0; row < kTitleCount; ++row) {
        if (!GameProgramFile(row).Empty()) return row;
    }
    return -1;
}

String GameProfileName(int row)
{
    if (row < 0 || row >= kTitleCount) return String();
    const std::string folder = kTitleTable[row].folderName;
    const std::string makerFolder = Profile::ConfigFolder() + "/Tessaly Softlab";
    for (const String& file : FindFiles(makerFolder.c_str(), (folder + ".ini").c_str())) {
        std::string name = file.Text();
        // The search pattern ends in ".ini", so the last four characters are the extension:
        // "tarvel51.ini" gives "tarvel51". The name keeps the spelling found on disk.
        return String(name.substr(0, name.size() - 4).c_str());
    }
    std::string program = std::filesystem::path(GameProgramFile(row).Text()).filename().string();
    // The length test keeps a file called just ".exe" from being cut to nothing.
    if (program.size() > 4 && MatchFilePattern("*.exe", program.c_str())) program.resize(program.size() - 4);
    // With neither an ini file nor a program, the table's folder name serves, so a valid row still
    // gets a name.
    return String(program.empty() ? folder.c_str() : program.c_str());
}
