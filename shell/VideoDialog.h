#pragma once
// Plays a video clip in a window of the clip's size, centred on the screen,
// and closes itself when the clip ends, fails part-way, or cannot be played at
// all (missing, unreadable, without a picture). Run modal. The pictures are
// paced by a window timer and shown at their time stamps.

#include "platform/video/VideoPlayer.h"
#include "shell/PresentationDialogs.h"

// What the player reports of its mode.
enum VideoMode : unsigned {
    MCI_MODE_NOT_READY = 524,
    MCI_MODE_STOP = 525,
    MCI_MODE_PLAY = 526,
};

class VideoDialog : public PresentationDialog {
public:
    static constexpr unsigned kFrameTimer = 1;

    VideoDialog(const char* templateName, Window* parent, const char* fileName);
    ~VideoDialog() override;

    const VideoPlayer& Player() const { return player; }
    bool IsPlaying() const { return playing; }

    bool OnInitDialog() override;
    void OnVideoPaint();
    void OnVideoTimer(unsigned id);
    void OnVideoDestroy();
    // A change of the player's mode: the end and a failure close the dialog.
    void OnNotifyMode(unsigned mode);
    DECLARE_MESSAGE_MAP()

private:
    void ShowFrame();

    String fileName;
    VideoPlayer player;
    bool playing = false;
};
