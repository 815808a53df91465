// The frame decoder over split and merged input, and the frames it refuses.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/Frame.h"

using namespace net;

namespace {

// Checks that the decoder finds frame borders however the bytes arrive, and that it refuses bad
// frames as early as the bytes allow. The helpers build byte strings, either through the real
// encoders or by hand where an encoder would not produce the wanted header. The first test feeds a
// growing buffer and removes what each decoded frame used, as a socket reader would. The second
// runs a table of bad input, then the largest and smallest input that must still pass. In both,
// input that gives no frame must report 0 bytes used.
std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Encodes a handshake whose name has exactly the given length, so the tests can go one byte past
// the limit or fill the name with NULs.
std::vector<std::uint8_t> Handshake80(std::size_t nameBytes, char fill = 'n')
{
    Handshake h;
    h.application.fill(7);
    h.name.assign(nameBytes, fill);
    return EncodeHandshake(h);
}

// A frame whose header is written by hand: length, type, sender, target.
std::vector<std::uint8_t> RawHeader(std::uint32_t length, std::uint8_t type)
{
    // The length goes lowest byte first, so 9 becomes 9, 0, 0, 0. It counts the type and the two
    // ids but not itself: 1 + 4 + 4 = 9 is a frame without payload.
    return {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24), type,
            0, 0, 0, 0, 0, 0, 0, 0};
}

}  // namespace

TEST(FrameTest, FramesSplitToSingleBytesOrMergedDecodeTheSame)
{
    Handshake hello;
    // Sixteen different bytes, so a swapped or shifted id would show up after parsing.
    hello.application = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    hello.instance.fill(0xAB);
    hello.name = "Caller";
    const auto a = EncodeFrame(FrameType::Hello, 0, 0, EncodeHandshake(hello));
    // The payload has 8 bytes, so the length is 9 + 8 = 17. The sender's four bytes all differ,
    // which shows the byte order.
    const auto b = EncodeFrame(FrameType::Data, 0x01020304u, 0xFFFFFFFEu, AsBytes("s0\nstate"));
    const auto c = EncodeFrame(FrameType::Ping, 9, 0, {});
    const auto all = Concat({a, b, c});

    // Little-endian length of what follows it.
    EXPECT_EQ((std::vector<std::uint8_t>{17, 0, 0, 0, 5, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}),
              std::vector<std::uint8_t>(b.begin(), b.begin() + 13));

    // Single bytes, pieces of 7 that do not line up with the frames, and everything in one piece.
    for (std::size_t step : {std::size_t{1}, std::size_t{7}, all.size()}) {
        std::vector<std::uint8_t> buffer;
        std::vector<Frame> frames;
        for (std::size_t at = 0; at < all.size(); at += step) {
            // The last piece may be shorter than the step, so its end is held to the size of the
            // input.
            buffer.insert(buffer.end(), all.begin() + at, all.begin() + std::min(all.size(), at + step));
            // One piece can complete several frames, so decoding goes on until the decoder asks
            // for more bytes.
            for (;;) {
                Frame f;
                // A value other than 0, so the check below proves that an incomplete decode sets
                // it to 0.
                std::size_t used = 7;
                const DecodeStatus st = DecodeFrame(buffer, f, used);
                ASSERT_NE(DecodeStatus::Malformed, st);
                if (st == DecodeStatus::Incomplete) {
                    EXPECT_EQ(0u, used);
                    break;
                }
                frames.push_back(f);
                // Removes only the decoded frame; bytes after it may already be the start of the
                // next one.
                buffer.erase(buffer.begin(), buffer.begin() + used);
            }
        }
        ASSERT_EQ(3u, frames.size()) << "step " << step;
        EXPECT_TRUE(buffer.empty());
        EXPECT_EQ(FrameType::Hello, frames[0].type);
        const auto parsed = ParseHandshake(frames[0].payload);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(hello.application, parsed->application);
        // The version was never set above, so this also checks the default in Handshake.
        EXPECT_EQ(kProtocolVersion, parsed->version);
        EXPECT_EQ(hello.instance, parsed->instance);
        EXPECT_EQ("Caller", parsed->name);
        EXPECT_EQ(FrameType::Data, frames[1].type);
        EXPECT_EQ(0x01020304u, frames[1].sender);
        EXPECT_EQ(0xFFFFFFFEu, frames[1].target);
        EXPECT_EQ("s0\nstate", std::string(frames[1].payload.begin(), frames[1].payload.end()));
        EXPECT_EQ(FrameType::Ping, frames[2].type);
        EXPECT_EQ(9u, frames[2].sender);
    }
}

