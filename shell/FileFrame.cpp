#include "shell/FileFrame.h"

#include <fstream>

#include "ai/GameState.h"
#include "mapview/DrawingHelpers.h"
#include "model/DataFilePath.h"
#include "shell/MenuIds.h"

BEGIN_MESSAGE_MAP(FileFrame, ViewFrame)
    ON_COMMAND(ID_FILE_EXIT, OnFileExit)
END_MESSAGE_MAP()

FileFrame::FileFrame(const char* startFileName, int startPlayMode, bool startWithBattleFile)
    : StartFileName(startFileName ? startFileName : ""),
      StartPlayMode(startPlayMode),
      StartWithBattleFile(startWithBattleFile)
{
}

bool FileFrame::StartUpGame()
{
    if (!CoreFrame::StartUpGame()) {
        return false;
    }
    if (StartFileName.Empty() || StartWithBattleFile) {
        return true;
    }
    return StartScenario(StartFileName.Text());
}

bool FileFrame::StartScenario(const char* path)
{
    std::ifstream stream(path);
    if (!stream.is_open()) {
        MessageBox("Unable to open scenario file", "File Read Error", MB_ICONEXCLAMATION);
        return false;
    }
    String report;
    bool result;
    {
        WaitCursor wait;
        Game->scenarioFolder = FolderOfPath(String(path));
        result = Game->StartNewBattleWithMaps(stream, report, DefaultOptionalRules);
    }
    if (!result) {
        MessageBox("Error reading scenario file", "File Read Error", MB_ICONEXCLAMATION);
    }
    AfterGameLoaded();
    SetModified(true);
    RefreshAfterTurnChange();
    const int side = Game->turnState.sideToMove;
    if (!Game->HasFogOfWar(side)) {
        ShowCommandReport(report.Text(), side);
    }
    return result;
}
