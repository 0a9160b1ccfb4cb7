#include "platform/runner/scenario_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/relative_path.h"

namespace eng {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word.
std::pair<std::string_view, std::string_view> firstWord(std::string_view s) {
    s = trim(s);
    size_t i = 0;
    while (i < s.size() && !isBlank(s[i])) ++i;
    return {s.substr(0, i), trim(s.substr(i))};
}

// A whole-rest argument: the text as written, or the inside of "double quotes" with \" and \\.
bool unquote(std::string_view s, std::string& out) {
    s = trim(s);
    out.clear();
    if (s.empty() || s.front() != '"') {
        out = std::string(s);
        return true;
    }
    if (s.size() < 2 || s.back() != '"') return false;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] == '\\' && i + 2 < s.size()) out.push_back(s[++i]);
        else if (s[i] == '"') return false;
        else out.push_back(s[i]);
    }
    return true;
}

// Space-separated arguments; an argument with spaces is written in double quotes.
bool tokenize(std::string_view s, std::vector<std::string>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        if (i >= s.size()) break;
        std::string token;
        if (s[i] == '"') {
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '\\' && i + 1 < s.size()) token.push_back(s[++i]);
                else if (s[i] == '"') { closed = true; ++i; break; }
                else token.push_back(s[i]);
                ++i;
            }
            if (!closed || (i < s.size() && !isBlank(s[i]))) return false;
        } else {
            while (i < s.size() && !isBlank(s[i])) token.push_back(s[i++]);
        }
        out.push_back(std::move(token));
    }
    return true;
}

std::optional<double> number(std::string_view s) {
    const std::string text(trim(s));
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> wholeNumber(std::string_view s) {
    const std::string text(trim(s));
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        text.size() > 18)
        return std::nullopt;
    return std::stoll(text);
}

// "LEFT == RIGHT": the separator is a standalone "==".
bool splitEquals(std::string_view s, std::string_view& left, std::string_view& right) {
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '=' || s[i + 1] != '=') continue;
        const bool before = i == 0 || isBlank(s[i - 1]);
        const bool after = i + 2 == s.size() || isBlank(s[i + 2]);
        if (before && after) {
            left = trim(s.substr(0, i));
            right = trim(s.substr(i + 2));
            return true;
        }
    }
    return false;
}

class Parser {
public:
    explicit Parser(ScenarioScript& script) : script_(script) {}

    // The mistakes found so far, one "FILE:LINE: message" each, in line order.
    const std::vector<std::string>& errors() const { return errors_; }

    bool line(int number, std::string_view raw) {
        line_ = number;
        const std::string_view text = trim(raw);
        if (text.empty() || text.front() == '#') return true;
        cmd_ = ScriptCommand{};
        cmd_.line = number;
        cmd_.source = std::string(text);
        const auto [word, rest] = firstWord(text);
        if (word == "scene" || word == "data-dir" || word == "data-from" || word == "platform" || word == "seed" ||
            word == "state" || word == "language")
            return header(word, rest);
        if (word == "test-mode") {
            if (commandSeen_) return fail("'test-mode' must come before the first command");
            if (!rest.empty()) return fail("'test-mode' takes no value");
            script_.testMode = true;
            return true;
        }
        commandSeen_ = true;
        if (!command(word, rest)) return false;
        script_.commands.push_back(std::move(cmd_));
        return true;
    }

private:
    bool fail(const std::string& message) {
        errors_.push_back(script_.file + ":" + std::to_string(line_) + ": " + message);
        return false;
    }

    bool header(std::string_view word, std::string_view rest) {
        const std::string name(word);
        if (commandSeen_) return fail("'" + name + "' must come before the first command");
        std::string value;
        if (!unquote(rest, value) || value.empty()) return fail("'" + name + "' needs a value");
        auto set = [&](auto& slot, auto v) {
            if (slot) return fail("'" + name + "' is given twice");
            slot = v;
            return true;
        };
        if (word == "scene") return set(script_.scene, value);
        if (word == "data-dir") return set(script_.dataDir, value);
        if (word == "data-from") return set(script_.dataFrom, value);
        if (word == "state") return set(script_.stateFile, value);
        if (word == "language") return set(script_.language, value);
        if (word == "platform") {
            const auto kind = parsePlatformKind(value);
            if (!kind) return fail("unknown platform '" + value + "' (expected desktop, web or android)");
            return set(script_.platform, *kind);
        }
        const auto seed = wholeNumber(value);
        if (!seed) return fail("seed needs a whole number, got '" + value + "'");
        return set(script_.seed, static_cast<uint64_t>(*seed));
    }

