#pragma once
// The host's battle file of network play ("*.btx"): a line with the writer's
// local side, then the battle state, every byte XORed with the session key.
// Without a key the file is plain text. The XOR hides the text; it does not
// protect it, and the other copies of the game rely on it as it is.

#include <cstddef>
#include <iosfwd>
#include <string_view>

#include "multiplayer/PbemEnvelope.h"

// Byte i is XORed with key byte i mod the key's length; nothing for an empty key.
void XorWithSessionKey(char* bytes, std::size_t n, std::string_view key);
// XORs, then true when every byte is a printable character or white space
// (not NUL, nothing above 127): what a file read with the wrong key fails.
bool DecodeNetworkText(char* bytes, std::size_t n, std::string_view key);

bool WriteNetworkBattleFile(std::ostream& out, int localSide, const StateWriter& writeState, std::string_view key);
// side: the writer's local side, 0 or 1, set when the file decodes. The state
// reader runs only on a file that decodes with a good side line.
bool ReadNetworkBattleFile(std::istream& in, std::string_view key, int& side, const StateReader& readState);
