// Memory of the game at its first window: starts Tarvel51 on the demo battle
// with the introduction off, waits until the A/I Selection dialog is shown
// over the main window and reads what the process holds resident
// (/proc/PID/smaps_rollup, and the heap, anonymous and shared memory mappings
// of /proc/PID/smaps). The second benchmark answers the dialog and measures
// with the battle drawn and its phase box shown. The time is the start to the
// window measured. Needs an X display (scripts/bench gives it Xvfb).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr const char* kFirstWindow = "A/I Selection Dialog";

// The first viewable window under w whose name is name (or ends with it); 0 when none.
::Window FindViewable(Display* d, ::Window w, const std::string& name, bool suffix)
{
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
        char* text = nullptr;
        if (XFetchName(d, w, &text) && text) {
            const std::string got = text;
            XFree(text);
            if (suffix ? got.size() >= name.size() && got.compare(got.size() - name.size(), name.size(), name) == 0
                       : got == name)
                return w;
        }
    }
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindViewable(d, children[i], name, suffix);
    if (children) XFree(children);
    return found;
}

// Waits (at most 60 s, while the program runs) for a viewable window of that name.
::Window WaitForWindow(Display* d, pid_t pid, const std::string& name, bool suffix)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit && waitpid(pid, nullptr, WNOHANG) == 0) {
        if (::Window w = FindViewable(d, DefaultRootWindow(d), name, suffix)) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// Return to the window, as a dialog's default button takes it. The toolkit
// takes xdotool's keys (the GUI tests' tool); plain sent events it ignores.
void PressReturn(::Window w)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string id = std::to_string(w);
        execlp("xdotool", "xdotool", "key", "--window", id.c_str(), "Return", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid > 0) waitpid(pid, nullptr, 0);
}

// kB by field of smaps_rollup, plus heap/anon/shm sums from smaps.
std::map<std::string, long> ReadMemory(pid_t pid)
{
    std::map<std::string, long> kb;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        std::istringstream in(line);
        std::string field;
        long value = 0;
        if (in >> field >> value && field.back() == ':') kb[field.substr(0, field.size() - 1)] = value;
    }
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string kind;
    while (std::getline(smaps, line)) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (!first.empty() && first.back() != ':' && first.find('-') != std::string::npos) {
            std::string perms, offset, dev, inode, path;
            in >> perms >> offset >> dev >> inode >> path;
            kind = path == "[heap]" ? "heap" : path.empty() ? "anon" : path.rfind("/SYSV", 0) == 0 ? "shm" : "";
        } else if (first == "Rss:" && !kind.empty()) {
            long value = 0;
            in >> value;
            kb[kind] += value;
        }
    }
    return kb;
}

void StartAndMeasure(benchmark::State& state, bool answerSides)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display");
        return;
    }
    const fs::path profile = fs::temp_directory_path() / ("start-memory-bench-" + std::to_string(getpid()));
    fs::create_directories(profile / "Tessaly Softlab");
    std::ofstream(profile / "Tessaly Softlab" / "Tarvel51.ini") << "[Options]\nintro=0\n";
    std::map<std::string, long> kb;
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_CONFIG_HOME", profile.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (chdir(TARVEL_BUILD_DATA) != 0) _exit(127);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            // Another build's program may be measured on this build's data, for a before and after.
            const char* other = std::getenv("TARVEL_BENCH_GAME");
            const char* game = other && *other ? other : TARVEL_GAME;
            execl(game, game, "demo.scn", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::Window shown = WaitForWindow(display, pid, kFirstWindow, false);
        if (shown && answerSides) {
            // A dialog just mapped may not take keys yet: press again until the battle shows.
            const ::Window sides = shown;
            shown = 0;
            for (int i = 0; i < 120 && !shown && waitpid(pid, nullptr, WNOHANG) == 0; ++i) {
                if (FindViewable(display, DefaultRootWindow(display), kFirstWindow, false) == sides)
                    PressReturn(sides);
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
                while (!shown && std::chrono::steady_clock::now() < until) {
                    shown = FindViewable(display, DefaultRootWindow(display), " Command Report", true);
                    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        }
        state.PauseTiming();
        if (shown) {
            // The window's paints and presents follow its mapping; wait until
            // the figure has held for a second (at most 20 s).
            long last = -1;
            int same = 0;
            for (int i = 0; i < 100 && same < 5; ++i) {
                kb = ReadMemory(pid);
                same = kb["Rss"] == last ? same + 1 : 0;
                last = kb["Rss"];
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the window did not show within 60 s");
            break;
        }
    }
    fs::remove_all(profile);
    XCloseDisplay(display);
    const auto mb = [&](const char* key) { return benchmark::Counter(kb[key] / 1024.0); };
    state.counters["rss_MB"] = mb("Rss");
    state.counters["anon_MB"] = mb("anon");
    state.counters["heap_MB"] = mb("heap");
    state.counters["shm_MB"] = mb("shm");
    state.counters["file_MB"] = benchmark::Counter((kb["Rss"] - kb["Anonymous"] - kb["shm"]) / 1024.0);
}

// Aim: under 120 MB resident.
void BM_StartToFirstWindow(benchmark::State& state) { StartAndMeasure(state, false); }
BENCHMARK(BM_StartToFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

void BM_StartToBattleShown(benchmark::State& state) { StartAndMeasure(state, true); }
BENCHMARK(BM_StartToBattleShown)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

}  // namespace