TEST(FrameTest, RefusesWhatNoPeerMaySend)
{
    struct Case {
        const char* what;
        // The shortest valid length is 9, so 8 is refused. The bytes 01 00 00 04 read as
        // 0x04000001, one more than 64 MiB, and are refused before a type has arrived. A ping of
        // length 10 claims one payload byte, which its type does not allow.
        std::vector<std::uint8_t> bytes;
        // The limit can be lowered per call; the last case uses the handshake limit, under which a
        // long data frame is refused from its header.
        std::uint32_t maxLength = kMaxFrameLength;
    } cases[] = {
        {"length below the header", RawHeader(8, 5)},
        {"length over 64 MiB, refused from the length alone", {0x01, 0x00, 0x00, 0x04}},
        {"length of four gigabytes", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"type 0, refused as soon as it arrives", {20, 0, 0, 0, 0}},
        {"type past the last", RawHeader(9, 9)},
        {"data holding a NUL", EncodeFrame(FrameType::Data, 1, 0, std::vector<std::uint8_t>{'a', 0, 'b'})},
        {"ping with a payload", EncodeFrame(FrameType::Ping, 1, 0, AsBytes("x"))},
        {"handshake cut short", EncodeFrame(FrameType::Hello, 0, 0, std::vector<std::uint8_t>(35, 1))},
        {"player name of 80 bytes", EncodeFrame(FrameType::Hello, 0, 0, Handshake80(80))},
        {"player name holding a NUL", EncodeFrame(FrameType::Hello, 0, 0, Handshake80(5, '\0'))},
        {"joined name of 80 bytes", EncodeFrame(FrameType::Joined, 2, 0, std::vector<std::uint8_t>(80, 'x'))},
        // Lengths past what the type or the handshake allows, known from the header alone.
        {"ping longer than empty", RawHeader(10, 8)},
        {"hello longer than a handshake", RawHeader(kMaxHandshakeLength + 1, 1)},
        {"data before the handshake", RawHeader(kMaxHandshakeLength + 1, 5), kMaxHandshakeLength},
    };
    for (const Case& c : cases) {
        Frame f;
        std::size_t used = 0;
        EXPECT_EQ(DecodeStatus::Malformed, DecodeFrame(c.bytes, f, used, c.maxLength)) << c.what;
        EXPECT_EQ(0u, used) << c.what;
    }

    // The largest lengths still wait for their bytes; an empty record and a
    // 79-byte name are fine.
    Frame f;
    std::size_t used = 0;
    // The limit itself is allowed: a bare header with the maximum length waits for its payload
    // instead of being refused.
    EXPECT_EQ(DecodeStatus::Incomplete, DecodeFrame(RawHeader(kMaxFrameLength, 5), f, used));
    EXPECT_EQ(DecodeStatus::Complete, DecodeFrame(EncodeFrame(FrameType::Data, 1, 0, {}), f, used));
    EXPECT_EQ(DecodeStatus::Complete,
              DecodeFrame(EncodeFrame(FrameType::Hello, 0, 0, Handshake80(kMaxNameBytes)), f, used));
    // An empty buffer is simply incomplete, so a reader may call the decoder before anything has
    // arrived.
    EXPECT_EQ(DecodeStatus::Incomplete, DecodeFrame(std::vector<std::uint8_t>{}, f, used));
}
