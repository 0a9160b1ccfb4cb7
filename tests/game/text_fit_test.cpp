// Every text of every language fits the box the game shows it in. The bundled game is loaded
// as it plays; each box is a text part of its scene, measured as the renderer draws it
// (software_renderer.cpp: the box's width and the glyph size in pixels, lines wrapped by the
// same text cache), in a window of the reference resolution and in a full-HD one. A text fits
// when its picture is no wider and no taller than the box and no word of it is broken across
// lines (the renderer cuts nothing, so a text that does not fit runs over its panel or
// buttons).
//
// Where a text is shown: a text part (of the scene or its templates) that names its key, or,
// for a text that the game's code puts in, the box in kCodeBoxes. A key that is in no box and
// not in kNotDrawnHere fails, so a new text is measured once it is shown somewhere.
//
// Besides the tables in content/lang/, a pseudo-language is measured: every English text
// with accented letters and 40 % more of them, so that an English text that barely fits is
// found before it is translated. Last, the font the game draws with has a glyph for every
// character of the tables and of the pseudo-language.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "escape_version.h"
#include "platform/render/font_locator.h"
#include "platform/sdl/save_warning.h"
#include "platform/render/text_cache.h"
#include "tests/game/game_support.h"
#include "platform/texts.h"
#include "tests/game/text_tables.h"

