#pragma once
// The full-screen presentation windows: a black backdrop laid behind the
// others, and a picture centred on black while a sound plays (the cover
// picture after the introduction, the victory screens at the end of a
// scenario). None of them holds game state.

#include <memory>

#include "mapview/Dib.h"
#include "mapview/DrawingHelpers.h"
#include "platform/core/Dialog.h"
#include "platform/gfx/Surface.h"
#include "shell/MciWave.h"

class SoundWnd;

// A dialog without caption or frame whose client area is black wherever
// nothing else is drawn; it composes its pixels on a surface of its own.
class PresentationDialog : public Dialog {
public:
    using Dialog::Dialog;

    bool PreCreateWindow(CreateParams& params) override;
    LRESULT OnPresentationEraseBkgnd();
    DECLARE_MESSAGE_MAP()

protected:
    // The client-sized surface the window shows.
    Surface& Canvas();
    void PresentCanvas(const Rect& area);

private:
    Surface canvas;
};

// Black, maximised, behind the introduction and the nuclear video; closed by its creator.
class BackdropDialog : public PresentationDialog {
public:
    BackdropDialog() : PresentationDialog("BlankDialog") {}
    bool OnInitDialog() override;
};

// What the two picture dialogs share: the picture centred on black, closed by
// a click or a key (OK) or by the end of the sound or the display time (Cancel).
class PictureWindow : public PresentationDialog {
public:
    static constexpr unsigned kDisplayTimer = 1;

    PictureWindow(const char* templateName, Window* parent, const char* pictureFile, unsigned displayMs);

    bool HasPicture() const { return picture != nullptr; }
    const Dib* Picture() const { return picture.get(); }
    // Where the picture's top-left corner goes in the client area.
    Point PictureOrigin() const;
    bool IsFirstPaint() const { return firstPaint; }

    bool OnInitDialog() override;
    bool PreTranslateMessage(const Message& m) override;
    void OnPicturePaint();
    void OnPictureButtonDown(unsigned flags, Point p);
    void OnPictureTimer(unsigned id);
    LRESULT OnSoundEnded(WPARAM, LPARAM);
    void OnPictureDestroy();
    DECLARE_MESSAGE_MAP()

protected:
    // Starts the sound on the first paint; false when there is none or it did
    // not start, so the display time runs instead.
    virtual bool StartSound() = 0;
    // On destroy: stops the sound when there is one; false when there was none.
    virtual bool StopSound() = 0;

private:
    std::unique_ptr<Dib> picture;
    DibPalette palette;
    unsigned displayMs;
    bool firstPaint = true;
};

// The cover picture: the sound plays through an MciWave of its own. Run modal.
class PictureDialog : public PictureWindow {
public:
    // soundFile null: no sound.
    PictureDialog(const char* templateName, Window* parent, const char* soundFile, const char* pictureFile,
                  unsigned displayMs);
    ~PictureDialog() override;
    const MciWave* Wave() const { return wave.get(); }

protected:
    bool StartSound() override;
    bool StopSound() override;

private:
    std::unique_ptr<MciWave> wave;
};

// A victory screen: the sound plays through the game's player. Created
// modeless on "BlankDialog" by its owner, which deletes it.
class VictoryPictureDialog : public PictureWindow {
public:
    // soundFile null: sound is off.
    VictoryPictureDialog(const char* soundFile, const char* pictureFile, SoundWnd* player, unsigned displayMs);
    ~VictoryPictureDialog() override;
    int SoundId() const { return soundId; }

protected:
    bool StartSound() override;
    bool StopSound() override;

private:
    String waveFile;
    bool hasWave = false;
    SoundWnd* player;
    int soundId = 0;
};
