#include "platform/loader/json_text.h"

#include "platform/loader/json_quick.h"

namespace eng {

void textPosition(std::string_view text, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    const size_t end = std::min(offset, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

namespace {

// The offset of the bracket that first exceeds the nesting limit, if any. Strings are skipped
// so that brackets inside them do not count.
std::optional<size_t> findTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return std::nullopt;
}

// nlohmann's message without its "[json.exception...] parse error at line L, column C: " prefix,
// since the problem carries the position itself, and without the bytes it quotes ("last read:
// '...'", "number overflow parsing '...'"): an included file may be a link to any file, and
// what it holds is not for messages.
std::string plainMessage(const std::string& what) {
    std::string message = what;
    if (const auto column = what.find("column "); column != std::string::npos) {
        if (const auto colon = what.find(": ", column); colon != std::string::npos) message = what.substr(colon + 2);
    } else if (const auto bracket = what.find("] "); bracket != std::string::npos) {
        message = what.substr(bracket + 2);
    }
    if (const auto read = message.find("; last read: "); read != std::string::npos) message.resize(read);
    if (message.starts_with("number overflow")) message = "a number too large for a double";
    return message;
}

// Builds the value as the library's own parser does, and keeps the first problem's words
// and place instead of throwing them: the web build has no exceptions.
class ProblemCatcher : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit ProblemCatcher(nlohmann::json& out) : json_sax_dom_parser(out, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        if (what.empty()) {
            what = e.what();
            // A syntax error has a place; a number too large for a double has none.
            placed = std::is_same_v<Exception, nlohmann::json::parse_error>;
            byte = position;
        }
        return json_sax_dom_parser::parse_error(position, token, e);
    }

    std::string what;
    bool placed = false;
    std::size_t byte = 0;
};

}  // namespace

std::optional<nlohmann::json> parseJsonText(std::string_view text, const std::string& file,
                                            std::vector<LoadProblem>& problems, JsonObjectLines* lines) {
    // Plain text is read quickly (within the nesting limit); anything else, a problem to
    // report above all, by the library after the nesting check.
    if (auto quick = quickParseJson(text, kMaxJsonDepth, lines)) return quick;
    if (const auto deep = findTooDeep(text)) {
        LoadProblem p;
        p.file = file;
        textPosition(text, *deep, p.line, p.column);
        p.message = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        problems.push_back(std::move(p));
        return std::nullopt;
    }
    nlohmann::json value;
    ProblemCatcher sax(value);
    if (nlohmann::json::sax_parse(text.begin(), text.end(), &sax)) return value;
    LoadProblem p;
    p.file = file;
    // `byte` counts from 1 and points at the character that could not be read.
    const size_t at = sax.byte > 0 ? sax.byte - 1 : 0;
    if (sax.placed) textPosition(text, at, p.line, p.column);
    // Text that cannot even begin a value is said to be no JSON, in no words of the library's.
    const size_t first = text.find_first_not_of(" \t\r\n");
    p.message = sax.placed && first != std::string_view::npos && at == first ? "not JSON text" : plainMessage(sax.what);
    problems.push_back(std::move(p));
    return std::nullopt;
}

}  // namespace eng
