#pragma once
// Files by the names the program's data files store: '\' or '/' separators and
// any letter case. The program runs with its data folder as the current
// folder, so relative names start there.

#include <vector>

#include "model/String.h"

// The existing file or folder that the stored name means, with the real
// separators and letter case of each part (an exact match preferred); when a
// part exists in no case, the name with '/' separators as it was.
String ResolveFileName(const char* stored);
// True when the stored name leads to an existing file or folder (the check the
// program makes before it loads an optional picture or sound).
bool FileExists(const char* stored);
bool FolderExists(const char* stored);

// '*' any run of characters, '?' one character; letter case ignored.
bool MatchFilePattern(const char* pattern, const char* name);
// The names (not paths) of the regular files in the folder that match the
// pattern, sorted without regard to case; empty when the folder is missing.
std::vector<String> FindFiles(const char* folder, const char* pattern);
// The same for a search spec "folder\pattern" (the folder may be left out).
std::vector<String> FindFilesSpec(const char* spec);
// The same files with their last write times (seconds since 1970).
struct FoundFile {
    String name;
    long long writeTime = 0;
};
std::vector<FoundFile> FindFilesWithTimes(const char* folder, const char* pattern);

// Starts a program (looked for as stored, then along PATH) with its
// arguments, without a shell; true when it started. Headless records it.
bool StartProcess(const char* program, const std::vector<String>& args = {}, int showCommand = 5);
