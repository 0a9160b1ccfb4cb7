// Opening a web address, the one way the game opens one: the address must be an absolute
// http or https address with a well-formed host (see isWebAddress), else it is not opened
// and the log says so. On the web build it opens in a new tab of the hosting page (the
// address handed to the page as a string value, so no character of it can change what the
// page runs), elsewhere through the platform's opener.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace game {

// An absolute http or https address (scheme in any case) whose host is a name of letters,
// digits and hyphens in dot-separated labels, a dotted IPv4 address or a bracketed IPv6
// one, with an optional port of 1 to 65535; no user part before the host (a "name@" shows
// one site and opens another), and no blanks or control characters anywhere.
bool isWebAddress(std::string_view address);

// An address that the services may download from: a web address, or one relative to the
// hosting page (no scheme at all); never another scheme (file:, data:, javascript:).
bool isDownloadAddress(std::string_view address);

// Opens `address` if it is a web address; returns whether it was handed on.
bool openInNewTab(eng::Engine& engine, const std::string& address);

}  // namespace game
