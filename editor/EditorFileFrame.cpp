/*
 * Treats the battle object as a document: builds it from three data files, reads and writes it as
 * scenario text plus a trailer, and edits its header, description and air support. The stream
 * override goes through ReadScenarioDocument and a startup file through OpenScenarioFile; both
 * rely on ReadDocumentBody, which leaves either the battle it read or an emptied one and then
 * refreshes the window. ModifiedFlag and DocumentPath must stay in step with the battle: a failed
 * read clears both, and a confirmed edit sets the flag.
 */
#include "editor/EditorFileFrame.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <string>

#include "ai/GameState.h"
#include "editor/AirSupportDialog.h"
#include "editor/DescDialog.h"
#include "editor/EditorIds.h"
#include "editor/HeaderDialog.h"
#include "editor/PlacementPalette.h"
#include "mapview/MapView.h"
#include "mapview/DrawingHelpers.h"
#include "mapview/HexInfoWnd.h"
#include "shell/FileDialogs.h"

BEGIN_MESSAGE_MAP(EditorFileFrame, EditorViewFrame)
    ON_COMMAND(ID_EDITOR_FILE_NEW, NewDocumentCommand)
    ON_COMMAND(ID_EDITOR_FILE_OPEN, OpenDocument)
    ON_COMMAND(ID_EDITOR_FILE_SAVE, SaveScenario)
    ON_COMMAND(ID_EDITOR_FILE_SAVE_AS, SaveScenarioAs)
    ON_COMMAND(ID_EDITOR_MISSING_PICTURES, ShowMissingPictures)
    ON_COMMAND(ID_EDITOR_FILE_NAMES, ShowFileNames)
    ON_COMMAND(ID_EDITOR_FILE_EXIT, OnFileExit)
    ON_COMMAND(ID_SCENARIO_DESCRIPTION, EditDescription)
    ON_COMMAND(ID_SCENARIO_HEADER, EditHeader)
    ON_COMMAND(ID_SCENARIO_AIR_SUPPORT, EditAirSupport)
END_MESSAGE_MAP()

EditorFileFrame::EditorFileFrame(const char* startupFileName) : StartupFileName(startupFileName ? startupFileName : "") {}

void EditorFileFrame::GetOpenSpec(FileSpec& spec)
{
    spec = FileSpec(0x100C, "Scenario Files (*.scn)|*.scn|", "scn", false);
}

void EditorFileFrame::GetSaveSpec(FileSpec& spec)
{
    spec = FileSpec(0xE, "Scenario Files (*.scn)|*.scn|", "scn", false);
    spec.SetFileSpecDefaultName("scenario.scn");
}

// Clears the three file names along with the data, so an emptied battle does not still point at
// the files of the failed scenario. ResizeGrids comes after the map reset because the grids have
// to match the map that is left.
void EditorFileFrame::ResetToEmptyScenario()
{
    game->ResetScenario();
    game->map.ResetHexMap();
    game->oob.ClearOrderOfBattle();
    game->mapFileName.AssignText("");
    game->oobFileName.AssignText("");
    game->parameterFileName.AssignText("");
    game->ResizeGrids();
    AuthorLine.AssignText("");
    DescriptionLines.clear();
}

bool EditorFileFrame::ChooseDataFile(String& name, const char* extension, const char* filter)
{
    OpenFileDialog dialog(extension, name.Text(), 0x100C, filter, this);
    if (dialog.DoModal() != IDOK) return false;
    // Keeps the file name and drops the folder: choosing C:\data\alps.map stores "alps.map". On
    // Cancel the function has already returned, so the name passed in is unchanged.
    name.AssignText(std::filesystem::path(dialog.GetPathName().Text()).filename().string().c_str());
    UpdateWindow();
    return true;
}

// The || chain stops at the first Cancel. Choosing alps.map and then cancelling the second dialog
// leaves alps.map, main.oob and main.pdt as names, while the loaded map and units are untouched.
void EditorFileFrame::NewScenario()
{
    // The battle on the screen stays whole until all three files are chosen;
    // only the names move, each as its dialog says OK.
    game->mapFileName.AssignText("main.map");
    game->oobFileName.AssignText("main.oob");
    game->parameterFileName.AssignText("main.pdt");
    if (!ChooseDataFile(game->mapFileName, "map", "Map Files (*.map)|*.map|") ||
        !ChooseDataFile(game->oobFileName, "oob", "Oob Files (*.oob)|*.oob|") ||
        !ChooseDataFile(game->parameterFileName, "pdt", "Pdt Files (*.pdt)|*.pdt|")) {
        // The names differ from any saved copy, so Exit asks again.
        ModifiedFlag = true;
        return;
    }
    // From here on the old battle is given up. The old author and description go too, since they
    // belong to the scenario being replaced.
    game->ResetAiControl();
    AuthorLine.AssignText("");
    DescriptionLines.clear();
    game->ResetScenario();
    game->editorStrategyForm = true;
    if (!game->LoadDataFiles()) {
        const std::string why = game->ReadFailureText();
        MessageBox(why.empty() ? "Error reading module data" : ("Error reading module data\n" + why).c_str(), "Startup Error",
                   MB_OK);
        // No half-read map or order of battle; the names stay for the next try.
        game->map.ResetHexMap();
        game->oob.ClearOrderOfBattle();
        game->ResizeGrids();
        ModifiedFlag = false;
        DocumentPath.AssignText("");
    }
    // Runs after a failed load as well, then showing the emptied battle. It precedes the two modal
    // dialogs so that the window behind them already shows the new state.
    RefreshFromData();
    EditHeader();
    EditDescription();
}