namespace {

using gametest::GameTest;
using Table = std::map<std::string, std::string>;

// Boxes of the bundled scene whose text the game's code puts in, by key pattern ('*' stands
// for any run of characters).
struct CodeBox {
    std::string_view keys;
    std::string_view box;
};
constexpr CodeBox kCodeBoxes[] = {
    {"*.caption", "inventory/caption/label"},      // Press_Look.caption, through Global::show_caption
    {"*.clue_notice", "inventory/caption/label"},  // the puzzles' notice that their clue is elsewhere
    {"language.name", "inventory/caption/label"},  // said as the settings menu changes the language
    {"hints.bg*", "hints/panel/text"},
    {"hints.zoom*", "hints/panel/text"},
    {"hints.inner*", "hints/panel/text"},
    {"hints.panel.none", "hints/panel/text"},
    {"ui.hints.none", "hints/panel/text"},
    {"ui.hints.title", "hints/panel/title"},
    {"ui.hints.count", "hints/panel/title"},
    {"title.how_to_play.text*", "Title/inst/text"},  // Global.instruction, Screen_Script.touch_instruction
    {"ui.title.version", "Title/version"},
    {"ui.exit.title", "Dialog/title"},  // NativeDialog: title, message and its three buttons
    {"ui.walkthrough.*.title", "Dialog/title"},
    {"ui.rating.title", "Dialog/title"},
    {"ui.exit.message", "Dialog/message"},
    {"ui.walkthrough.*.message", "Dialog/message"},
    {"ui.rating.message", "Dialog/message"},
    {"ui.exit.yes", "Dialog/accept/label"},
    {"ui.walkthrough.watch", "Dialog/accept/label"},
    {"ui.walkthrough.sorry.ok", "Dialog/accept/label"},
    {"ui.rating.rate", "Dialog/accept/label"},
    {"ui.rating.later", "Dialog/neutral/label"},
    {"ui.exit.no", "Dialog/decline/label"},
    {"ui.walkthrough.no", "Dialog/decline/label"},
    {"ui.rating.no", "Dialog/decline/label"},
    {"ads.*.headline", "GameAds/screen/headline"},
    {"ui.ads.*", "GameAds/screen/countdown"},
};

// Texts the game's renderer does not draw in a box of the bundled scene.
constexpr std::string_view kNotDrawnHere[] = {
    "window.title",    // the window's title bar
    "push.*",          // a notification of the system
    "page.*",          // the web page's own lines, drawn by the page
};

// Values the game puts into a text, as long as they come.
const eng::TextArgs kArgs = {
    {"n", "3"}, {"total", "3"}, {"seconds", "30"}, {"version", ESCAPE_VERSION},
    {"reason", "cannot write in the folder /home/player/.local/share/escape-room: Read-only file system"}};

// The desktop's save warning, a scene of its own drawn before the game's (in reference pixels).
constexpr eng::desktop::WarningText kWarningTexts[] = {
    eng::desktop::kWarningTitle, eng::desktop::kWarningMessage, eng::desktop::kWarningPlay, eng::desktop::kWarningQuit};

bool matches(std::string_view pattern, std::string_view key) {
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == key;
    const std::string_view head = pattern.substr(0, star), rest = pattern.substr(star + 1);
    if (key.substr(0, head.size()) != head) return false;
    for (size_t at = head.size(); at <= key.size(); ++at)
        if (matches(rest, key.substr(at))) return true;
    return false;
}

template <class List>
bool anyMatches(const List& patterns, std::string_view key) {
    return std::any_of(std::begin(patterns), std::end(patterns), [&](const auto& p) {
        if constexpr (std::is_same_v<std::decay_t<decltype(p)>, CodeBox>) return matches(p.keys, key);
        else return matches(p, key);
    });
}

// A text part's box in world units, and as the renderer draws into it at `pixelsPerUnit`:
// its width cut to whole pixels as the renderer's wrap width is, the glyphs' size rounded.
struct Box {
    std::string path;
    float width = 0, height = 0, fontSize = 0;  // world units
    eng::TextAlign align = eng::TextAlign::Center;
};
struct PixelBox {
    int width = 0, height = 0, pixelSize = 0;
    eng::TextAlign align = eng::TextAlign::Center;
};

Box boxOf(eng::GameObject o, const std::string& path) {
    const eng::Text& t = *o.text();
    const eng::Affine2 w = o.worldMatrix();
    return {path, std::hypot(w.a, w.b) * t.size.x, std::hypot(w.c, w.d) * t.size.y,
            t.fontSize * std::hypot(w.c, w.d), t.align};
}

PixelBox inPixels(const Box& b, float pixelsPerUnit) {
    return {int(b.width * pixelsPerUnit), int(std::lround(b.height * pixelsPerUnit)),
            int(std::lround(b.fontSize * pixelsPerUnit)), b.align};
}

// The window heights the texts are measured at: the reference resolution's, and a full-HD
// window's or a phone's, whose glyphs round to other sizes.
constexpr float kWindowHeights[] = {720, 1080};

void walk(eng::GameObject o, const std::string& path, const std::function<void(eng::GameObject, const std::string&)>& f) {
    f(o, path);
    for (int i = 0; i < o.childCount(); ++i) {
        eng::GameObject c = o.child(i);
        walk(c, path.empty() ? c.name() : path + "/" + c.name(), f);
    }
}

class TextFit : public GameTest {
protected:
    void SetUp() override {
        launch();
        const eng::TextTables& tables = engine->texts().tables();
        ASSERT_TRUE(tables.count("en"));
        for (const auto& [tag, table] : tables) languages[tag] = Table(table.begin(), table.end());
        english = languages.at("en");

        std::set<std::pair<std::string, std::string>> seen;  // key and box path
        auto add = [&](const std::string& key, eng::GameObject o, const std::string& path) {
            if (english.count(key) && seen.insert({key, path}).second) boxes[key].push_back(boxOf(o, path));
        };
        auto visit = [&](eng::GameObject o, const std::string& path) {
            if (const eng::Text* t = o.text(); t && !t->key.empty()) add(t->key, o, path);
        };
        walk(engine->scene().root(), "", visit);
        for (eng::GameObject t : engine->scene().templates()) walk(t, "template " + t.name(), visit);
        const float unitsPerPixel = engine->camera().height / 720.0f;
        for (const eng::desktop::WarningText& w : kWarningTexts)
            if (english.count(w.key))
                boxes[w.key].push_back({std::string("the save warning's ") + w.key, w.width * unitsPerPixel,
                                        w.height * unitsPerPixel, w.fontSize * unitsPerPixel});
        for (const auto& [key, text] : english)
            for (const CodeBox& c : kCodeBoxes)
                if (matches(c.keys, key)) {
                    eng::GameObject o = at(c.box);
                    ASSERT_TRUE(o && o.text()) << c.box << " has no text part";
                    add(key, o, std::string(c.box));
                }
    }

