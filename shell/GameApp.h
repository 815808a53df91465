#pragma once
// The game's application object: process-wide defaults, the command line, and
// the main window shown maximised.

#include "model/String.h"
#include "platform/core/Application.h"

class MainFrame;

class GameApp : public Application {
public:
    GameApp();
    ~GameApp() override;

    bool InitInstance() override;
    int ExitInstance() override;
    // The command line without the program name.
    void ParseCommandLine(const char* text);

    MainFrame* Frame() const { return frame; }

    String StartFileName;
    int StartPlayMode = 0;  // 0 none, 1 host, 2 caller, 3 e-mail, 5 hot-seat, 6 lobby
    bool StartWithBattleFile = false;

private:
    MainFrame* frame = nullptr;
};

// The application's name text; the map checksum mixes it in.
inline constexpr const char* kAppTitle = "Tarvel '51";