bool EditorFileFrame::ReadDocumentBody(std::istream& stream)
{
    DescriptionLines.clear();
    AuthorLine.AssignText("");
    ReadFailure.clear();
    const bool result = game->ResetAndReadScenario(stream, true);
    if (result) {
        std::string line;
        // The scenario reader stops inside its last line, so this call uses up the remainder;
        // without it the author would be read as an empty string. With "0", "A", "B", "C" on four
        // lines, AuthorLine becomes A and the description gets B and C. A file that ends after the
        // "0" line leaves both empty.
        std::getline(stream, line);  // the rest of the terminating "0" line
        if (std::getline(stream, line)) {
            // Strips the carriage return that stays on a line when a file with CR LF endings is
            // read without newline translation.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            AuthorLine.AssignText(line.c_str());
        }
        while (std::getline(stream, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            DescriptionLines.emplace_back(String(line.c_str()));
        }
    } else {
        // Must be fetched before the reset on the next line, which works on the same battle object
        // that holds the text.
        ReadFailure = game->ReadFailureText();
        ResetToEmptyScenario();
    }
    game->editorStrategyForm = true;
    RefreshFromData();
    return result;
}

bool EditorFileFrame::ReadScenarioDocument(std::istream& stream)
{
    UpdateWindow();
    WaitCursor wait;
    const bool result = ReadDocumentBody(stream);
    if (!result) {
        // Nothing may be saved over the file that failed.
        DocumentPath.AssignText("");
        ModifiedFlag = false;
    }
    return result;
}

// The author line is written even when empty, because ReadDocumentBody takes the first trailer
// line as the author; leaving it out would turn the first description line into the author.
void EditorFileFrame::WriteDocumentTrailer(std::ostream& stream) const
{
    stream << AuthorLine.Text() << '\n';
    for (const String& line : DescriptionLines) stream << line.Text() << '\n';
}

bool EditorFileFrame::WriteScenarioDocument(std::ostream& stream)
{
    WaitCursor wait;
    game->editorStrategyForm = true;
    const bool result = game->WriteScenario(stream);
    WriteDocumentTrailer(stream);
    return result;
}

// A file that cannot be opened returns before anything is reset, so the current battle survives; a
// file that opens but fails to read leaves an empty one.
bool EditorFileFrame::OpenScenarioFile(const char* name)
{
    std::ifstream file(name, std::ios::in);
    if (!file.is_open()) {
        MessageBox("Unable to open scenario file", "File Read Error", MB_ICONEXCLAMATION);
        return false;
    }
    // Declared outside the block so that the wait cursor ends with the block, before a message box
    // can appear.
    bool result;
    {
        WaitCursor wait;
        // Set before the read so that the folder is already known while the battle is being
        // loaded.
        game->scenarioFolder.AssignText(std::filesystem::path(name).parent_path().string().c_str());
        result = ReadDocumentBody(file);
    }
    file.close();
    if (!result) {
        MessageBox(FileReadErrorText("Error reading scenario file", name, ReadFailure).c_str(), "File Read Error",
                   MB_ICONEXCLAMATION);
        ModifiedFlag = false;
        DocumentPath.AssignText("");
        return false;
    }
    // No current path: File/Save asks for a name.
    ModifiedFlag = true;
    return true;
}

// A file name given at startup takes precedence over the PromptForScenario setting. The result is
// true even if opening fails or is cancelled, so the editor still starts.
bool EditorFileFrame::StartupOpen()
{
    UpdateWindow();
    if (!StartupFileName.Empty()) {
        OpenScenarioFile(StartupFileName.Text());
    } else if (PromptForScenario) {
        OpenDocument();
    }
    return true;
}

void EditorFileFrame::EditDescription()
{
    DescDialog dialog(this);
    dialog.LoadDescDialog(AuthorLine, DescriptionLines);
    if (dialog.DoModal() != IDOK) return;
    // Copied back on OK alone; Cancel keeps the old text and leaves ModifiedFlag as it was.
    AuthorLine = dialog.AuthorLine;
    DescriptionLines = dialog.DescriptionLines;
    ModifiedFlag = true;
}

void EditorFileFrame::ShowMissingPictures()
{
    const String& missing = hexInfo->MissingPictures();
    if (missing.Empty()) {
        MessageBox("No unit pictures are missing", "Missing Unit Pictures", MB_OK);
    } else {
        MessageBox(ConcatTextString("The following unit pictures are missing:\n", missing).Text(),
                   "Missing Unit Pictures", MB_OK);
    }
}

void EditorFileFrame::ShowFileNames()
{
    std::string text = "Map filename: ";
    text += game->mapFileName.Text();
    text += "\nOob filename: ";
    text += game->oobFileName.Text();
    text += "\nPdt filename: ";
    text += game->parameterFileName.Text();
    MessageBox(text.c_str(), "Scenario File Names", MB_OK);
}

void EditorFileFrame::EditHeader()
{
    HeaderDialog dialog(this, HeaderValues::FromGame(*game));
    if (dialog.DoModal() != IDOK) return;
    // The new values must be in the battle first, because the title and the ground condition set
    // below are taken from it.
    dialog.Values().StoreInGame(*game);
    ShowScenarioTitle();
    map->SetGroundCondition(game->conditions, true);
    hexInfo->ReloadUnitPictures();
    RedrawHotSpot();
    ModifiedFlag = true;
}

void EditorFileFrame::EditAirSupport()
{
    AirSupportDialog dialog(this, game.get());
    dialog.DoModal();
    // The dialog receives the battle itself, so Changed() decides here and not the DoModal result.
    // The palette is then rebuilt with the current selection passed along.
    if (!dialog.Changed()) return;
    UpdateWindow();
    palette->RebuildPalette(PaletteSelectionA, PaletteSelectionB);
    ModifiedFlag = true;
}