    bool path(std::string_view rest, const char* what) {
        if (!unquote(rest, cmd_.path) || cmd_.path.empty())
            return fail(std::string(what) + " needs an object path");
        return true;
    }

    bool textArg(std::string_view rest, const char* what) {
        if (!unquote(rest, cmd_.text) || cmd_.text.empty()) return fail(std::string(what) + " needs a text");
        return true;
    }

    bool noArgs(std::string_view rest, const std::string& word) {
        if (!rest.empty()) return fail("'" + word + "' takes no arguments");
        return true;
    }

    bool frameCount(double frames, const std::string& word) {
        if (frames < 0 || frames > kMaxFramesPerCommand)
            return fail("'" + word + "' runs 0 to " + std::to_string(kMaxFramesPerCommand) + " frames");
        cmd_.frames = static_cast<int>(std::llround(frames));
        return true;
    }

    bool command(std::string_view word, std::string_view rest) {
        const std::string w(word);
        if (word == "press") {
            cmd_.op = ScriptOp::Press;
            return path(rest, "press");
        }
        if (word == "release") {
            cmd_.op = ScriptOp::Release;
            return path(rest, "release");
        }
        if (word == "click") {
            cmd_.op = ScriptOp::Click;
            return path(rest, "click");
        }
        if (word == "down") {
            cmd_.op = ScriptOp::Down;
            return noArgs(rest, w);
        }
        if (word == "up") {
            cmd_.op = ScriptOp::Up;
            return noArgs(rest, w);
        }
        if (word == "drag") {
            cmd_.op = ScriptOp::Drag;
            const char* usage = "expected 'drag PATH to PATH [over N]' or 'drag PATH to X Y [over N]' (world units)";
            std::vector<std::string> t;
            if (!tokenize(rest, t) || t.size() < 3 || t[1] != "to") return fail(usage);
            cmd_.path = t[0];
            cmd_.steps = kDefaultDragSteps;
            if (t.size() >= 5 && t[t.size() - 2] == "over") {
                const auto n = wholeNumber(t.back());
                if (!n || *n < 1 || *n > kMaxDragSteps)
                    return fail("'over' needs a number of frames from 1 to " + std::to_string(kMaxDragSteps));
                cmd_.steps = static_cast<int>(*n);
                t.resize(t.size() - 2);
            }
            if (t.size() == 3) {
                cmd_.path2 = t[2];
                return true;
            }
            const auto x = t.size() == 4 ? number(t[2]) : std::nullopt, y = t.size() == 4 ? number(t[3]) : std::nullopt;
            if (!x || !y) return fail(usage);
            cmd_.toPoint = true;
            cmd_.point = {static_cast<float>(*x), static_cast<float>(*y)};
            return true;
        }
        if (word == "pointer") {
            cmd_.op = ScriptOp::Pointer;
            std::vector<std::string> t;
            if (!tokenize(rest, t) || t.size() != 2) return fail("expected 'pointer X Y' in reference pixels");
            const auto x = number(t[0]), y = number(t[1]);
            if (!x || !y) return fail("expected 'pointer X Y' in reference pixels");
            cmd_.point = {static_cast<float>(*x), static_cast<float>(*y)};
            return true;
        }
        if (word == "key") {
            cmd_.op = ScriptOp::Key;
            std::string k(rest);
            std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
            if (k == "escape") cmd_.key = Key::Escape;
            else if (k == "f11") cmd_.key = Key::F11;
            else return fail("unknown key '" + std::string(rest) + "' (expected escape or f11)");
            return true;
        }
        if (word == "wait") {
            cmd_.op = ScriptOp::Wait;
            const auto s = number(rest);
            if (!s || *s < 0) return fail("'wait' needs seconds (0 or more)");
            return frameCount(*s * kFramesPerSecond, w);
        }
        if (word == "frames") {
            cmd_.op = ScriptOp::Frames;
            const auto n = wholeNumber(rest);
            if (!n) return fail("'frames' needs a whole number");
            return frameCount(static_cast<double>(*n), w);
        }
        if (word == "screenshot") {
            cmd_.op = ScriptOp::Screenshot;
            if (!textArg(rest, "screenshot")) return false;
            if (cmd_.text.size() > 4 && cmd_.text.ends_with(".png")) cmd_.text.resize(cmd_.text.size() - 4);
            // The picture goes into the --out folder, never beside or above it.
            if (const auto why = pathLeavesFolder(cmd_.text)) return fail("screenshot " + *why);
            return true;
        }
        if (word == "goto") {
            cmd_.op = ScriptOp::GotoRoom;
            const char* usage = "expected 'goto room N [view Z]'";
            std::vector<std::string> t;
            if (!tokenize(rest, t) || (t.size() != 2 && t.size() != 4) || t[0] != "room") return fail(usage);
            const auto room = wholeNumber(t[1]);
            const auto zoom = t.size() == 4 && t[2] == "view" ? wholeNumber(t[3]) : std::optional<long long>(0);
            if (!room || *room < 1 || *room > 100000 || !zoom || *zoom > 100000 || (t.size() == 4 && *zoom < 1))
                return fail(usage);
            cmd_.room = static_cast<int>(*room);
            cmd_.zoom = static_cast<int>(*zoom);
            return true;
        }
        if (word == "expect") return expectation(rest);
        return fail("unknown command '" + w + "'");
    }

