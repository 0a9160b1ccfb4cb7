#include "services/web_links.h"

#include <cctype>

namespace game {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

// Four dot-separated numbers of 0 to 255 (no other spelling: browsers read "1.2.3" or
// "0x7f.1" as addresses of their own choosing).
bool isIpv4(std::string_view h) {
    int parts = 0;
    for (size_t start = 0;;) {
        const size_t dot = h.find('.', start);
        const std::string_view part = h.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!allDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0') || std::stoi(std::string(part)) > 255)
            return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

bool isIpv6(std::string_view h) {  // inside the brackets
    int colons = 0;
    for (char c : h) {
        if (c == ':') ++colons;
        else if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    }
    return colons >= 2 && h.size() <= 45;
}

bool isHostName(std::string_view h) {
    if (!h.empty() && h.back() == '.') h.remove_suffix(1);  // the root's dot
    if (h.empty() || h.size() > 253) return false;
    std::string_view last;
    for (size_t start = 0;;) {
        const size_t dot = h.find('.', start);
        const std::string_view label = h.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!isAlnum(c) && c != '-') return false;
        last = label;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // A name ending in a number is read as an IPv4 address, so it must be one.
    return !allDigits(last) || isIpv4(h);
}

bool isPort(std::string_view p) {
    return allDigits(p) && p.size() <= 5 && std::stoi(std::string(p)) >= 1 && std::stoi(std::string(p)) <= 65535;
}

}  // namespace

bool isWebAddress(std::string_view a) {
    const std::string l = lower(a.substr(0, 8));
    const size_t rest = l.rfind("https://", 0) == 0 ? 8 : l.rfind("http://", 0) == 0 ? 7 : 0;
    if (rest == 0) return false;
    for (char c : a)  // no blanks or control characters anywhere in an address we open
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    const size_t end = a.find_first_of("/?#", rest);
    const std::string_view authority = a.substr(rest, end == std::string_view::npos ? std::string_view::npos : end - rest);
    std::string_view host = authority, port;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos || !isIpv6(authority.substr(1, close - 1))) return false;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && (after.front() != ':' || !isPort(after.substr(1)))) return false;
        return true;
    }
    if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (!isPort(port)) return false;
    }
    return isHostName(host);
}

bool isDownloadAddress(std::string_view a) {
    if (a.empty()) return false;
    if (isWebAddress(a)) return true;
    // A scheme is letters, digits, "+", "-" or "." before the first ":" that comes before
    // any "/", "?" or "#".
    for (char c : a) {
        if (c == '/' || c == '?' || c == '#') return true;
        if (c == ':') return false;
        if (static_cast<unsigned char>(c) <= ' ') return false;
    }
    return true;
}

bool openInNewTab(eng::Engine& engine, const std::string& address) {
    if (!isWebAddress(address)) {
        engine.log().write("not a web address, not opened: " + address);
        return false;
    }
    if (engine.platform() == eng::PlatformKind::Web)
        engine.callPage("escapeOpenUrl", {address});
    else
        engine.openUrl(address);
    return true;
}

}  // namespace game
