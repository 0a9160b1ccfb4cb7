// The engine's debug log: the lines written so far, in order, optionally echoed to stderr.
// Tests read it; nothing is ever dropped until clear().
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    void write(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;  // some line holds `text`
    void clear() { lines_.clear(); }
    void setEcho(bool echo) { echo_ = echo; }  // also print to stderr

private:
    std::vector<std::string> lines_;
    bool echo_ = false;
};

}  // namespace eng
