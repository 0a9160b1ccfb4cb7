#include "state/settings_file.h"

#include <sys/stat.h>

#include <cctype>

#include "state/savefile/save_file.h"

namespace save {

namespace {

// Far above the file's real size (a few bytes).
constexpr size_t kMaxSettingsBytes = 4096;

void skipSpace(std::string_view s, size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

// A JSON string without escapes (the only values the file holds are language tags).
bool plainString(std::string_view s, size_t& i, std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    const size_t end = s.find('"', i + 1);
    if (end == std::string_view::npos) return false;
    out = std::string(s.substr(i + 1, end - i - 1));
    if (out.find('\\') != std::string::npos) return false;
    i = end + 1;
    return true;
}

bool isTag(std::string_view t) {
    if (t.size() < 2 || t.size() > 16) return false;
    for (char c : t)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

// {"language": "TAG"} or {} (keys other than "language" are skipped if their values are strings).
std::optional<Settings> parse(std::string_view s) {
    Settings out;
    size_t i = 0;
    skipSpace(s, i);
    if (i >= s.size() || s[i++] != '{') return std::nullopt;
    skipSpace(s, i);
    if (i < s.size() && s[i] == '}') return ++i, skipSpace(s, i), i == s.size() ? std::optional(out) : std::nullopt;
    for (;;) {
        std::string key, value;
        skipSpace(s, i);
        if (!plainString(s, i, key)) return std::nullopt;
        skipSpace(s, i);
        if (i >= s.size() || s[i++] != ':') return std::nullopt;
        skipSpace(s, i);
        if (!plainString(s, i, value)) return std::nullopt;
        if (key == "language") {
            if (!value.empty() && !isTag(value)) return std::nullopt;
            out.language = value;
        }
        skipSpace(s, i);
        if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
        }
        if (i >= s.size() || s[i++] != '}') return std::nullopt;
        skipSpace(s, i);
        return i == s.size() ? std::optional(out) : std::nullopt;
    }
}

}  // namespace

std::string settingsFilePath(std::string_view folder, std::string_view gameName) {
    return std::string(folder) + "/" + std::string(gameName) + ".settings.json";
}

std::optional<Settings> readSettings(const std::string& path, std::string* problem) {
    if (problem) problem->clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;  // none yet
    std::string why;
    if (S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) > kMaxSettingsBytes) {
        if (problem) *problem = "larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
        return std::nullopt;
    }
    const auto bytes = readFile(path, &why);
    if (!bytes) {
        if (problem) *problem = why;
        return std::nullopt;
    }
    auto s = parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!s && problem) *problem = "not a settings file";
    return s;
}

std::string settingsText(const Settings& s) { return "{\"language\": \"" + s.language + "\"}\n"; }

std::optional<std::string> writeSettings(const std::string& path, const Settings& s) {
    const std::string text = settingsText(s);
    return replaceFile(path, Bytes(text.begin(), text.end()));
}

}  // namespace save