    // "TEXT" or "TEXT == N" of expect log / page. Without quotes, a right side that is not a
    // whole number is part of the text ("expect log score == high").
    bool countedText(std::string_view rest, const std::string& what) {
        const std::string usage = "expected '" + what + " TEXT' or '" + what + " TEXT == N'";
        rest = trim(rest);
        std::string_view text = rest, count;
        if (!rest.empty() && rest.front() == '"') {
            std::vector<std::string> t;
            if (!tokenize(rest, t) || t.empty() || (t.size() != 1 && (t.size() != 3 || t[1] != "=="))) return fail(usage);
            const auto n = t.size() == 3 ? wholeNumber(t[2]) : std::nullopt;
            if (t.size() == 3 && (!n || *n > kMaxExpectedCount)) return fail(usage);
            cmd_.text = t[0];
            if (cmd_.text.empty()) return fail(what + " needs a text");
            if (t.size() == 3) cmd_.count = static_cast<int>(n.value_or(0));
            return true;
        }
        std::string_view left, right;
        if (splitEquals(rest, left, right) && wholeNumber(right)) {
            text = left;
            count = right;
        }
        if (!textArg(text, what.c_str())) return false;
        if (!count.empty()) {
            const auto n = wholeNumber(count);
            if (*n > kMaxExpectedCount) return fail(usage);
            cmd_.count = static_cast<int>(*n);
        }
        return true;
    }

    // "PATH == X Y [Z] [within T]" of expect position / scale.
    bool vectorExpectation(std::string_view rest, const std::string& what) {
        const std::string usage = "expected 'expect " + what + " PATH == X Y [Z] [within T]'";
        std::string_view left, right;
        if (!splitEquals(rest, left, right) || !path(left, ("expect " + what).c_str())) return fail(usage);
        std::vector<std::string> t;
        if (!tokenize(right, t)) return fail(usage);
        cmd_.tolerance = kDefaultTolerance;
        if (t.size() >= 2 && t[t.size() - 2] == "within") {
            const auto tol = number(t.back());
            if (!tol || *tol < 0) return fail("'within' needs a tolerance of 0 or more");
            cmd_.tolerance = static_cast<float>(*tol);
            t.resize(t.size() - 2);
        }
        if (t.size() != 2 && t.size() != 3) return fail(usage);
        float v[3] = {0, 0, 0};
        for (size_t i = 0; i < t.size(); ++i) {
            const auto n = number(t[i]);
            if (!n) return fail(usage);
            v[i] = static_cast<float>(*n);
        }
        cmd_.vector = {v[0], v[1], v[2]};
        cmd_.hasZ = t.size() == 3;
        return true;
    }

