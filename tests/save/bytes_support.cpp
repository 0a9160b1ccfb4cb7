#include "tests/save/bytes_support.h"

#include <algorithm>
#include <stdexcept>

namespace savetest {

save::Bytes le32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
}

save::Bytes cat(std::initializer_list<save::Bytes> parts) {
    save::Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

save::Bytes lpstr(std::string_view s) {
    if (s.size() >= 128) throw std::invalid_argument("long strings are not needed here");
    save::Bytes out{static_cast<uint8_t>(s.size())};
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

size_t find(const save::Bytes& b, const save::Bytes& pattern, int nth) {
    auto from = b.begin();
    while (true) {
        const auto it = std::search(from, b.end(), pattern.begin(), pattern.end());
        if (it == b.end()) return std::string_view::npos;
        if (nth-- == 0) return static_cast<size_t>(it - b.begin());
        from = it + 1;
    }
}

save::Bytes splice(const save::Bytes& b, size_t at, size_t count, const save::Bytes& with) {
    if (at == std::string_view::npos || at + count > b.size()) throw std::out_of_range("splice outside the file");
    save::Bytes out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at));
    out.insert(out.end(), with.begin(), with.end());
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(at + count), b.end());
    return out;
}

}  // namespace savetest
