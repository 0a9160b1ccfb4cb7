// Opens web addresses with the desktop's opener program (xdg-open, or the program named by
// ESCAPE_URL_OPENER). The address goes to the program as one argument of its own, never
// through a shell, so quotes, spaces, `;`, `$(...)` and backticks reach it unchanged.
// Nobody waits for the opener: finished ones are reaped whenever reap() is called.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace eng::desktop {

class UrlOpener {
public:
    // An empty program: ESCAPE_URL_OPENER if set and not empty, else "xdg-open".
    explicit UrlOpener(std::string program = {});
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Starts the opener; false (and `error`) when the address is unusable or it cannot start.
    bool open(const std::string& url, std::string* error = nullptr);
    // Collects openers that have exited; returns how many are still running.
    size_t reap();

    const std::string& program() const { return program_; }

private:
    std::string program_;
    std::vector<pid_t> running_;
};

}  // namespace eng::desktop
