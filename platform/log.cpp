// The debug-log sink.
#include <cstdio>

#include "platform/log.h"

namespace eng {

void Log::write(std::string line) {
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());  // stdio: no iostreams in the web module
    lines_.push_back(std::move(line));
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace eng
