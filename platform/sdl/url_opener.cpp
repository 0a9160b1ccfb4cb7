#include "platform/sdl/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace eng::desktop {

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {
    if (program_.empty()) {
        const char* fromEnv = std::getenv("ESCAPE_URL_OPENER");
        program_ = fromEnv && fromEnv[0] ? fromEnv : "xdg-open";
    }
}

UrlOpener::~UrlOpener() {
    // Openers still running are left alone; they outlive the game like any launched program.
    reap();
}

bool UrlOpener::open(const std::string& url, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (url.empty()) return fail("no address to open");
    // A leading '-' would read as an option of the opener; a NUL would cut the argument.
    if (url[0] == '-') return fail("refusing to open an address that starts with '-': " + url);
    if (url.find('\0') != std::string::npos) return fail("refusing to open an address with a NUL byte");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);  // never reads the game's input
    std::vector<char> prog(program_.begin(), program_.end());
    prog.push_back('\0');
    std::vector<char> arg(url.begin(), url.end());
    arg.push_back('\0');
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return fail("cannot start " + program_ + ": " + std::strerror(rc));
    running_.push_back(pid);
    reap();
    return true;
}

size_t UrlOpener::reap() {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](pid_t pid) {
                                      int status = 0;
                                      const pid_t r = waitpid(pid, &status, WNOHANG);
                                      return r == pid || (r < 0 && errno == ECHILD);
                                  }),
                   running_.end());
    return running_.size();
}

}  // namespace eng::desktop
