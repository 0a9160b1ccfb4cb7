// A quick reader of plain JSON text into the same value that nlohmann::json::parse gives.
// The scene's files are read at every start: this reader scans them in place and makes each
// string once, where the library's reader copies them character by character. It answers
// only for text it is sure of and gives none for anything else (a syntax error, escapes
// beyond the simple ones, a byte-order mark, numbers out of a double's range), which the
// library then reads and reports as it always has.
#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace eng {

// The line (from 1) on which each JSON object of a parsed text starts, by the address of the
// value's member map, which stays where it is while the value is moved (not copied).
using JsonObjectLines = std::unordered_map<const nlohmann::json::object_t*, int>;

// The value of `text`, or none when the library is to read it. Arrays and objects must not be
// nested deeper than `maxDepth`. `lines`, when given, gets the line of every object.
std::optional<nlohmann::json> quickParseJson(std::string_view text, int maxDepth, JsonObjectLines* lines = nullptr);

}  // namespace eng
