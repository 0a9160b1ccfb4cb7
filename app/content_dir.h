// Where the bundled game content is. An installed program finds it beside its own prefix
// (`<prefix>/bin/../share/escape-room/content`), wherever the prefix was moved; only the
// program in the build folder it was built into plays the source tree's content. An
// installed program whose content is missing is pointed at the installed place all the
// same, so that the loader's report names the folder that is missing, and never silently
// plays some source tree that happens to still be on the machine.
#pragma once

#include <string>

namespace app {

// `exeDir`/../`installRelative` when that folder exists; else `sourceDir` when `exeDir` is
// `buildDir` (the same folder, however spelt) or is unknown; else `exeDir`/../`installRelative`.
std::string findContentDir(const std::string& exeDir, const std::string& installRelative, const std::string& buildDir,
                           const std::string& sourceDir);

// The folder of the running program (from /proc/self/exe, else from argv[0]).
std::string executableDir(const char* argv0);

}  // namespace app
