// The folder scan: the files of a folder tree, in name order, added with the
// add-file rule. Folder links are not followed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/inputs/input_file_list_internal.h"
#include "engine/run/job_control.h"
#include "engine/run/jobs.h"
#include "engine/run/pause_gate.h"
#include "platform/paths.h"

namespace pixalto {

namespace {

enum class EntryKind { File, Folder, Rejected };

struct FolderEntry {
    std::string path;  // the folder's path and the entry's name
    EntryKind kind;
    int64_t size;      // of a File, as fileSizeOf gives it
};

// The folder's entries sorted by name (byte order). A real folder is a
// folder; a link to a folder is left out, so a scan never follows links and
// cannot loop; everything else (a link to a file included) is a file, or
// Rejected when the add-file rule will refuse its name anyway.
// 0, or the error (errno) that kept the folder from being listed.
int listFolder(const std::string& folder, std::vector<FolderEntry>& out) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return errno != 0 ? errno : EIO;
    const int dirFd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                if (S_ISDIR(st.st_mode)) type = DT_DIR;
                else if (S_ISLNK(st.st_mode)) type = DT_LNK;
            }
        }
        EntryKind kind = EntryKind::File;
        if (type == DT_DIR) {
            kind = EntryKind::Folder;
        } else if (type == DT_LNK) {
            struct stat st {};
            if (::fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) continue;
        }
        if (kind == EntryKind::File && !hasAcceptedExtension(name)) kind = EntryKind::Rejected;
        int64_t size = 0;
        if (kind == EntryKind::File) {
            // Asked of this folder: cheaper than a walk of the whole path.
            struct stat st {};
            size = ::fstatat(dirFd, e->d_name, &st, 0) != 0 ? -1 : S_ISDIR(st.st_mode) ? -2 : st.st_size;
        }
        std::string path;
        path.reserve(folder.size() + name.size() + 1);
        path.append(folder).append(name);
        if (kind == EntryKind::Folder) path.push_back(kPathSeparator);
        out.push_back({std::move(path), kind, size});
    }
    ::closedir(dir);
    const auto nameOf = [&folder](const FolderEntry& e) {
        std::string_view name(e.path);
        name.remove_prefix(folder.size());
        if (e.kind == EntryKind::Folder) name.remove_suffix(1);
        return name;
    };
    std::sort(out.begin(), out.end(),
              [&](const FolderEntry& a, const FolderEntry& b) { return nameOf(a) < nameOf(b); });
    return 0;
}

// Tells whoever wants to know that a folder of the scan was left out.
void reportUnreadable(const InputIntake& intake, const std::string& folder, int error) {
    if (intake.onUnreadableFolder) intake.onUnreadableFolder(folder, std::strerror(error));
}

// Lists the folders of a tree walk ahead of the walk on a second thread.
// Listing (one size query per file included) is most of a scan's time; the
// walk itself adds files in its own order, so the result is the same as
// listing every folder in turn.
class FolderPrefetcher {
public:
    FolderPrefetcher() {
        if (std::thread::hardware_concurrency() > 1) helper_ = std::thread([this] { run(); });
    }
    ~FolderPrefetcher() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (helper_.joinable()) helper_.join();
    }

    // Folders the walk will list later, in the order it will reach them.
    void expect(const std::vector<const std::string*>& folders) {
        if (!helper_.joinable() || folders.empty()) return;
        {
            std::lock_guard<std::mutex> guard(lock_);
            for (const std::string* f : folders) {
                slots_.try_emplace(*f);
                queue_.push_back(*f);
            }
        }
        changed_.notify_all();
    }

    // The folder's entries, and 0 or the error that kept it from being
    // listed. While the helper is at work on this folder, the walk lists a
    // later folder itself rather than wait, so both threads list.
    int list(const std::string& folder, std::vector<FolderEntry>& out) {
        std::unique_lock<std::mutex> guard(lock_);
        const auto it = slots_.find(folder);
        if (it == slots_.end()) {
            guard.unlock();
            return listFolder(folder, out);
        }
        while (it->second.state != State::Done) {
            if (it->second.state == State::Waiting) {
                listInto(it, guard);
                continue;
            }
            const auto later = takeWaiting();
            if (later != slots_.end()) listInto(later, guard);
            else changed_.wait(guard);
        }
        const int error = it->second.error;
        out = std::move(it->second.entries);
        slots_.erase(it);
        return error;
    }

