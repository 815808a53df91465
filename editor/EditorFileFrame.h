#pragma once
// The File and Scenario menus: the battle object as a document, read and
// written through the scenario reader and writer, followed by the editor's
// trailer (an author line, then the description lines).

#include <iosfwd>
#include <string>
#include <vector>

#include "editor/EditorViewFrame.h"

class EditorFileFrame : public EditorViewFrame {
public:
    explicit EditorFileFrame(const char* startupFileName);

    void NewDocument() override { NewScenario(); }
    bool ReadFromStream(std::istream& stream) override { return ReadScenarioDocument(stream); }
    bool WriteToStream(std::ostream& stream) override { return WriteScenarioDocument(stream); }
    void GetOpenSpec(FileSpec& spec) override;
    void GetSaveSpec(FileSpec& spec) override;
    bool StartupOpen() override;
    std::string ReadFailureDetail() override { return ReadFailure; }

    void NewScenario();
    bool ReadScenarioDocument(std::istream& stream);
    bool WriteScenarioDocument(std::ostream& stream);
    void WriteDocumentTrailer(std::ostream& stream) const;
    bool OpenScenarioFile(const char* name);
    void EditDescription();
    void EditHeader();
    void EditAirSupport();
    void ShowMissingPictures();
    void ShowFileNames();
    void SaveScenario() { SaveDocument(); }
    void SaveScenarioAs() { SaveDocumentAs(); }

    String StartupFileName;
    String AuthorLine;
    std::vector<String> DescriptionLines;

    DECLARE_MESSAGE_MAP()

private:
    // Reads the scenario text and the trailer; a failed scenario leaves an
    // empty battle object.
    bool ReadDocumentBody(std::istream& stream);
    // One of the three data files; false on Cancel.
    bool ChooseDataFile(String& name, const char* extension, const char* filter);
    void ResetToEmptyScenario();
    // Why the last read failed, kept from before the battle was emptied.
    std::string ReadFailure;
};