    // The problems of `text` in `box`: "" when it fits.
    std::string problem(const std::string& text, const PixelBox& box) {
        const eng::Bitmap* pic = cache.get(text, box.pixelSize, box.width, box.align);
        if (!pic) return "not drawn";
        std::ostringstream out;
        if (pic->width > box.width || pic->height > box.height)
            out << pic->width << "x" << pic->height << " px in a box of " << box.width << "x" << box.height;
        for (const eng::TextCache::Line& l : cache.breakLines(text, box.pixelSize, box.width))
            if (l.end < text.size() && text[l.end] != ' ' && text[l.end] != '\n') {
                out << (out.tellp() ? "; " : "") << "a word broken at \"" << text.substr(l.begin, l.end - l.begin) << "\"";
                break;
            }
        return out.str();
    }

    // Checks every shown text of `table` (English where it lacks one) in each of its boxes.
    // Checks every shown text of `table` (English where it lacks one) in each of its boxes,
    // in a window of each of kWindowHeights.
    void checkFits(const std::string& language, const Table& table) {
        for (const float windowHeight : kWindowHeights) {
            const float ppu = windowHeight / engine->camera().height;
            for (const auto& [key, where] : boxes) {
                const auto own = table.find(key);
                const std::string text = eng::fillText(own != table.end() ? own->second : english.at(key), kArgs);
                for (const Box& box : where) {
                    const PixelBox px = inPixels(box, ppu);
                    const std::string p = problem(text, px);
                    EXPECT_EQ(p, "") << language << ": " << key << " in " << box.path << " (" << px.pixelSize
                                     << " px, window " << windowHeight << " px high): \"" << text << "\"";
                }
            }
        }
    }

