/*
 * Keeps the one backend the program talks to behind an atomic pointer, creating the linked default
 * on the first request when none was installed. It also starts external programs: the default
 * StartProcess ignores its show command and forwards to SpawnProcess.
 */
#include "platform/core/Backend.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

extern char** environ;

namespace {
std::atomic<Backend*> installed{nullptr};
// Owns only the default backend; a backend given to InstallBackend is merely pointed to and stays
// the caller's to keep alive.
std::unique_ptr<Backend> created;
}  // namespace

Backend& PlatformBackend()
{
    Backend* b = installed.load();
    if (b == nullptr) {
        created.reset(CreatePlatformBackend());
        installed.store(created.get());
        b = created.get();
    }
    return *b;
}

void InstallBackend(Backend* backend) { installed.store(backend); }

bool Backend::StartProcess(const String& program, const std::vector<String>& args, int)
{
    return SpawnProcess(program, args);
}

void Backend::LoopRunaway(const char* what) { std::fprintf(stderr, "%s\n", what); }

bool SpawnProcess(const String& program, const std::vector<String>& args)
{
    if (program.Empty())
        return false;
    std::vector<std::string> words;
    words.push_back(program.Std());
    for (const String& a : args)
        words.push_back(a.Std());
    // argv points into the strings of words, so words must be complete first: a later push_back
    // could move them.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return false;
    // The program runs on its own; a waiter reaps it so that no zombie stays.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
