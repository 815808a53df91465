// Memory of the game at its first window: starts Tarvel51 on the demo battle
// with the introduction off, waits until the A/I Selection dialog is shown
// over the main window and reads what the process holds resident
// (/proc/PID/smaps_rollup, and the heap, anonymous and shared memory mappings
// of /proc/PID/smaps). The time is the start to the first window.
// Needs an X display (scripts/bench gives it Xvfb).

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

bool NamedViewableUnder(Display* d, ::Window w, const std::string& name)
{
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
        char* text = nullptr;
        if (XFetchName(d, w, &text) && text) {
            const bool same = name == text;
            XFree(text);
            if (same) return true;
        }
    }
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) found = NamedViewableUnder(d, children[i], name);
    if (children) XFree(children);
    return found;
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

void BM_StartToFirstWindow(benchmark::State& state)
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
            execl(TARVEL_GAME, TARVEL_GAME, "demo.scn", static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool shown = false;
        while (!shown && std::chrono::steady_clock::now() < limit && waitpid(pid, nullptr, WNOHANG) == 0) {
            shown = NamedViewableUnder(display, DefaultRootWindow(display), kFirstWindow);
            if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        state.PauseTiming();
        if (shown) {
            // The window's first paint follows its mapping; wait until the figure holds.
            long last = -1;
            for (int i = 0; i < 50; ++i) {
                kb = ReadMemory(pid);
                if (kb["Rss"] == last) break;
                last = kb["Rss"];
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("no first window within 60 s");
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
BENCHMARK(BM_StartToFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

}  // namespace