    std::map<std::string, Table> languages;  // the game's tables, by tag
    Table english;
    std::map<std::string, std::vector<Box>> boxes;  // by key
    eng::TextCache cache;
};

TEST_F(TextFit, EveryKeyIsShownInABoxOrNamedAsDrawnElsewhere) {
    for (const auto& [key, text] : english)
        EXPECT_TRUE(boxes.count(key) || anyMatches(kNotDrawnHere, key))
            << key << " (\"" << text << "\") is shown in no box this test knows: add its box to kCodeBoxes";
}

TEST_F(TextFit, EveryLanguagesTextsFitTheirBoxes) {
    if (!cache.hasFont()) GTEST_SKIP() << "no font";
    ASSERT_GE(languages.size(), 5u);
    for (const auto& [tag, table] : languages) checkFits(tag, table);
}

TEST_F(TextFit, ThePseudoLanguagesLongerTextsFitTheirBoxes) {
    if (!cache.hasFont()) GTEST_SKIP() << "no font";
    Table pseudo;
    for (const auto& [key, text] : english) pseudo[key] = texttest::pseudo(text);
    checkFits("pseudo", pseudo);
}

// The measure itself: a text longer than its box, or one whose word is wider than the box,
// is found; one that fits is not.
TEST_F(TextFit, TheMeasureFindsATextThatOverflowsOrBreaksAWord) {
    if (!cache.hasFont()) GTEST_SKIP() << "no font";
    const PixelBox button{120, 40, 20, eng::TextAlign::Center};
    struct Case {
        std::string text;
        bool fits;
    };
    const Case cases[] = {
        {"Play", true},
        {"Play on", true},
        {"Play on and on and on and on", false},    // two lines are taller than the box
        {"Uncharacteristically", false},            // one word wider than the box
    };
    for (const Case& c : cases) EXPECT_EQ(problem(c.text, button).empty(), c.fits) << c.text << ": " << problem(c.text, button);
}

TEST(PseudoLanguage, AccentsTheLettersKeepsMarkersNumbersAndLineBreaksAndIsFortyPercentLonger) {
    struct Case {
        std::string english;
        std::vector<std::string> kept;  // must stay in the pseudo text as they are
    };
    const Case cases[] = {
        {"Skip", {}},
        {"Hint {n} of {total}", {"{n}", "{total}"}},
        {"My dear guest,\n\nthe comet comes back tonight.", {"\n\n"}},
        {"Drawer 3-7-5, safe 2-5-8-1.", {"3-7-5", "2-5-8-1"}},
    };
    for (const Case& c : cases) {
        const std::string p = texttest::pseudo(c.english);
        SCOPED_TRACE(c.english + " -> " + p);
        const size_t letters = texttest::codePoints(c.english), longer = texttest::codePoints(p);
        EXPECT_GE(double(longer), 1.4 * double(letters));
        for (const std::string& k : c.kept) EXPECT_NE(p.find(k), std::string::npos) << k;
        const std::string outsideMarkers = eng::fillText(p, {{"n", ""}, {"total", ""}});
        EXPECT_EQ(outsideMarkers.find_first_of("aeiouAEIOUstST"), std::string::npos) << "a letter left plain";
        EXPECT_EQ(std::count(p.begin(), p.end(), '\n'), std::count(c.english.begin(), c.english.end(), '\n'));
    }
}

// ---- The font covers every letter ----

// The code points of a UTF-8 text (a byte that starts no sequence counts as itself).
std::vector<char32_t> codePointsOf(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

// The font file the game draws with (DejaVu Sans: platform/render/font_locator.h), opened.
class GameFont {
public:
    GameFont() {
        path_ = eng::findFontFile();
        if (path_.empty() || TTF_Init() != 0) return;
        ttf_ = true;
        font_ = TTF_OpenFont(path_.c_str(), 24);
    }
    ~GameFont() {
        if (font_) TTF_CloseFont(font_);
        if (ttf_) TTF_Quit();
    }
    GameFont(const GameFont&) = delete;
    GameFont& operator=(const GameFont&) = delete;
    bool open() const { return font_ != nullptr; }
    bool has(char32_t cp) const { return TTF_GlyphIsProvided32(font_, Uint32(cp)) != 0; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool ttf_ = false;
    TTF_Font* font_ = nullptr;
};

TEST_F(TextFit, TheGamesFontHasAGlyphForEveryCharacterOfEveryLanguageAndOfThePseudoLanguage) {
    const GameFont font;
    if (!font.open()) GTEST_SKIP() << "no font";
    std::map<std::string, Table> all = languages;
    for (const auto& [key, text] : english) all["pseudo"][key] = texttest::pseudo(text);
    std::set<char32_t> checked;
    for (const auto& [tag, table] : all)
        for (const auto& [key, text] : table)
            for (char32_t cp : codePointsOf(text)) {
                if (cp == '\n') continue;
                checked.insert(cp);
                EXPECT_TRUE(font.has(cp)) << font.path() << " has no glyph for U+" << std::hex << std::uppercase
                                          << uint32_t(cp) << std::dec << " of " << tag << ": " << key;
            }
    // The letters each language is written with are among them.
    for (const std::string letters : {"äöüßÄÖÜ", "àâçéèêëîïôûùœÀÇÉÊ«»", "áéíóúñüÁÉÍÓÚÑ¿¡", "ãõçáâêôàéíóúÃÕÇ", "…—’"})
        for (char32_t cp : codePointsOf(letters))
            EXPECT_TRUE(font.has(cp)) << "U+" << std::hex << uint32_t(cp);
    EXPECT_TRUE(checked.count(U'\u202F')) << "the French tables keep their narrow no-break spaces";
}

// The check itself: a character the font lacks is found.
TEST(GameFontCoverage, FindsACharacterTheFontLacks) {
    const GameFont font;
    if (!font.open()) GTEST_SKIP() << "no font";
    EXPECT_TRUE(font.has(U'é'));
    EXPECT_FALSE(font.has(U'\u4E00')) << "DejaVu Sans draws no Chinese";
}

}  // namespace