    bool expectation(std::string_view s) {
        auto [kind, rest] = firstWord(s);
        if (kind == "world" || kind == "local") {
            cmd_.world = kind == "world";
            const std::string k(kind);
            const auto [what, more] = firstWord(rest);
            if (what != "position" && what != "scale") return fail("expected 'expect " + k + " position' or 'expect " + k + " scale'");
            kind = what;
            rest = more;
        }
        if (kind == "position" || kind == "scale") {
            cmd_.op = kind == "position" ? ScriptOp::ExpectPosition : ScriptOp::ExpectScale;
            return vectorExpectation(rest, (cmd_.world ? "world " : "") + std::string(kind));
        }
        if (kind == "children" || kind == "collider") {
            const std::string k(kind);
            std::string_view left, right;
            if (!splitEquals(rest, left, right) || !path(left, ("expect " + k).c_str()))
                return fail(k == "children" ? "expected 'expect children PATH == N'"
                                            : "expected 'expect collider PATH == on|off|none'");
            if (!unquote(right, cmd_.value)) return fail("badly quoted value");
            if (k == "children") {
                cmd_.op = ScriptOp::ExpectChildren;
                if (!wholeNumber(cmd_.value)) return fail("expected 'expect children PATH == N'");
            } else {
                cmd_.op = ScriptOp::ExpectCollider;
                if (cmd_.value != "on" && cmd_.value != "off" && cmd_.value != "none")
                    return fail("expected 'expect collider PATH == on|off|none'");
            }
            return true;
        }
        if (kind == "playing") {
            cmd_.op = ScriptOp::ExpectPlaying;
            return textArg(rest, "expect playing");
        }
        if (kind == "active") {
            cmd_.op = ScriptOp::ExpectActive;
            return path(rest, "expect active");
        }
        if (kind == "inactive") {
            cmd_.op = ScriptOp::ExpectInactive;
            return path(rest, "expect inactive");
        }
        if (kind == "log" || kind == "page") {
            cmd_.op = kind == "log" ? ScriptOp::ExpectLog : ScriptOp::ExpectPage;
            return countedText(rest, "expect " + std::string(kind));
        }
        if (kind == "next") {
            const auto [what, text] = firstWord(rest);
            if (what != "log" && what != "page") return fail("expected 'expect next log TEXT' or 'expect next page TEXT'");
            cmd_.op = what == "log" ? ScriptOp::ExpectLog : ScriptOp::ExpectPage;
            cmd_.next = true;
            return textArg(text, ("expect next " + std::string(what)).c_str());
        }
        if (kind == "sound") {
            cmd_.op = ScriptOp::ExpectSound;
            return textArg(rest, "expect sound");
        }
        if (kind == "url") {
            cmd_.op = ScriptOp::ExpectUrl;
            return textArg(rest, "expect url");
        }
        if (kind == "not") {
            auto [what, text] = firstWord(rest);
            if (what != "playing") return fail("expected 'expect not playing NAME'");
            cmd_.op = ScriptOp::ExpectNotPlaying;
            return textArg(text, "expect not playing");
        }
        if (kind == "no") {
            auto [what, text] = firstWord(rest);
            if (what == "log") {
            cmd_.op = ScriptOp::ExpectNoLog;
            return textArg(text, "expect no log");
        }
            if (what == "sound") {
            cmd_.op = ScriptOp::ExpectNoSound;
            return textArg(text, "expect no sound");
        }
            return fail("expected 'expect no log TEXT' or 'expect no sound NAME'");
        }
        if (kind == "field" || kind == "global" || kind == "text") {
            std::string_view left, right;
            const std::string k(kind);
            if (!splitEquals(rest, left, right)) return fail("expected 'expect " + k + " ... == VALUE'");
            if (!unquote(right, cmd_.value)) return fail("badly quoted value");
            if (kind == "text") {
            cmd_.op = ScriptOp::ExpectText;
            return path(left, "expect text");
        }
            if (kind == "global") {
                cmd_.op = ScriptOp::ExpectGlobal;
                std::vector<std::string> t;
                if (!tokenize(left, t) || t.size() != 1) return fail("expected 'expect global NAME == VALUE'");
                cmd_.text = t[0];
                return true;
            }
            cmd_.op = ScriptOp::ExpectField;
            std::vector<std::string> t;
            if (!tokenize(left, t) || t.size() != 3)
                return fail("expected 'expect field PATH COMPONENT FIELD == VALUE'");
            cmd_.path = t[0];
            cmd_.component = t[1];
            cmd_.field = t[2];
            return true;
        }
        return fail("unknown expectation '" + std::string(kind) +
                    "' (expected active, inactive, field, global, text, position, scale, world, local, children, "
                    "collider, playing, not, log, next, no, sound, url or page)");
    }

    ScenarioScript& script_;
    std::vector<std::string> errors_;
    ScriptCommand cmd_;
    int line_ = 0;
    bool commandSeen_ = false;  // a command line came, whether or not it read
};

}  // namespace

std::optional<PlatformKind> parsePlatformKind(std::string_view name) {
    if (name == "desktop") return PlatformKind::Desktop;
    if (name == "web") return PlatformKind::Web;
    if (name == "android") return PlatformKind::Android;
    return std::nullopt;
}

std::optional<ScenarioScript> parseScript(std::string_view text, const std::string& file, std::string& error) {
    ScenarioScript script;
    script.file = file;
    script.dir = std::filesystem::path(file).parent_path().generic_string();
    if (script.dir.empty()) script.dir = ".";
    Parser parser(script);
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        parser.line(++number, text.substr(start, end - start));  // a mistake is kept; reading goes on
        start = end + 1;
    }
    if (parser.errors().empty()) return script;
    error.clear();
    for (const auto& e : parser.errors()) error += (error.empty() ? "" : "\n") + e;
    return std::nullopt;
}

}  // namespace eng
