// Writes the save record in the binary object-graph format, byte for byte as the
// reference runtime's binary serializer writes the same graph; only the library name
// (the display name of the script library that defines the record class) is ours.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "state/savefile/save_data.h"

namespace save {

using Bytes = std::vector<uint8_t>;

inline constexpr std::string_view kGameLibraryName =
    "escape_room, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

Bytes writeSaveFile(const SaveData& data, std::string_view libraryName = kGameLibraryName);

}  // namespace save
