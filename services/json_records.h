// Reading a downloaded JSON text into records through their field tables (the same
// RecordFields descriptions the scene loader uses). Problems are collected as text: a
// syntax error, a value of the wrong kind, or a declared member that the text leaves out.
// Members the record does not declare are ignored, as a record reader of the engine does.
// Only the first kMaxJsonProblems problems are kept, then one line "... and N more"; an
// array of more than kMaxJsonListEntries entries is one problem (its entries are not read).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/field_table.h"

namespace game {

inline constexpr size_t kMaxJsonProblems = 8;
inline constexpr size_t kMaxJsonListEntries = 1000;  // the ad controller has one, the more-games list dozens

// Parses `text` (nesting limited, so hostile input cannot exhaust the stack) and hands the
// reader of the whole value to `read`. False when the text does not parse or `read` fails;
// `problems` then says why.
bool readJsonRecord(std::string_view text, const std::function<bool(eng::FieldReader&)>& read,
                    std::vector<std::string>& problems);

}  // namespace game
