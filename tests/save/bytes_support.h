// Byte surgery on save files for the reader and writer tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "state/savefile/nrbf_writer.h"

namespace savetest {

// Little-endian 32-bit integer.
save::Bytes le32(int32_t v);
// Concatenation of byte pieces: cat({0x09}, le32(3)).
save::Bytes cat(std::initializer_list<save::Bytes> parts);
// A length-prefixed string as the format writes it.
save::Bytes lpstr(std::string_view s);

// Offset of the first (or `nth`, from 0) occurrence of `pattern`; npos when absent.
size_t find(const save::Bytes& b, const save::Bytes& pattern, int nth = 0);
// `b` with `count` bytes at `at` replaced by `with`.
save::Bytes splice(const save::Bytes& b, size_t at, size_t count, const save::Bytes& with);

}  // namespace savetest
