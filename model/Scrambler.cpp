/*
 * Enciphers and deciphers text with a repeating key. SetScramblerKey puts the cursor at the key's
 * start, and ScrambleText and UnscrambleText both draw on that one cursor, so the key must be set
 * again before changing direction.
 */
#include "model/Scrambler.h"

#include <cstring>

bool Scrambler::IsValidScramblerKey(const char* text)
{
    if (!text) return true;  // as the empty key
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p < 32 || *p > 126) return false;
    return true;
}

bool Scrambler::SetScramblerKey(const char* text)
{
    if (!IsValidScramblerKey(text)) return false;
    key.AssignText(text);
    cursor = 0;
    return true;
}

// The pattern repeats after the key length plus one: key AB gives 65, 66, 0, 65.
int Scrambler::NextKeyShift()
{
    signed char c = static_cast<signed char>(key.Text()[cursor]);
    if (c == 0) {
        cursor = 0;
        return 0;
    }
    ++cursor;
    // The wrap is 95 wide, so the underscore's own 95 would change nothing; 96 shifts by one.
    return c == '_' ? 96 : c;
}

const char* Scrambler::ScrambleText(const char* text)
{
    if (key.Empty() || !text) return text;
    std::size_t length = std::strlen(text);
    std::uint32_t n = static_cast<std::uint32_t>(length + 1);
    if (bufferSize < n) {
        buffer.reset();
        bufferSize = n;
        buffer = std::make_unique<char[]>(n);
    }
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Other bytes pass unchanged and use up no key character, in both directions alike.
        if (c >= 32 && c <= 127) {
            std::int32_t v = c + NextKeyShift();
            // For example z (122) shifted by 65 gives 187, and one step of 95 down is 92. A sum of
            // 250 takes two steps.
            if (v > 126) v -= static_cast<std::int32_t>(95u * ((static_cast<std::uint32_t>(v) - 32u) / 95u));
            buffer[i] = static_cast<char>(v & 0xFF);
        } else {
            buffer[i] = static_cast<char>(c);
        }
    }
    buffer[length] = '\0';
    return buffer.get();
}

char* Scrambler::UnscrambleText(char* text)
{
    if (key.Empty() || !text || !*text) return text;
    for (char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 32 && c <= 127) {
            std::int32_t v = c - NextKeyShift();
            // The way back: 92 - 65 = 27 goes up by 95 to 122. The unsigned subtraction also gives
            // 126 - v when v is negative.
            if (v < 32) v += static_cast<std::int32_t>(95u * ((126u - static_cast<std::uint32_t>(v)) / 95u));
            *p = static_cast<char>(v & 0xFF);
        }
    }
    return text;
}
