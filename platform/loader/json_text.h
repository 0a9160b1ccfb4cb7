// Reading scene.json text into a JSON value, with syntax errors placed by line and column and
// a nesting limit, so that hostile input can neither crash nor exhaust the stack.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/loader/json_quick.h"
#include "platform/loader/load_problem.h"

namespace eng {

// Arrays and objects nested deeper than this are refused before parsing.
inline constexpr int kMaxJsonDepth = 256;

// Line and column (both from 1) of a byte offset into `text`.
void textPosition(std::string_view text, size_t offset, int& line, int& column);

// The parsed value, or none with one problem (syntax error or nesting too deep) appended.
// `lines`, when given, gets the line where each object starts (for text the quick reader
// reads; the rare text left to the library places no object).
std::optional<nlohmann::json> parseJsonText(std::string_view text, const std::string& file,
                                            std::vector<LoadProblem>& problems, JsonObjectLines* lines = nullptr);

}  // namespace eng
