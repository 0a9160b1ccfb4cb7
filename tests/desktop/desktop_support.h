// Helpers shared by the desktop tests: scratch folders, files, and waiting for answers
// that arrive from other threads or processes.
#pragma once

#include <functional>
#include <string>

namespace desktop_test {

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Calls `step` until `done` holds or about `limitSeconds` of wall time have passed (a bound
// so that a broken build fails instead of hanging); returns `done()`.
bool waitUntil(const std::function<bool()>& done, const std::function<void()>& step, double limitSeconds = 10);

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);  // null value: unset
    ~ScopedEnv();

private:
    std::string name_, old_;
    bool had_ = false;
};

}  // namespace desktop_test
