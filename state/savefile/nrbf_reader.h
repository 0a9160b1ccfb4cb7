// Reads a save file written by the game or by the reference runtime's binary serializer.
// Member references are resolved by object id, so record order does not matter. The list
// keeps the entries that its size names; its stored capacity and change counter are
// carried over as numbers (not checked, and no storage is made for them). A damaged file
// that the reference runtime still reads is read with the values it gets: the header's
// record type and minor version are not looked at (a major version above 1 is refused),
// members are matched by name and unknown ones dropped (a missing primitive member is 0 or
// false, a missing array or list is refused), a member held by reference takes the object
// its reference names whatever type is declared, a primitive member takes any value of its
// byte size, an end record may stand in for the list array's last element. Strings must be
// UTF-8 as that runtime decodes them. Anything else these files never contain is refused
// with an error that says what and at which byte.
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
