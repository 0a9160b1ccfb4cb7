#include "platform/render/font_locator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {

bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string askFontconfig() {
    // fc-match always answers with some font; only a DejaVu Sans file is taken.
    FILE* pipe = popen("fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null", "r");
    if (!pipe) return {};
    std::string out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out.find("DejaVuSans") != std::string::npos ? out : std::string();
}

}  // namespace

std::string findFontFile(std::string* error) {
    if (const char* env = std::getenv("ESCAPE_FONT"); env && isFile(env)) return env;
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/TTF/DejaVuSans.ttf",
                             "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                             "/usr/local/share/fonts/DejaVuSans.ttf"})
        if (isFile(path)) return path;
    if (std::string found = askFontconfig(); isFile(found)) return found;
    if (error)
        *error = "no font for texts: DejaVuSans.ttf was not found (install the Debian package "
                 "fonts-dejavu-core, or set ESCAPE_FONT to a .ttf file)";
    return {};
}

}  // namespace eng
