// Watching a scene's files for the window's live reload. Inotify on the folders that hold
// the files (an editor that saves by writing a new file and renaming it over the old one
// replaces the file, so the file itself cannot be watched); where inotify is not there, the
// files' sizes and modification times are polled. A change is reported once the files have
// been quiet for `settle` seconds, so that one save made of several writes and a rename is
// one change.
#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng::desktop {

class FileWatcher {
public:
    using Clock = std::chrono::steady_clock;

    explicit FileWatcher(double settleSeconds = 0.1, bool useInotify = true);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // The files to watch (any earlier set is replaced). With `anyInFolders`, any file
    // appearing or changing in their folders counts too (a scene that failed to load may
    // name a file that does not exist yet).
    void watch(const std::vector<std::string>& files, bool anyInFolders = false);

    // True once, when a change has settled; `changed` gets the files that changed.
    bool poll(std::vector<std::string>* changed = nullptr);

    bool usesInotify() const { return fd_ >= 0; }

private:
    struct Stamp {
        long long size = -1, mtimeNs = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    static Stamp stamp(const std::string& file);
    void note(const std::string& file);

    double settle_;
    int fd_ = -1;
    std::map<int, std::string> folders_;  // inotify watch -> folder
    std::set<std::string> files_;
    std::map<std::string, Stamp> stamps_;  // polling
    bool anyInFolders_ = false;
    std::set<std::string> pending_;
    Clock::time_point lastEvent_;
};

}  // namespace eng::desktop
