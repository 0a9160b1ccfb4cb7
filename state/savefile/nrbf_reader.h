// Reads a save file written by the game or by the reference runtime's binary serializer.
// Member references are resolved by object id, so record order does not matter. The list
// keeps the entries that its size names; its stored capacity and change counter are
// carried over as numbers (not checked, and no storage is made for them). Anything that
// these files never contain is refused with an error that says what and at which byte.
// The reader never reads outside the given bytes and never allocates more than their
// length justifies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "state/savefile/save_data.h"

namespace save {

struct ReadError {
    size_t offset = 0;     // byte of the file where the problem shows
    std::string message;   // what is wrong
    std::string describe() const { return message + " (at offset " + std::to_string(offset) + ")"; }
};

struct ReadResult {
    SaveData data;                  // valid when there is no error
    std::optional<ReadError> error;
    bool ok() const { return !error; }
};

ReadResult readSaveFile(std::span<const uint8_t> bytes);

}  // namespace save
