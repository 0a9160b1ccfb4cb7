/*
 * Settles the name and folders under which a game keeps its data. peekGameIdentity() reads
 * scene.json and hands its "game" value to readGameIdentity(), which checks each name with
 * gameNameProblem(); when that yields nothing, derivedIdentity() hashes the folder's path instead.
 * The reserved prefix keeps derived and chosen names apart.
 */
#include "platform/loader/game_identity.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/loader/file_bytes.h"
#include "platform/loader/json_text.h"
#include "platform/loader/load_problem.h"

namespace eng {

namespace {

constexpr size_t kMaxNameLength = 64;
constexpr std::string_view kDerivedPrefix = "unnamed-";

// Compares ASCII ranges, so the answer does not depend on the locale and each byte of a non-ASCII
// letter is refused.
bool allowedChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

bool alnum(char c) { return allowedChar(c) && c != '_' && c != '-' && c != '.'; }

// Bytes are taken as unsigned, so the result does not depend on the sign of char, and the product
// wraps modulo 2^64. Changing either constant would rename each unnamed game and part it from its
// save.
uint64_t fnv1a(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::optional<std::string> gameNameProblem(std::string_view name) {
    // Has to come before the look at name[0] below.
    if (name.empty()) return "a game's name cannot be empty";
    if (name.size() > kMaxNameLength) return "a game's name has at most " + std::to_string(kMaxNameLength) + " characters";
    if (!alnum(name[0])) return "a game's name starts with a letter or a digit";
    for (const char c : name)
        if (!allowedChar(c)) return "a game's name is made of letters, digits, '_', '-' and '.' only (it names files and folders)";
    // Single dots are fine: "my.game" passes and "my..game" does not.
    if (name.find("..") != std::string_view::npos) return "a game's name cannot hold \"..\"";
    return std::nullopt;
}

// The result depends on the folder's place alone, so a moved or renamed folder gets another
// identity.
GameIdentity derivedIdentity(const std::string& sceneDir) {
    std::error_code ec;
    std::filesystem::path where = std::filesystem::absolute(sceneDir.empty() ? "." : sceneDir, ec);
    if (ec) where = sceneDir;
    std::string text = where.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();  // "dir/" and "dir" are one folder
    // Sixteen digits and the terminating zero; the format pads with zeros, so the name's length is
    // constant.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(text)));
    GameIdentity id;
    id.name = id.desktopFolder = id.webFolder = std::string(kDerivedPrefix) + hex;
    return id;
}

std::optional<GameIdentity> readGameIdentity(const Json& game, const ValueReader& where) {
    if (!game.is_object()) {
        where.at("game").expected("an object {\"name\": ...}", game);
        return std::nullopt;
    }
    const Json* found[3] = {};
    checkKeys(game, {"name", "desktopFolder", "webFolder"}, where, "game.", found);
    GameIdentity id;
    id.named = true;
    // A problem clears the flag instead of returning, so one load reports the problems of all
    // three values.
    bool ok = true;
    // An absent key leaves `out` empty, which the defaults at the end rely on.
    const auto readName = [&](const Json* v, const char* key, std::string& out) {
        if (!v) return;
        const ValueReader w = where.at(std::string("game.") + key);
        if (!w.string(*v, out)) {
            ok = false;
        } else if (const auto problem = gameNameProblem(out)) {
            w.fail(*problem + ", got \"" + out + "\"");
            ok = false;
        } else if (out.starts_with(kDerivedPrefix)) {
            w.fail("\"" + std::string(kDerivedPrefix) + "...\" is kept for the games that name none, got \"" + out + "\"");
            ok = false;
        }
    };
    if (!found[0]) {
        where.at("game.name").fail("the game needs a name (it names the save file)");
        ok = false;
    }
    readName(found[0], "name", id.name);
    readName(found[1], "desktopFolder", id.desktopFolder);
    readName(found[2], "webFolder", id.webFolder);
    if (!ok) return std::nullopt;
    // Empty can only mean absent here, since an empty string in the file has already failed
    // gameNameProblem().
    if (id.desktopFolder.empty()) id.desktopFolder = id.name;
    if (id.webFolder.empty()) id.webFolder = id.name;
    return id;
}

GameIdentity peekGameIdentity(const std::string& sceneDir) {
    const std::string dir = sceneDir.empty() ? "." : sceneDir;
    const std::string file = dir + "/scene.json";
    std::optional<std::string> text;
    // Asked before opening, since opening a pipe could block.
    if (regularFileSize(file)) text = readFileBytes(file);
    if (text) {
        // These problems are dropped on return; the load proper reports them.
        std::vector<LoadProblem> problems;
        const auto doc = parseJsonText(*text, file, problems);
        if (doc && doc->is_object()) {
            if (const auto it = doc->find("game"); it != doc->end()) {
                ProblemSink sink(file, problems);
                if (auto id = readGameIdentity(*it, ValueReader(sink, "", ""))) return *id;
            }
        }
    }
    return derivedIdentity(dir);
}

}  // namespace eng
