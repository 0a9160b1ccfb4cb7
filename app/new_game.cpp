/*
 * Makes a new game by copying a template folder and giving the copy its own name and push id.
 * writeStarter prepares the changed scene text in memory first and touches the target folder only
 * when both replacements have worked. The name comes from the target folder's name, and main calls
 * starterName again to show it.
 */
#include "app/new_game.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/loader/game_identity.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The template's own values that each copy replaces.
constexpr std::string_view kTemplateName = "\"name\": \"My_Escape_Room\"";
constexpr std::string_view kTemplatePushId = "00000000-0000-4000-8000-000000000000";

// Changes the first match only. False means the text was not there, which writeStarter takes as a
// sign of an unusable template.
bool replaceOnce(std::string& text, std::string_view from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

// Lays 128 random bits' worth of output out as a version 4 UUID: the literal 4 is the version, and
// 0x8000 with 14 random bits makes the fourth group start with 8, 9, a or b. The buffer holds 36
// characters and the terminator.
std::string randomUuid(uint64_t seed) {
    std::mt19937_64 rng(seed);
    const uint64_t a = rng(), b = rng();
    char out[37];
    std::snprintf(out, sizeof out, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffull));
    return out;
}

}  // namespace

std::string starterName(const std::string& dir) {
    std::string base = fs::path(dir).lexically_normal().filename().string();
    // A trailing slash leaves the last part empty: for `games/den/` the parent path is
    // `games/den`, which gives "den".
    if (base.empty() || base == "." || base == "..")
        base = fs::path(dir).lexically_normal().parent_path().filename().string();
    std::string name;
    // Works byte by byte, so a UTF-8 letter of two bytes becomes two underscores.
    for (const char c : base) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        name += ok ? c : '_';
    }
    // The name has to begin with a letter or digit: "_-den" becomes "den".
    while (!name.empty() && !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z') ||
                              (name[0] >= '0' && name[0] <= '9')))
        name.erase(0, 1);
    if (name.size() > 64) name.resize(64);
    if (name.starts_with("unnamed-")) name = "game-" + name;
    if (name.empty() || eng::gameNameProblem(name)) name = "My_Escape_Room";
    return name;
}

std::optional<std::string> writeStarter(const std::string& templateDir, const std::string& dir, uint64_t seed) {
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    if (fs::exists(st)) {
        if (!fs::is_directory(st)) return dir + " is a file, not a folder";
        // The copy below does not overwrite, and this keeps it from meeting existing files.
        if (!fs::is_empty(dir, ec)) return dir + " is not empty: a new game is written into a new or empty folder only";
    }
    std::ifstream in(fs::path(templateDir) / "scene.json", std::ios::binary);
    if (!in) return "the starter game is missing (no " + (fs::path(templateDir) / "scene.json").string() + ")";
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    if (!replaceOnce(scene, kTemplateName, "\"name\": \"" + starterName(dir) + "\"") ||
        !replaceOnce(scene, kTemplatePushId, randomUuid(seed)))
        return "the starter game in " + templateDir + " has no name or push id to replace";

    fs::create_directories(dir, ec);
    if (ec) return "cannot create " + dir + ": " + ec.message();
    fs::copy(templateDir, dir, fs::copy_options::recursive, ec);
    if (ec) return "cannot copy the starter game into " + dir + ": " + ec.message();
    // Replaces the copied scene.json, so it must come after the copy.
    std::ofstream out(fs::path(dir) / "scene.json", std::ios::binary | std::ios::trunc);
    out << scene;
    // Closing flushes the stream, so the test below also catches a write that fails late, as on a
    // full disk.
    out.close();
    if (!out) return "cannot write " + (fs::path(dir) / "scene.json").string();
    return std::nullopt;
}

}  // namespace app
