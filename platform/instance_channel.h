#pragma once
// The running desktop's door for later starts: a Unix socket beside the
// single-instance guard, through which a second start ("Open with" while the
// window is open) hands over its files and folders before it ends. Owner
// only: the socket's folder is the user's alone (mode 0700), the socket is
// 0600, and either side refuses a peer of another user.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pixalto {

// "$XDG_RUNTIME_DIR/<title>.socket", or "/tmp/<title>-<uid>/<title>.socket"
// (that folder made 0700 on first use) when the variable is unset or empty.
std::string instanceSocketPath(const std::string& title);

// Accepts hand-overs on a thread of its own while it lives. Only the holder
// of the instance guard listens: a socket file left by an earlier instance is
// replaced.
class InstanceListener {
public:
    // Called on the listener's thread with the paths of each hand-over.
    using Receiver = std::function<void(std::vector<std::string> paths)>;

    InstanceListener(const std::string& socketPath, Receiver receiver);
    // Stops listening and removes the socket file. A second signal that ends
    // the process at once (see interrupts.h) removes the file too.
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    // False when the socket could not be set up (no usable folder, a name
    // too long for a socket): nobody can hand anything over then.
    bool listening() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

enum class HandOver {
    Taken,       // the running desktop took the paths
    NotTaken,    // nothing listens (a console run, "-U", "-T") or it refused
};

// Hands the paths to the instance listening at the socket; waits a few
// seconds at most for its answer.
HandOver handOverPaths(const std::string& socketPath, const std::vector<std::string>& paths);

}  // namespace pixalto
