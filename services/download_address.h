// Where the services download from, and how much they take. An absolute http or https
// address goes as it is. An address without a scheme ("portal/more_games.json") is the
// hosting page's on the web build, where the page's fetch resolves it; elsewhere there is
// no page, so it is resolved against ServiceSettings.download_base (an absolute https
// address) or, without one, not fetched at all. Another scheme (file:, data:, ...) is
// never fetched.
//
// The ad controller and the more-games list are short lists of records (a few KB): their
// answers are taken up to kMaxListAnswerBytes, which also keeps their parse to a few
// milliseconds of one frame (an answer of 128 KB of the smallest entries, "1,1,...", parses
// in about 2.5 ms on the desktop; bench/download_bench.cpp). Icons have the settings' own max_icon_bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Engine;
}
class ServiceSettings;

namespace game {

inline constexpr size_t kMaxListAnswerBytes = size_t(128) << 10;

// The address to fetch for `address`, or none with `why` (a line for the log).
std::optional<std::string> downloadAddress(const eng::Engine& engine, const ServiceSettings& settings,
                                           const std::string& address, std::string& why);

// `reference` (no scheme) resolved against the absolute address `base` as a browser
// resolves a link of a page at `base`: "a/b" beside the base's last "/", "/a" at its host,
// "//host/a" with its scheme, "." and ".." segments removed.
std::string resolveAgainst(std::string_view base, std::string_view reference);

}  // namespace game
