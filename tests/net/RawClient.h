#pragma once
// A bare TCP client on 127.0.0.1 that writes whatever bytes a test gives it
// and reads the host's frames: a hostile or a hand-driven peer.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/net/Frame.h"

class RawClient {
public:
    explicit RawClient(std::uint16_t port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~RawClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return connected; }

    // False once the host has closed the connection.
    bool Write(std::span<const std::uint8_t> bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The next frame from the host within the time, skipping pings.
    std::optional<net::Frame> ReadFrame(std::chrono::milliseconds limit = std::chrono::milliseconds(3000))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            net::Frame f;
            std::size_t used = 0;
            if (net::DecodeFrame(received, f, used) == net::DecodeStatus::Complete) {
                received.erase(received.begin(), received.begin() + used);
                if (f.type == net::FrameType::Ping)
                    continue;
                return f;
            }
            if (!ReadSome(end))
                return std::nullopt;
        }
    }

    // True when the host closes the connection within the time (what it
    // sends meanwhile is read and dropped).
    bool ClosedWithin(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (ReadSome(end)) {
        }
        return closedByPeer;
    }

    int Fd() const { return fd; }

private:
    bool ReadSome(std::chrono::steady_clock::time_point end)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        std::uint8_t buf[65536];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            closedByPeer = true;
            return false;
        }
        received.insert(received.end(), buf, buf + n);
        return true;
    }

    int fd = -1;
    bool connected = false;
    bool closedByPeer = false;
    std::vector<std::uint8_t> received;
};
