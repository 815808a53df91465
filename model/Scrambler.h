#pragma once
// Keyed scrambler of enciphered play-by-e-mail battle files. Each printable
// character is shifted by the next key character and wrapped into 32..126; the
// key cursor runs on from one text to the next, so a file's lines unscramble
// only in the order they were scrambled, from a freshly set key.

#include <cstdint>
#include <memory>

#include "model/String.h"

class Scrambler {
public:
    Scrambler() = default;
    ~Scrambler() = default;
    Scrambler(const Scrambler&) = delete;
    Scrambler& operator=(const Scrambler&) = delete;

    // A key may hold printable ASCII only (32..126): any other character would
    // scramble text into control bytes or a NUL that cuts a line short.
    static bool IsValidScramblerKey(const char* text);

    // Sets the key and restarts the cursor. A refused key leaves the scrambler
    // as it was and answers false.
    [[nodiscard]] bool SetScramblerKey(const char* text);
    const String& Key() const { return key; }

    // The shift for the next character: the key's characters, then one 0.
    int NextKeyShift();

    // The scrambled copy in the scrambler's own buffer (valid until the next
    // call), or the input itself when no key is set.
    const char* ScrambleText(const char* text);
    // Unscrambles in place and returns the text.
    char* UnscrambleText(char* text);

private:
    String key;
    std::int32_t cursor = 0;
    std::uint32_t bufferSize = 0;
    std::unique_ptr<char[]> buffer;
};
