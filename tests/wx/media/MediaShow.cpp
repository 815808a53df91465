// media_show: runs the presentation windows on the wx backend the way the
// game's start-up and end of scenario do, and writes what happened, with
// milliseconds since its start, to a log for the test script. Tests only.
//
// media_show [--clip FILE] [--picture FILE] [--sound FILE | --no-sound]
//            [--victory PICTURE [--victory-sound FILE]] [--log FILE]
// from the data folder; the defaults are the introduction's files.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Application.h"
#include "shell/PresentationDialogs.h"
#include "shell/SoundWnd.h"
#include "shell/VideoDialog.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kStart = Clock::now();
std::FILE* logFile = stdout;

void Log(const char* what, int value = 0)
{
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kStart).count();
    std::fprintf(logFile, "%lld %s %d\n", ms, what, value);
    std::fflush(logFile);
}

class LoggedVideoDialog : public VideoDialog {
public:
    using VideoDialog::VideoDialog;
    bool OnInitDialog() override
    {
        bool r = VideoDialog::OnInitDialog();
        Rect w = GetWindowRect();
        Log(IsPlaying() ? "video-playing" : "video-refused", w.Width() * 10000 + w.Height());
        return r;
    }
};

class LoggedPictureDialog : public PictureDialog {
public:
    using PictureDialog::PictureDialog;
    bool OnInitDialog() override
    {
        bool r = PictureDialog::OnInitDialog();
        Log(HasPicture() ? "picture-shown" : "picture-missing");
        return r;
    }
};

struct Options {
    std::string clip = "Media/intro.avi";
    std::string picture = "cover.bmp";
    std::string sound = "Media/cover.wav";
    bool withSound = true;
    std::string victory;
    std::string victorySound;
};

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        auto next = [&](std::string& into) {
            if (i + 1 < argc)
                into = argv[++i];
        };
        if (!std::strcmp(argv[i], "--clip")) next(o.clip);
        else if (!std::strcmp(argv[i], "--picture")) next(o.picture);
        else if (!std::strcmp(argv[i], "--sound")) next(o.sound);
        else if (!std::strcmp(argv[i], "--no-sound")) o.withSound = false;
        else if (!std::strcmp(argv[i], "--victory")) next(o.victory);
        else if (!std::strcmp(argv[i], "--victory-sound")) next(o.victorySound);
        else if (!std::strcmp(argv[i], "--log") && i + 1 < argc) {
            logFile = std::fopen(argv[++i], "w");
            if (logFile == nullptr)
                return 2;
        }
    }
    Application app("Tarvel51");

    // The introduction: backdrop, video, cover picture.
    auto backdrop = std::make_unique<BackdropDialog>();
    backdrop->Create(nullptr);
    app.PumpUntilIdle();
    Log("backdrop");
    int r = LoggedVideoDialog("VideoDialog", backdrop.get(), o.clip.c_str()).DoModal();
    Log("video-closed", r);
    r = LoggedPictureDialog("BlankDialog", backdrop.get(), o.withSound ? o.sound.c_str() : nullptr, o.picture.c_str(),
                            2000)
            .DoModal();
    Log("picture-closed", r);
    backdrop->PostMessage(WM_CLOSE);
    app.PumpUntilIdle();
    backdrop.reset();

    // A victory screen over the game's player, modeless.
    if (!o.victory.empty()) {
        Window frame;
        frame.Create("Media Show", WS_OVERLAPPEDWINDOW, Rect(0, 0, 200, 100), nullptr);
        SoundWnd player(4, 1);
        player.CreatePlayer(&frame);
        VictoryPictureDialog victory(o.victorySound.empty() ? nullptr : o.victorySound.c_str(), o.victory.c_str(),
                                     &player, 2000);
        victory.Create(&frame);
        Log(victory.HasPicture() ? "victory-shown" : "victory-missing");
        app.RunModalLoop([&] { return victory.IsEnded(); });
        Log("victory-closed", victory.GetResult());
        victory.DestroyWindow();
        player.DestroyWindow();
        frame.DestroyWindow();
    }
    Log("done");
    return 0;
}
