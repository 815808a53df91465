/*
 * Starts the editor for the title that FindGameProgram reports and may start the launcher when the
 * editor ends. InitInstance applies the title's settings, reads the command line and only then
 * creates the frame, which needs both the settings and the scenario name. LauncherFlag, set while
 * parsing, is read again in ExitInstance.
 */
#include "editor/EditorApp.h"

#include <filesystem>
#include <sstream>

#include "editor/EditorMainFrame.h"
#include "editor/EditorMenuData.h"
#include "editor/TitleTable.h"
#include "mapview/DrawingHelpers.h"
#include "model/DateTime.h"
#include "model/GameBase.h"
#include "model/HexMap.h"
#include "model/Sides.h"
#include "platform/core/BitmapResources.h"
#include "platform/core/Files.h"
#include "platform/core/Window.h"

EditorApp::EditorApp() : Application("scnedit")
{
    // The editor's help is the book named after its own program.
    SetHelpFilePath("scnedit.hlp");
}

// The frame is owned here and is still null when InitInstance stopped before creating it.
EditorApp::~EditorApp() { delete frame; }

// row indexes kTitleTable without a test, so the caller has to rule out a negative one. The
// profile names must be in place before the frame loads its options.
void EditorApp::ApplyTitleSettings(int row)
{
    const TitleRow& title = kTitleTable[row];
    SetRegistryKey("Tessaly Softlab");
    GetProfile().SetNames("Tessaly Softlab", GameProfileName(row).Text());
    FirstYear = title.firstYear;
    LastYear = title.lastYear;
    SetSideNames(title.sideName0, title.sideName1);
    SetRussianNationsSide(title.nationSide);
    SetNightAirRule(false);
    DefaultVisibility = 5;
    AppTitleText.AssignText(title.displayTitle);
    SetAppName(title.displayTitle);
    PerTitleNumber = title.perTitleNumber;
}

// An f anywhere in a word that begins with a dash sets LauncherFlag, and so does a scenario name.
// The rest of the line is the name, blanks included: "-f My Battle.scn" gives the flag and "My
// Battle.scn".
void EditorApp::ParseEditorCommandLine(const char* text)
{
    if (text == nullptr || text[0] == '\0') return;
    std::istringstream stream{std::string(text)};
    auto skipBlanks = [&stream] {
        while (stream.peek() == ' ') stream.get();
    };
    skipBlanks();
    while (stream.peek() == '-') {
        int c;
        while ((c = stream.peek()) != std::char_traits<char>::eof() && c != ' ') {
            stream.get();
            if (c == 'f') LauncherFlag = 1;
        }
        skipBlanks();
    }
    std::string name;
    std::getline(stream, name);
    ScenarioFileName.AssignText(name.c_str());
    if (!name.empty()) LauncherFlag = 1;
}

bool EditorApp::InitInstance()
{
    const int row = FindGameProgram();
    if (row < 0) {
        ::MessageBox(nullptr, "Cannot determine main program in this directory", "Configuration Error", MB_OK);
        return false;
    }
    ApplyTitleSettings(row);
    ParseEditorCommandLine(CommandLine().Text());

    RegisterEditorResources();
    // The editor's pictures beside the game's ones of the same names.
    SetProgramPictureFolder("Editor");
    frame = new EditorMainFrame(ScenarioFileName.Text());
    frame->SetHexInfoTitleByte(kTitleTable[row].hexInfoByte);
    if (!frame->Create(kEditorCaption, WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr)) {
        return false;
    }
    SetMainWindow(frame);
    SetShowCommand(SW_SHOWMAXIMIZED);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    return true;
}

// The error_code overload makes a missing file a plain false instead of an exception. One execute
// bit of the three is enough.
bool StartFamilyLauncher()
{
    const std::filesystem::path launcher("./vb_start.exe");
    std::error_code error;
    if (!std::filesystem::is_regular_file(launcher, error)) return false;
    const auto perms = std::filesystem::status(launcher, error).permissions();
    using std::filesystem::perms;
    if ((perms & (perms::owner_exec | perms::group_exec | perms::others_exec)) == perms::none) return false;
    return StartProcess("./vb_start.exe", {}, SW_SHOW);
}

int EditorApp::ExitInstance()
{
    if (LauncherFlag) {
        WaitCursor wait;
        StartFamilyLauncher();
    }
    return Application::ExitInstance();
}
