#include "platform/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/instance_guard.h"
#include "platform/interrupts.h"
#include "platform/paths.h"

namespace pixalto {

namespace {

// What a hand-over begins with, and the answer of a listener that took it.
constexpr char kGreeting[] = "pixalto-paths 1\n";
constexpr char kTaken[] = "taken\n";
// A hand-over larger than this is refused unread (paths of a whole disk).
constexpr size_t kMaxMessage = 16u << 20;
// How long either side waits for the other.
constexpr int kListenerWaitSeconds = 2;
constexpr int kSenderWaitSeconds = 5;

// A folder that only this user can enter: a real folder (no link), ours,
// with no rights for group or others.
bool privateFolder(const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// The socket's folder, without its trailing separator.
std::string socketFolder(const std::string& socketPath) {
    std::string folder = folderPart(socketPath);
    if (folder.size() > 1) folder.pop_back();
    return folder;
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void setWaits(int fd, int seconds) {
    const timeval wait{seconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
}

// True when the process at the other end runs as this user.
bool peerIsOurs(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

bool sendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Everything until the other side ends its sending, at most limit bytes.
bool receiveAll(int fd, std::string& bytes, size_t limit) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (bytes.size() + static_cast<size_t>(n) > limit) return false;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

// The paths of a hand-over: the greeting, then each path ended by a NUL.
bool parsePaths(const std::string& message, std::vector<std::string>& paths) {
    const std::string greeting = kGreeting;
    if (message.compare(0, greeting.size(), greeting) != 0) return false;
    size_t at = greeting.size();
    while (at < message.size()) {
        const size_t end = message.find('\0', at);
        if (end == std::string::npos) return false;
        if (end > at) paths.push_back(message.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

}  // namespace

std::string instanceSocketPath(const std::string& title) {
    const std::string folder = runtimeFolder();
    return joinPath(folder.empty() ? userTmpName(title) : folder, title + ".socket");
}

struct InstanceListener::State {
    std::string path;
    Receiver receiver;
    int fd = -1;
    int wake[2] = {-1, -1};
    ino_t inode = 0;  // of the socket file this listener made
    std::thread thread;

    void serve(int client) const {
        if (!peerIsOurs(client)) return;
        setWaits(client, kListenerWaitSeconds);
        std::string message;
        std::vector<std::string> paths;
        if (!receiveAll(client, message, kMaxMessage) || !parsePaths(message, paths)) return;
        receiver(std::move(paths));
        sendAll(client, kTaken);
    }

    void run() const {
        for (;;) {
            pollfd waits[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (waits[1].revents != 0) return;
            const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            serve(client);
            ::close(client);
        }
    }
};

InstanceListener::InstanceListener(const std::string& socketPath, Receiver receiver) {
    const std::string folder = socketFolder(socketPath);
    ::mkdir(folder.c_str(), 0700);  // the /tmp folder on first use; a runtime folder exists already
    sockaddr_un address;
    if (!privateFolder(folder) || !fillAddress(socketPath, address)) return;
    // The guard is ours: a socket file still here is an earlier instance's.
    struct stat old {};
    if (::lstat(socketPath.c_str(), &old) == 0) {
        if (!S_ISSOCK(old.st_mode) || old.st_uid != ::getuid()) return;
        ::unlink(socketPath.c_str());
    }
    auto state = std::make_unique<State>();
    state->path = socketPath;
    state->receiver = std::move(receiver);
    state->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (state->fd < 0) return;
    struct stat made {};
    if (::bind(state->fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(state->fd, 8) != 0 ||
        ::lstat(socketPath.c_str(), &made) != 0 || ::pipe2(state->wake, O_CLOEXEC) != 0) {
        ::close(state->fd);
        ::unlink(socketPath.c_str());
        return;
    }
    state->inode = made.st_ino;
    // While the guard is held nobody else makes a socket of this name, so a
    // second signal's immediate end may remove it without looking.
    removeAtImmediateEnd(socketPath);
    State* running = state.get();
    state->thread = std::thread([running] { running->run(); });
    state_ = std::move(state);
}

InstanceListener::~InstanceListener() {
    if (!state_) return;
    removeAtImmediateEnd("");
    const char stop = 1;
    while (::write(state_->wake[1], &stop, 1) < 0 && errno == EINTR) {
    }
    state_->thread.join();
    ::close(state_->fd);
    ::close(state_->wake[0]);
    ::close(state_->wake[1]);
    // Only the file this listener made: a later instance may have its own there.
    struct stat now {};
    if (::lstat(state_->path.c_str(), &now) == 0 && now.st_ino == state_->inode) ::unlink(state_->path.c_str());
}

bool InstanceListener::listening() const { return state_ != nullptr; }

HandOver handOverPaths(const std::string& socketPath, const std::vector<std::string>& paths) {
    sockaddr_un address;
    if (!privateFolder(socketFolder(socketPath)) || !fillAddress(socketPath, address)) return HandOver::NotTaken;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return HandOver::NotTaken;
    setWaits(fd, kSenderWaitSeconds);
    std::string message = kGreeting;
    for (const std::string& path : paths) {
        message += path;
        message += '\0';
    }
    std::string answer;
    const bool taken = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                       peerIsOurs(fd) && sendAll(fd, message) && ::shutdown(fd, SHUT_WR) == 0 &&
                       receiveAll(fd, answer, 64) && answer == kTaken;
    ::close(fd);
    return taken ? HandOver::Taken : HandOver::NotTaken;
}

}  // namespace pixalto
