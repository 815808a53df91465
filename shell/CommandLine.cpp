/*
 * Turns the command line into start settings. Leading words that begin with '-' are read letter by
 * letter, and the rest of the line, spaces included, becomes the start file name.
 */
#include "shell/GameApp.h"

#include <sstream>

void GameApp::ParseCommandLine(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    std::istringstream stream{std::string(text)};
    auto skipBlanks = [&stream] {
        while (stream.peek() == ' ') {
            stream.get();
        }
    };
    skipBlanks();
    while (stream.peek() == '-') {
        int c;
        // Letters combine within a word: "-eo" sets mode 3 and the battle file flag. The last mode
        // letter wins.
        while ((c = stream.peek()) != std::char_traits<char>::eof() && c != ' ') {
            stream.get();
            switch (c) {
            case 'c': StartPlayMode = 2; break;
            case 'e': StartPlayMode = 3; break;
            case 'h': StartPlayMode = 1; break;
            case 'l': StartPlayMode = 6; break;
            case 't': StartPlayMode = 5; break;
            case 'o': StartWithBattleFile = true; break;
            default: break;  // 'f' and everything else: no effect
            }
        }
        skipBlanks();
    }
    if (stream.peek() != std::char_traits<char>::eof()) {
        StartFileName.ReadLine(stream);
    }
}
