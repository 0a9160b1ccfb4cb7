// Addresses of the served content files, built from asset names.
#pragma once

#include <string>

namespace eng::web {

// Percent-encodes every byte of a relative file path that a URL path may not hold as it
// is (keeps letters, digits, "-._~/"), so that names with spaces, "#", "?" or non-ASCII
// letters reach the right file.
std::string encodeUrlPath(const std::string& path);

}  // namespace eng::web
