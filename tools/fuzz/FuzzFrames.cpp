// libFuzzer entry point of the network frame decoder: any bytes a peer may
// send, read as a stream of frames. Every frame it accepts must encode back to
// the very bytes it came from, and a handshake it accepts must parse back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/net/Frame.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> rest(data, size);
    for (;;) {
        net::Frame f;
        std::size_t used = 0;
        const net::DecodeStatus status = net::DecodeFrame(rest, f, used);
        if (status != net::DecodeStatus::Complete) {
            Require(used == 0);
            break;
        }
        Require(used >= net::kFrameHeaderBytes && used <= rest.size());
        Require(net::IsWellFormed(f));
        const auto again = net::EncodeFrame(f.type, f.sender, f.target, f.payload);
        Require(std::equal(again.begin(), again.end(), rest.begin(), rest.begin() + used) && again.size() == used);
        if (const auto h = net::ParseHandshake(f.payload)) {
            Require(net::IsValidName(h->name));
            Require(net::EncodeHandshake(*h) == f.payload);
        }
        rest = rest.subspan(used);
    }
    return 0;
}
