#pragma once
// The frames of the network session, as pure functions over bytes so that
// every peer's input is checked in one place (and can be fuzzed).
//
// A frame: a 32-bit little-endian length (the bytes that follow it, at most
// kMaxFrameLength), a type byte, the sender's and the target's 32-bit ids,
// then the payload. The first frame of a connection is a handshake: Hello
// (join) or Enquire (session enumeration) from the caller, answered by
// Welcome or SessionInfo from the host. Their payload is the 16-byte
// application id, the protocol version, the session instance and a name of at
// most kMaxNameBytes bytes without NUL.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace net {

using Guid = std::array<std::uint8_t, 16>;

inline constexpr std::uint32_t kProtocolVersion = 1;
inline constexpr std::uint32_t kMaxFrameLength = 64u * 1024u * 1024u;
// Length field, type, sender, target.
inline constexpr std::size_t kFrameHeaderBytes = 13;
inline constexpr std::size_t kMaxNameBytes = 79;
// The length field of the longest handshake: header, ids, version, name. A
// connection that has not shaken hands may send no more.
inline constexpr std::uint32_t kMaxHandshakeLength = 9 + 16 + 4 + 16 + kMaxNameBytes;

enum class FrameType : std::uint8_t {
    Hello = 1,        // caller -> host: join
    Enquire = 2,      // caller -> host: which session do you hold?
    Welcome = 3,      // host -> caller: joined; target = the caller's new id
    SessionInfo = 4,  // host -> enquirer, then the host closes
    Data = 5,         // a message between players
    Joined = 6,       // host -> callers: player `sender` joined, payload its name
    Left = 7,         // host -> callers: player `sender` left, payload its name
    Ping = 8,         // keeps the connection alive; empty
};

struct Frame {
    FrameType type = FrameType::Ping;
    std::uint32_t sender = 0;
    std::uint32_t target = 0;
    std::vector<std::uint8_t> payload;
};

enum class DecodeStatus { Incomplete, Complete, Malformed };

// Reads one frame from the front of `bytes`. Complete: `out` holds it and
// `consumed` its size. Incomplete: more bytes are needed (nothing is taken).
// Malformed: a length outside 9..maxLength or longer than its type allows, an
// unknown type, or a payload that does not fit its type (see IsWellFormed);
// the connection must be closed. Both are known from the first five bytes, so
// only a data frame may make a peer's input grow past a handshake's size.
DecodeStatus DecodeFrame(std::span<const std::uint8_t> bytes, Frame& out, std::size_t& consumed,
                         std::uint32_t maxLength = kMaxFrameLength);

// The payload fits the frame's type: handshakes parse, names are short and
// NUL-free, data holds no NUL, pings are empty.
bool IsWellFormed(const Frame& frame);

std::vector<std::uint8_t> EncodeFrame(FrameType type, std::uint32_t sender, std::uint32_t target,
                                      std::span<const std::uint8_t> payload);

struct Handshake {
    Guid application{};
    std::uint32_t version = kProtocolVersion;
    Guid instance{};
    std::string name;
};

std::vector<std::uint8_t> EncodeHandshake(const Handshake& h);
std::optional<Handshake> ParseHandshake(std::span<const std::uint8_t> payload);

// A name as players and sessions carry it: at most kMaxNameBytes, no NUL.
bool IsValidName(std::string_view name);

std::span<const std::uint8_t> AsBytes(std::string_view text);

}  // namespace net
