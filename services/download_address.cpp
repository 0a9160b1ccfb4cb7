#include "services/download_address.h"

#include <vector>

#include "platform/engine.h"
#include "services/ServiceSettings.h"
#include "services/web_links.h"

namespace game {

namespace {

// The path without "." and ".." segments (a ".." above the root stays at the root).
std::string withoutDotSegments(std::string_view path) {
    std::vector<std::string_view> kept;
    const bool absolute = !path.empty() && path[0] == '/';
    size_t at = absolute ? 1 : 0;
    bool trailing = false;  // ends as a folder: "a/." and "a/.." keep their "/"
    while (at <= path.size()) {
        const size_t end = std::min(path.find('/', at), path.size());
        const std::string_view seg = path.substr(at, end - at);
        trailing = seg == "." || seg == "..";
        if (seg == "..") {
            if (!kept.empty()) kept.pop_back();
        } else if (seg != ".") {
            kept.push_back(seg);
        }
        at = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i) out += std::string(i ? "/" : "") + std::string(kept[i]);
    if (trailing && !kept.empty()) out += "/";
    return out;
}

}  // namespace

std::string resolveAgainst(std::string_view base, std::string_view reference) {
    const size_t colon = base.find(':');
    const std::string_view scheme = base.substr(0, colon + 1);  // "https:"
    const size_t hostAt = colon + 3;                              // after "//"
    const size_t pathAt = std::min(base.find_first_of("/?#", hostAt), base.size());
    const std::string_view origin = base.substr(0, pathAt);
    const size_t pathEnd = std::min(base.find_first_of("?#", pathAt), base.size());
    const std::string_view basePath = base.substr(pathAt, pathEnd - pathAt);

    if (reference.substr(0, 2) == "//") return std::string(scheme) + std::string(reference);
    if (reference.empty()) return std::string(base.substr(0, std::min(base.find('#'), base.size())));
    if (reference[0] == '#') return std::string(base.substr(0, std::min(base.find('#'), base.size()))) + std::string(reference);
    if (reference[0] == '?') return std::string(base.substr(0, pathEnd)) + std::string(reference);

    const size_t tailAt = std::min(reference.find_first_of("?#"), reference.size());
    const std::string_view refPath = reference.substr(0, tailAt);
    std::string path;
    if (refPath.empty() || refPath[0] != '/') {
        const size_t slash = basePath.rfind('/');
        path = (slash == std::string_view::npos ? std::string("/") : std::string(basePath.substr(0, slash + 1))) +
               std::string(refPath);
    } else {
        path = std::string(refPath);
    }
    return std::string(origin) + withoutDotSegments(path) + std::string(reference.substr(tailAt));
}

std::optional<std::string> downloadAddress(const eng::Engine& engine, const ServiceSettings& settings,
                                           const std::string& address, std::string& why) {
    if (isWebAddress(address)) return address;
    if (!isDownloadAddress(address)) {
        why = "not an address to download from: " + address;
        return std::nullopt;
    }
    if (engine.resolvesPageAddresses()) return address;  // the page's fetch resolves it
    if (settings.download_base.value.empty()) {
        why = "page-relative address " + address + " not fetched: no page here and no download_base";
        return std::nullopt;
    }
    return resolveAgainst(settings.download_base.value, address);
}

}  // namespace game
