// Reading a scene folder's text tables: `lang/LANG.json`, one flat JSON object per language
// from key to text (see "Texts" in docs/scene-format.md). Every problem is reported with the
// table's file and key, and a folder with a problem gives no tables, like the rest of a load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/loader/load_problem.h"
#include "platform/texts.h"

namespace eng {

// Whether `tag` may name a table: letters, digits and "-", starting with two letters ("en", "pt-BR").
bool isLanguageTag(std::string_view tag);
// Whether `key` may name a text: letters, digits, "_", "-" and ".", not empty.
bool isTextKey(std::string_view key);

// One table from its file's text; false with the problems appended, naming `file`.
bool parseTextTable(std::string_view json, const std::string& file, TextTable& out, std::vector<LoadProblem>& problems);

// Every table in `sceneDir`/lang (none when the folder has no lang folder). A lang folder
// without en.json is a problem: every other table falls back to it. `files` gets the
// tables' file names.
TextTables readTextTables(const std::string& sceneDir, std::vector<LoadProblem>& problems,
                          std::vector<std::string>* files = nullptr);

// The keys of English that `table` lacks, and the keys it has that English does not.
struct TableGaps {
    std::vector<std::string> missing, unknown;
};
TableGaps tableGaps(const TextTable& table, const TextTable& english);

}  // namespace eng
