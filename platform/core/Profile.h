#pragma once
// The per-user settings profile: integers and texts by section and key, kept
// in "$XDG_CONFIG_HOME/<maker>/<program>.ini" ($XDG_CONFIG_HOME defaults to
// ~/.config). Every write rewrites the whole file through a temporary file and
// a rename, so a crash never leaves half a file; reads go to the file each time,
// so two programs sharing a profile see each other's changes. Section and key
// names match without regard to letter case.

#include <string>

#include "model/String.h"

class Profile {
public:
    Profile() = default;
    Profile(const char* maker, const char* program) { SetNames(maker, program); }

    void SetNames(const char* maker, const char* program);
    // Overrides the file (tests).
    void SetPath(const std::string& path) { filePath = path; }
    const std::string& Path() const { return filePath; }

    // The stored integer, or def when the key is missing or not a number.
    int GetInt(const char* section, const char* key, int def) const;
    String GetString(const char* section, const char* key, const char* def = "") const;
    bool WriteInt(const char* section, const char* key, int value);
    // A null value removes the key.
    bool WriteString(const char* section, const char* key, const char* value);

    // The folder of profiles: $XDG_CONFIG_HOME, else $HOME/.config.
    static std::string ConfigFolder();

private:
    std::string filePath;
};