private:
    enum class State { Waiting, Listing, Done };
    struct Slot {
        State state = State::Waiting;
        int error = 0;
        std::vector<FolderEntry> entries;
    };
    using SlotIterator = std::map<std::string, Slot>::iterator;

    // The next expected folder that nobody lists yet (slots_.end() if none).
    SlotIterator takeWaiting() {
        while (!queue_.empty()) {
            const auto it = slots_.find(queue_.front());
            queue_.pop_front();
            if (it != slots_.end() && it->second.state == State::Waiting) return it;
        }
        return slots_.end();
    }

    // Lists the slot's folder with the lock released.
    void listInto(SlotIterator it, std::unique_lock<std::mutex>& guard) {
        it->second.state = State::Listing;
        guard.unlock();
        std::vector<FolderEntry> entries;
        const int error = listFolder(it->first, entries);
        guard.lock();
        it->second.error = error;
        it->second.entries = std::move(entries);
        it->second.state = State::Done;
        changed_.notify_all();
    }

    void run() {
        std::unique_lock<std::mutex> guard(lock_);
        for (;;) {
            changed_.wait(guard, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            const auto it = takeWaiting();
            if (it != slots_.end()) listInto(it, guard);
        }
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::map<std::string, Slot> slots_;  // node-based: iterators stay valid
    std::deque<std::string> queue_;
    bool stopping_ = false;
    std::thread helper_;
};

// Adds the files of a tree, in walk order; returns the number added.
int32_t addTree(InputIntake& intake, const std::string& folder, FolderPrefetcher& prefetcher) {
    std::vector<FolderEntry> entries;
    if (const int error = prefetcher.list(folder, entries)) {
        reportUnreadable(intake, folder, error);
        return 0;
    }
    std::vector<const std::string*> laterFolders;
    for (const FolderEntry& entry : entries)
        if (entry.kind == EntryKind::Folder) laterFolders.push_back(&entry.path);
    if (!laterFolders.empty()) laterFolders.erase(laterFolders.begin());  // the first one is listed next, here
    prefetcher.expect(laterFolders);
    int32_t count = 0;
    for (FolderEntry& entry : entries) {
        // Deeper entries do not look at runFlag, but they do wait while the
        // front end holds the gate closed.
        passPauseGate();
        if (entry.kind == EntryKind::Folder) count += addTree(intake, entry.path, prefetcher);
        else if (entry.kind == EntryKind::File)
            count += addInputFileOfSize(intake, std::move(entry.path), entry.size) ? 1 : 0;
    }
    return count;
}

}  // namespace

int32_t scanFolderTree(InputIntake& intake, const std::string& folder) {
    FolderPrefetcher prefetcher;
    return addTree(intake, withTrailingSeparator(folder), prefetcher);
}

void scanInputFolder(JobControl& control, InputIntake& intake) {
    const std::string root = withTrailingSeparator(intake.inputRoot);
    std::vector<FolderEntry> entries;
    int32_t count = 0;
    const int error = root.empty() ? 0 : listFolder(root, entries);
    if (error) reportUnreadable(intake, root, error);
    if (!root.empty() && !error) {
        FolderPrefetcher prefetcher;
        std::vector<const std::string*> folders;
        for (const FolderEntry& entry : entries)
            if (entry.kind == EntryKind::Folder) folders.push_back(&entry.path);
        prefetcher.expect(folders);
        for (FolderEntry& entry : entries) {
            if (!control.mayGoOn()) break;
            control.countProgress();
            if (entry.kind == EntryKind::Folder) count += addTree(intake, entry.path, prefetcher);
            else if (entry.kind == EntryKind::File)
                count += addInputFileOfSize(intake, std::move(entry.path), entry.size) ? 1 : 0;
        }
    }
    control.addToResult(count);
}

}  // namespace pixalto
