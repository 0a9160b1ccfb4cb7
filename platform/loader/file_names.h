// File names as the loader keys and opens them, found without building a
// std::filesystem::path for the common name that needs no change (a scene names hundreds).
#pragma once

#include <string>
#include <string_view>

namespace eng {

// The lexical normal form of `name` with '/' separators, as
// std::filesystem::path(name).lexically_normal().generic_string() gives it.
std::string normalFileName(const std::string& name);

// `dir` joined with `name`, as (std::filesystem::path(dir) / name).generic_string() writes it.
std::string joinFileName(const std::string& dir, const std::string& name);

// The extension of the last step of `name`, as std::filesystem::path(name).extension() gives
// it: from its last dot, none for a name whose only dot comes first (".json") and for "." and "..".
std::string fileExtension(std::string_view name);

}  // namespace eng
