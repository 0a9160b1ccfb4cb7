// Where the bundled game content is: an installed copy beside the program wins over the
// source tree the program was built from.
#pragma once

#include <string>

namespace app {

// `exeDir`/../`installRelative` when that folder exists, else `sourceDir`.
std::string findContentDir(const std::string& exeDir, const std::string& installRelative, const std::string& sourceDir);

// The folder of the running program (from /proc/self/exe, else from argv[0]).
std::string executableDir(const char* argv0);

}  // namespace app
