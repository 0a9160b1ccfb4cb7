// For the tests that measure the game's texts: the pseudo-language that stands for a
// translation longer than English.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace texttest {

inline size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The pseudo-language's text for an English one: each letter that has an accented form in
// Latin-1 or Latin Extended-A (which every font the game asks for covers) takes it, and each
// line grows by 40 % of its characters, as words of their own where the line has words (so
// that it wraps as a translation would), else at the end of its one word. {name} markers are
// kept as they are.
inline std::string pseudo(const std::string& english) {
    static const std::map<char, std::string> accented = {
        {'a', "å"}, {'c', "ç"}, {'d', "ď"}, {'e', "é"}, {'f', "ƒ"}, {'g', "ĝ"}, {'h', "ĥ"}, {'i', "ï"},
        {'j', "ĵ"}, {'k', "ķ"}, {'l', "ľ"}, {'n', "ñ"}, {'o', "ö"}, {'p', "þ"}, {'r', "ŕ"}, {'s', "š"},
        {'t', "ţ"}, {'u', "ü"}, {'w', "ŵ"}, {'y', "ý"}, {'z', "ž"}, {'A', "Å"}, {'C', "Ç"}, {'D', "Ď"},
        {'E', "É"}, {'G', "Ĝ"}, {'H', "Ĥ"}, {'I', "Ï"}, {'J', "Ĵ"}, {'K', "Ķ"}, {'L', "Ľ"}, {'N', "Ñ"},
        {'O', "Ö"}, {'P', "Þ"}, {'R', "Ŕ"}, {'S', "Š"}, {'T', "Ţ"}, {'U', "Ü"}, {'W', "Ŵ"}, {'Y', "Ý"},
        {'Z', "Ž"}};
    static const char* const filler[] = {"é", "å", "ö", "ñ", "ŕ", "ü"};
    std::string out;
    size_t lineStart = 0;
    auto pad = [&](const std::string& line) {
        size_t extra = size_t(std::ceil(0.4 * double(codePoints(line))));
        const bool words = line.find(' ') != std::string::npos;
        for (size_t i = 0; extra > 0; ++i) {
            if (words && i % 6 == 0) {
                out += ' ';
                if (--extra == 0) {
                    out += filler[0];  // a word, not a blank at the end
                    break;
                }
            }
            out += filler[i % 6];
            --extra;
        }
    };
    for (size_t i = 0; i <= english.size(); ++i) {
        if (i == english.size() || english[i] == '\n') {
            const std::string line = english.substr(lineStart, i - lineStart);
            bool marker = false;
            for (char c : line) {
                if (c == '{') marker = true;
                if (auto a = accented.find(c); !marker && a != accented.end()) out += a->second;
                else out += c;
                if (c == '}') marker = false;
            }
            pad(line);
            if (i < english.size()) out += '\n';
            lineStart = i + 1;
        }
    }
    return out;
}

}  // namespace texttest
