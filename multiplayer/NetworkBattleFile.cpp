/*
 * Writes and reads a battle file as one block in memory. The whole text must pass the character
 * check before the side line or the state is parsed. The same XOR serves both directions, and the
 * state itself goes through the caller's callbacks.
 */
#include "multiplayer/NetworkBattleFile.h"

#include <cctype>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "multiplayer/ActionRecord.h"

void XorWithSessionKey(char* bytes, std::size_t n, std::string_view key)
{
    if (key.empty() || n < 1) return;
    // With key "AB", bytes 0 and 2 meet 'A' and byte 1 meets 'B'; a second pass restores the text.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
}

bool DecodeNetworkText(char* bytes, std::size_t n, std::string_view key)
{
    XorWithSessionKey(bytes, n, key);
    for (std::size_t i = 0; i < n; ++i) {
        // isprint and isspace are undefined for a negative char, hence the cast.
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0 || c > 127 || !(std::isprint(c) || std::isspace(c))) return false;
    }
    return true;
}

bool WriteNetworkBattleFile(std::ostream& out, int localSide, const StateWriter& writeState, std::string_view key)
{
    std::ostringstream text;
    text << localSide << '\n';
    // A state writer that fails leaves out untouched.
    if (!writeState || !writeState(text)) return false;
    std::string bytes = std::move(text).str();
    XorWithSessionKey(bytes.data(), bytes.size(), key);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

bool ReadNetworkBattleFile(std::istream& in, std::string_view key, int& side, const StateReader& readState)
{
    std::string bytes;
    char chunk[65536];
    // A short last block makes read fail, but gcount still reports its bytes.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        // A battle file is far smaller; a longer one is not read into memory whole.
        if (bytes.size() > kMaxRecordBytes) return false;
    }
    if (in.bad() || !DecodeNetworkText(bytes.data(), bytes.size(), key)) return false;
    std::istringstream text(std::move(bytes));
    std::string first;
    if (!std::getline(text, first)) return false;
    if (!first.empty() && first.back() == '\r') first.pop_back();
    if (first != "0" && first != "1") return false;
    // Set before the state reader runs, so side may change even when the result is false.
    side = first[0] - '0';
    return readState && readState(text);
}
