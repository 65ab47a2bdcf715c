#pragma once
// A one-connection HTTP server on 127.0.0.1 for the update-check tests. It
// runs on a thread of its own, takes one connection, records the request and
// answers in the chosen way. It waits for the client as long as the test
// lives, and ends whatever it waits for when the object goes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace pixalto::test {

enum class ServerManner {
    Answer,          // sends the reply at once, then closes
    Trickle,         // sends the reply a few bytes at a time
    Silent,          // sends nothing until the client gives up
    CloseAtOnce,     // closes the connection as soon as it is accepted
    TrickleForever,  // sends one byte after another until the client gives up
};

class LocalHttpServer {
public:
    explicit LocalHttpServer(ServerManner manner, std::string reply = {})
        : manner_(manner), reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (::pipe2(stop_, O_CLOEXEC) != 0) stop_[0] = stop_[1] = -1;
        thread_ = std::thread([this] { serve(); });
    }
    // Ends whatever the server still waits for, then stops it.
    ~LocalHttpServer() {
        if (stop_[1] >= 0) (void)!::write(stop_[1], "x", 1);
        thread_.join();
        ::close(listener_);
        for (int fd : stop_)
            if (fd >= 0) ::close(fd);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    uint16_t port() const { return port_; }
    std::string url(const std::string& path = "/files/pixalto.dat") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The request bytes received (complete once the client has finished).
    std::string request() {
        std::lock_guard<std::mutex> lock(mutex_);
        return request_;
    }

private:
    // Waits until fd is readable (true) or the server is being stopped or the
    // time has passed (false). A negative time waits without limit.
    bool readable(int fd, int millis) {
        pollfd entries[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (::poll(entries, 2, millis) <= 0) return false;
        return !(entries[1].revents & POLLIN) && (entries[0].revents & (POLLIN | POLLHUP | POLLERR));
    }
    bool stopping() {
        pollfd entry{stop_[0], POLLIN, 0};
        return ::poll(&entry, 1, 0) > 0;
    }
    // True once the client has closed its end (or the server is stopping).
    bool clientGone(int connection, int millis) {
        char byte;
        if (stopping()) return true;
        return readable(connection, millis) && ::recv(connection, &byte, 1, MSG_DONTWAIT) <= 0;
    }

    void serve() {
        if (!readable(listener_, -1)) return;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        if (manner_ != ServerManner::CloseAtOnce) {
            readRequest(connection);
            answer(connection);
        }
        ::close(connection);
    }

    void readRequest(int connection) {
        char buffer[1024];
        while (readable(connection, -1)) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            std::lock_guard<std::mutex> lock(mutex_);
            request_.append(buffer, static_cast<size_t>(got));
            if (request_.find("\r\n\r\n") != std::string::npos) return;
        }
    }

    void answer(int connection) {
        switch (manner_) {
            case ServerManner::Answer:
                ::send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                break;
            case ServerManner::Trickle:
                for (size_t at = 0; at < reply_.size(); at += 4) {
                    ::send(connection, reply_.data() + at, std::min<size_t>(4, reply_.size() - at), MSG_NOSIGNAL);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                break;
            case ServerManner::Silent:
                while (!clientGone(connection, -1)) {
                }
                break;
            case ServerManner::TrickleForever:
                while (!clientGone(connection, 20))
                    if (::send(connection, "x", 1, MSG_NOSIGNAL) != 1) break;
                break;
            case ServerManner::CloseAtOnce:
                break;
        }
    }

    ServerManner manner_;
    std::string reply_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::string request_;
    std::thread thread_;
};

// A loopback port that refuses connections for as long as the object lives:
// the socket is bound (so no other test can take the port) but not listening.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/files/pixalto.dat"; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

}  // namespace pixalto::test
