/*
 * Loads a scene folder's language files into text tables, and compares the keys of two tables.
 * readTextTables lists the folder, checks each file's name, kind and size, and hands its bytes to
 * parseTextTable, which checks the entries one by one. Both take the length of the shared problem
 * list on entry and compare it at the end, so problems left there by earlier steps do not count
 * against them. A bad file or entry is skipped rather than ending the work, so one load can report
 * several mistakes.
 */
#include "platform/loader/text_tables.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>

#include "platform/limits.h"
#include "platform/loader/file_bytes.h"
#include "platform/loader/json_text.h"
#include "platform/loader/json_values.h"

namespace eng {

namespace {

// The cast is needed because std::isalnum is undefined for negative values, which the bytes of
// non-ASCII text have where char is signed.
bool alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// A table is at most this large: the bundled English one is about 20 KB.
constexpr uint64_t kMaxTableBytes = 4u << 20;

}  // namespace

// "pt-BR" passes; "e1" fails on its second letter and "en-" on its last character.
bool isLanguageTag(std::string_view tag) {
    if (tag.size() < 2 || tag.size() > 16) return false;
    if (!std::isalpha(static_cast<unsigned char>(tag[0])) || !std::isalpha(static_cast<unsigned char>(tag[1])))
        return false;
    return std::all_of(tag.begin(), tag.end(), [](char c) { return alnum(c) || c == '-'; }) && tag.back() != '-';
}

bool isTextKey(std::string_view key) {
    return !key.empty() && key.size() <= 200 &&
           std::all_of(key.begin(), key.end(), [](char c) { return alnum(c) || c == '_' || c == '-' || c == '.'; });
}

bool parseTextTable(std::string_view json, const std::string& file, TextTable& out, std::vector<LoadProblem>& problems) {
    const size_t before = problems.size();
    const auto doc = parseJsonText(json, file, problems);
    if (!doc) return false;
    if (!doc->is_object()) {
        problems.push_back({file, 0, 0, "", "", "expected an object of texts by key, got " + describeJson(*doc)});
        return false;
    }
    // Filled on the side and moved into `out` only at the end, so a failed parse leaves the
    // caller's table as it was.
    TextTable table;
    for (const auto& [key, value] : doc->items()) {
        if (isCommentKey(key)) continue;
        if (!isTextKey(key)) {
            problems.push_back({file, 0, 0, "", key, "a key is letters, digits, '_', '-' and '.'"});
            continue;
        }
        if (!value.is_string()) {
            problems.push_back({file, 0, 0, "", key, "expected a text, got " + describeJson(value)});
            continue;
        }
        std::string text = value.get<std::string>();
        // The size is in bytes, not characters: an "ä" in UTF-8 counts as two.
        if (text.size() > kMaxTextBytes) {
            problems.push_back({file, 0, 0, "", key,
                                "a text of " + std::to_string(text.size()) + " bytes is longer than the limit of " +
                                    std::to_string(kMaxTextBytes)});
            continue;
        }
        table.emplace(key, std::move(text));
    }
    if (problems.size() != before) return false;
    out = std::move(table);
    return true;
}

TextTables readTextTables(const std::string& sceneDir, std::vector<LoadProblem>& problems,
                          std::vector<std::string>* files) {
    const std::string folder = (sceneDir.empty() ? std::string(".") : sceneDir) + "/lang";
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // The length test leaves out a file called just ".json", whose tag would be empty.
            if (name.size() > 5 && name.ends_with(".json")) names.push_back(name);
        }
        ::closedir(dir);
    } else {
        return {};
    }
    // readdir promises no order; sorting makes the problems and `files` come out the same on each
    // run.
    std::sort(names.begin(), names.end());
    TextTables tables;
    const size_t before = problems.size();
    for (const std::string& name : names) {
        const std::string file = folder + "/" + name, tag = name.substr(0, name.size() - 5);
        // Noted before the checks, so a file that is then rejected is listed too.
        if (files) files->push_back(file);
        if (!isLanguageTag(tag)) {
            problems.push_back({file, 0, 0, "", "", "'" + tag + "' is no language tag (\"en\", \"de\", \"pt-BR\")"});
            continue;
        }
        const FileStatus st = fileStatus(file);
        if (st.kind != FileKind::Regular) {
            problems.push_back({file, 0, 0, "", "", notAFileProblem(file, st.kind)});
            continue;
        }
        // Checked before reading, so an oversized file is never brought into memory.
        if (st.size > kMaxTableBytes) {
            problems.push_back({file, 0, 0, "", "", "a text table is at most " + std::to_string(kMaxTableBytes) + " bytes"});
            continue;
        }
        const auto bytes = readFileBytes(file);
        if (!bytes) {
            problems.push_back({file, 0, 0, "", "", "cannot read the text table"});
            continue;
        }
        TextTable table;
        if (parseTextTable(*bytes, file, table, problems)) tables.emplace(tag, std::move(table));
    }
    // Reported only when nothing else went wrong, so an en.json that failed to parse is not also
    // called missing. An empty lang folder is no problem.
    if (!names.empty() && !tables.contains(kFallbackLanguage) && problems.size() == before)
        problems.push_back({folder + "/en.json", 0, 0, "", "",
                            "missing: the English table holds every key, and every other table falls back to it"});
    if (problems.size() != before) return {};
    return tables;
}

// Compares keys only: a text that is the same in both tables, or empty, is no gap.
TableGaps tableGaps(const TextTable& table, const TextTable& english) {
    TableGaps gaps;
    for (const auto& [key, text] : english)
        if (!table.contains(key)) gaps.missing.push_back(key);
    for (const auto& [key, text] : table)
        if (!english.contains(key)) gaps.unknown.push_back(key);
    return gaps;
}

}  // namespace eng
