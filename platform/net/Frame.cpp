/*
 * Converts between byte runs and frames, checks what arrives, and keeps no state between calls.
 * DecodeFrame tests length and type first, copies the payload last and then has IsWellFormed judge
 * it, which for handshakes means a trial ParseHandshake. A caller adds consumed to its offset and
 * calls again until the status is no longer Complete.
 */
#include "platform/net/Frame.h"

#include <algorithm>
#include <cstring>

namespace net {

namespace {

// Application id, version, instance.
constexpr std::size_t kHandshakeFixedBytes = 16 + 4 + 16;

std::uint32_t ReadU32(const std::uint8_t* p)
{
    // Each byte is widened before its shift: as a plain int, a top byte of 128 or more would not
    // fit after << 24. The bytes 01 02 00 00 give 513.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

bool HoldsNul(std::span<const std::uint8_t> bytes)
{
    return std::find(bytes.begin(), bytes.end(), 0) != bytes.end();
}

// Relies on the types being numbered without a gap, so a new last type must also move the upper
// bound here.
bool IsKnownType(std::uint8_t t) { return t >= 1 && t <= static_cast<std::uint8_t>(FrameType::Ping); }

// Longest length field for a type, not counting the field's own 4 bytes: 9 for a ping, 88 for a
// name, 124 for a handshake. The default stands for the handshake types, as DecodeFrame rules out
// unknown ones first.
std::uint32_t LongestOf(FrameType type)
{
    switch (type) {
    case FrameType::Data:
        return kMaxFrameLength;
    case FrameType::Joined:
    case FrameType::Left:
        return kFrameHeaderBytes - 4 + kMaxNameBytes;
    case FrameType::Ping:
        return kFrameHeaderBytes - 4;
    default:
        return kMaxHandshakeLength;
    }
}

}  // namespace

DecodeStatus DecodeFrame(std::span<const std::uint8_t> bytes, Frame& out, std::size_t& consumed,
                         std::uint32_t maxLength)
{
    consumed = 0;
    if (bytes.size() < 4)
        return DecodeStatus::Incomplete;
    const std::uint32_t length = ReadU32(bytes.data());
    // A peer's length is checked before anything is kept for it.
    if (length < kFrameHeaderBytes - 4 || length > maxLength)
        return DecodeStatus::Malformed;
    // Type is checked as soon as it arrives, so a bad frame is dropped early.
    if (bytes.size() >= 5 &&
        (!IsKnownType(bytes[4]) || length > LongestOf(static_cast<FrameType>(bytes[4]))))
        return DecodeStatus::Malformed;
    // Cannot wrap, since at least 4 bytes are here. Once this passes, a length of 9 or more means
    // the 13 header bytes read below are present.
    if (bytes.size() - 4 < length)
        return DecodeStatus::Incomplete;
    out.type = static_cast<FrameType>(bytes[4]);
    out.sender = ReadU32(bytes.data() + 5);
    out.target = ReadU32(bytes.data() + 9);
    // With length 12 the payload is bytes 13 to 15 and consumed becomes 16.
    out.payload.assign(bytes.begin() + kFrameHeaderBytes, bytes.begin() + 4 + length);
    if (!IsWellFormed(out))
        return DecodeStatus::Malformed;
    consumed = 4 + static_cast<std::size_t>(length);
    return DecodeStatus::Complete;
}

bool IsWellFormed(const Frame& frame)
{
    switch (frame.type) {
    case FrameType::Hello:
    case FrameType::Enquire:
    case FrameType::Welcome:
    case FrameType::SessionInfo:
        return ParseHandshake(frame.payload).has_value();
    case FrameType::Data:
        return !HoldsNul(frame.payload);
    case FrameType::Joined:
    case FrameType::Left:
        return frame.payload.size() <= kMaxNameBytes && !HoldsNul(frame.payload);
    case FrameType::Ping:
        return frame.payload.empty();
    }
    return false;
}

std::vector<std::uint8_t> EncodeFrame(FrameType type, std::uint32_t sender, std::uint32_t target,
                                      std::span<const std::uint8_t> payload)
{
    std::vector<std::uint8_t> out;
    out.reserve(kFrameHeaderBytes + payload.size());
    // The caller must keep this sum within kMaxFrameLength, or the far end refuses the frame.
    AppendU32(out, static_cast<std::uint32_t>(kFrameHeaderBytes - 4 + payload.size()));
    out.push_back(static_cast<std::uint8_t>(type));
    AppendU32(out, sender);
    AppendU32(out, target);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<std::uint8_t> EncodeHandshake(const Handshake& h)
{
    std::vector<std::uint8_t> out(h.application.begin(), h.application.end());
    AppendU32(out, h.version);
    out.insert(out.end(), h.instance.begin(), h.instance.end());
    out.insert(out.end(), h.name.begin(), h.name.end());
    return out;
}

std::optional<Handshake> ParseHandshake(std::span<const std::uint8_t> payload)
{
    // Accepts 36 to 115 bytes; what follows the first 36 is the name, which may be empty.
    if (payload.size() < kHandshakeFixedBytes || payload.size() > kHandshakeFixedBytes + kMaxNameBytes)
        return std::nullopt;
    const std::span<const std::uint8_t> name = payload.subspan(kHandshakeFixedBytes);
    if (HoldsNul(name))
        return std::nullopt;
    Handshake h;
    std::copy_n(payload.begin(), 16, h.application.begin());
    h.version = ReadU32(payload.data() + 16);
    std::copy_n(payload.begin() + 20, 16, h.instance.begin());
    h.name.assign(name.begin(), name.end());
    return h;
}

bool IsValidName(std::string_view name)
{
    return name.size() <= kMaxNameBytes && name.find('\0') == std::string_view::npos;
}

std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    // Only a view: the text must outlive the span.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace net
