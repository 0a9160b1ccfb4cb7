#include "platform/sdl/file_watcher.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace eng::desktop {

namespace {
std::string folderOf(const std::string& file) {
    const std::string parent = std::filesystem::path(file).parent_path().generic_string();
    return parent.empty() ? "." : parent;
}
}  // namespace

FileWatcher::FileWatcher(double settleSeconds, bool useInotify) : settle_(settleSeconds) {
    if (useInotify) fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

FileWatcher::~FileWatcher() {
    if (fd_ >= 0) ::close(fd_);
}

FileWatcher::Stamp FileWatcher::stamp(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void FileWatcher::watch(const std::vector<std::string>& files, bool anyInFolders) {
    anyInFolders_ = anyInFolders;
    files_.clear();
    stamps_.clear();
    std::set<std::string> folders;
    for (const std::string& f : files) {
        const std::string normal = std::filesystem::path(f).lexically_normal().generic_string();
        files_.insert(normal);
        folders.insert(folderOf(normal));
        stamps_[normal] = stamp(normal);
    }
    if (fd_ < 0) return;
    std::set<std::string> have;
    for (const auto& [wd, folder] : folders_) have.insert(folder);
    for (const std::string& folder : folders) {
        if (have.count(folder)) continue;
        const int wd = inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MODIFY);
        if (wd >= 0) folders_[wd] = folder;
    }
}

void FileWatcher::note(const std::string& file) {
    pending_.insert(file);
    lastEvent_ = Clock::now();
}

bool FileWatcher::poll(std::vector<std::string>* changed) {
    if (fd_ >= 0) {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                const auto folder = folders_.find(e->wd);
                if (folder == folders_.end() || e->len == 0) continue;
                const std::string file =
                    (std::filesystem::path(folder->second) / e->name).lexically_normal().generic_string();
                if (files_.count(file) || anyInFolders_) note(file);
            }
        }
    } else {
        for (auto& [file, last] : stamps_) {
            const Stamp now = stamp(file);
            if (now == last) continue;
            last = now;
            note(file);
        }
    }
    if (pending_.empty()) return false;
    if (std::chrono::duration<double>(Clock::now() - lastEvent_).count() < settle_) return false;
    if (changed) changed->assign(pending_.begin(), pending_.end());
    pending_.clear();
    return true;
}

}  // namespace eng::desktop
