// Legibility on a phone held sideways: every text the player reads and every numeral drawn
// in the game's art is at least 12 CSS px high on a screen 390 CSS px high (the phone
// flavour at 800x360 and a phone's page at 844x390 both fit the 16:9 picture to the
// screen's height).
//
// The measure is the height of a digit's glyph, the stricter of the two usual ones: a text
// part's size is its font's em, and a digit of DejaVu Sans (the font every build draws
// texts with) is 0.729 em high, so a text needs an em of 16.5 CSS px. A numeral drawn in a
// picture is one of the house's numeral strokes (the paths of digit_0.svg ... digit_9.svg,
// reused by every picture that shows a number); its height is the stroke's extent, 52
// units of its 40x60 box plus the stroke's width, through every scale above it in the
// picture, the picture's pixels per unit and the object's world scale.
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/phone_screen.h"
#include "platform/render/text_cache.h"
#include "puzzles/PuzzleBase.h"
#include "scenes/Hints.h"
#include "scenes/Press_Look.h"
#include "services/EMP_Script.h"
#include "tests/content/content_files.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

constexpr float kNumeralExtent = 52;   // the house's numeral strokes run from y 4 to y 56

// The scale a transform attribute applies to lengths (rotations and moves keep them).
float scaleOf(const std::string& transform) {
    static const std::regex op(R"((\w+)\s*\(([^)]*)\))");
    float scale = 1;
    for (auto it = std::sregex_iterator(transform.begin(), transform.end(), op); it != std::sregex_iterator(); ++it) {
        std::istringstream args((*it)[2].str());
        std::vector<float> v;
        for (std::string n; args >> n;) {
            for (char& ch : n) if (ch == ',') ch = ' ';
            std::istringstream part(n);
            for (float x; part >> x;) v.push_back(x);
        }
        const std::string name = (*it)[1];
        if (name == "scale" && !v.empty()) scale *= std::sqrt(std::fabs(v[0] * (v.size() > 1 ? v[1] : v[0])));
        if (name == "matrix" && v.size() == 6) scale *= std::sqrt(std::fabs(v[0] * v[3] - v[1] * v[2]));
    }
    return scale;
}

// The house's numeral strokes: the path data of digit_0.svg ... digit_9.svg.
const std::set<std::string>& numeralPaths() {
    static const std::set<std::string> paths = [] {
        std::set<std::string> out;
        for (int n = 0; n <= 9; ++n)
            for (const content::Tag& t : content::tagsOf(content::readText(content::root() / "pictures" /
                                                                           ("digit_" + std::to_string(n) + ".svg"))))
                if (const std::string* d = t.name == "path" ? t.find("d") : nullptr) out.insert(*d);
        return out;
    }();
    return paths;
}

// The height in picture pixels of the smallest numeral in an SVG picture; 0 when it has none.
float smallestNumeral(const std::string& svg) {
    float smallest = 0;
    std::vector<float> scales{1};
    for (const content::Tag& t : content::tagsOf(svg)) {
        if (t.closing) {
            if (t.name == "g" && scales.size() > 1) scales.pop_back();
            continue;
        }
        const std::string* transform = t.find("transform");
        const float here = scales.back() * (transform ? scaleOf(*transform) : 1);
        if (t.name == "g" && !t.selfClosing) scales.push_back(here);
        const std::string* d = t.name == "path" ? t.find("d") : nullptr;
        if (!d || !numeralPaths().count(*d)) continue;
        const std::string* stroke = t.find("stroke-width");
        const float height = (kNumeralExtent + (stroke ? std::stof(*stroke) : 0)) * here;
        if (smallest == 0 || height < smallest) smallest = height;
    }
    return smallest;
}

class Legibility : public GameTest {};

struct Measured {
    std::string what;
    float css;
};

TEST_F(Legibility, EveryTextAndNumeralIsTwelveCssPixelsHighOnAPhone) {
    launch(Launch{}.on(eng::PlatformKind::Android));
    const float cssPerUnit = eng::kPhoneScreenCss / engine->camera().height;
    // A text's size as the phone draws it: a probe under the scene's root given the text's
    // world size, drawn.
    eng::GameObject probe = engine->scene().create("legibility probe");
    probe.addText()->text = "0123456789 legibility probe";
    auto drawnSize = [&](float worldSize) {
        const eng::Affine2 w = probe.worldMatrix();
        probe.text()->fontSize = worldSize / std::hypot(w.c, w.d);
        for (const eng::DrawItem& item : engine->buildDrawList().items)
            if (item.kind == eng::DrawItem::Kind::Text && item.text == probe.text()->text) return item.fontSize;
        ADD_FAILURE() << "the probe text is not drawn";
        return 0.0f;
    };
    std::map<std::string, float> numeralsOf;  // picture name -> smallest numeral in picture px
    auto numeralIn = [&](const eng::SpriteInfo& info) {
        auto found = numeralsOf.find(info.name);
        if (found != numeralsOf.end()) return found->second;
        const bool svg = info.file.size() > 4 && info.file.ends_with(".svg");
        return numeralsOf[info.name] = svg ? smallestNumeral(content::readText(info.file)) : 0;
    };
    std::vector<Measured> all;
    engine->scene().forEach([&](eng::GameObject o) {
        if (o == probe) return;
        const eng::Affine2 w = o.worldMatrix();
        const float upward = std::hypot(w.c, w.d);  // world units per unit of the object's height
        if (const eng::Text* t = o.text())
            all.push_back({o.path() + " (text)",
                           drawnSize(t->fontSize * upward) * eng::kDigitPerEm * cssPerUnit});
        auto picture = [&](eng::Sprite s, float worldPerPixel) {
            const eng::SpriteInfo* info = engine->assets().sprite(s);
            if (!info) return;
            if (const float px = numeralIn(*info); px > 0)
                all.push_back({o.path() + " (" + info->name + ")", px * worldPerPixel * upward * cssPerUnit});
        };
        if (const eng::SpriteRenderer* s = o.sprite()) {
            if (const eng::SpriteInfo* info = engine->assets().sprite(s->sprite)) picture(s->sprite, 1 / info->pixelsPerUnit);
        }
        if (const eng::Image* im = o.image()) {
            if (const eng::SpriteInfo* info = engine->assets().sprite(im->sprite); info && info->pixelHeight > 0)
                picture(im->sprite, im->size.y / info->pixelHeight);
        }
    });
    for (const Measured& m : all)  // within a thousandth of a pixel: the floor is met exactly
        EXPECT_GE(m.css + 1e-3f, eng::kReadableDigitCss) << m.what << ": its digits are " << m.css << " CSS px high";
    EXPECT_GT(all.size(), 20u) << "the game's texts and numerals were not found";
}

// A text part's layout at the scene's size and at the size the phone draws it.
class PhoneLayout : public GameTest {
protected:
    void SetUp() override {
        launch(Launch{}.on(eng::PlatformKind::Android));
        ASSERT_TRUE(texts.hasFont());
        pxPerUnit = engine->camera().referenceResolution.y / engine->camera().height;
        probe = engine->scene().create("legibility probe");
        probe.addText()->text = "legibility probe";
    }
    // The size the phone draws a text of `worldSize` at: a probe under the scene's root given
    // that size, drawn.
    float drawnSize(float worldSize) {
        const eng::Affine2 w = probe.worldMatrix();
        probe.text()->fontSize = worldSize / std::hypot(w.c, w.d);
        for (const eng::DrawItem& item : engine->buildDrawList().items)
            if (item.kind == eng::DrawItem::Kind::Text && item.text == probe.text()->text) return item.fontSize;
        ADD_FAILURE() << "the probe text is not drawn";
        return 0;
    }
    // `text` shown in the text part of `o` keeps within its layout on the phone: it breaks into
    // no more lines than at the scene's size (a label stays on one line), or its lines still
    // fit the part's box (a paragraph that wraps anew stays on its page).
    void keepsItsLayout(eng::GameObject o, const std::string& text, const std::string& what) {
        const eng::Text* t = o.text();
        ASSERT_NE(t, nullptr) << o.path();
        const eng::Affine2 w = o.worldMatrix();
        const float upward = std::hypot(w.c, w.d), across = std::hypot(w.a, w.b);
        const float size = t->fontSize * upward;
        const int wrap = int(t->size.x * across * pxPerUnit);
        const int px = int(std::lround(drawnSize(size) * pxPerUnit));
        const size_t asGiven = texts.breakLines(text, int(std::lround(size * pxPerUnit)), wrap).size();
        const size_t onPhone = texts.breakLines(text, px, wrap).size();
        const eng::Bitmap* picture = texts.get(text, px, wrap, t->align);
        const float height = picture ? float(picture->height) : 0, room = t->size.y * upward * pxPerUnit;
        ++measured;
        EXPECT_TRUE(onPhone <= asGiven || height <= room + 1)
            << what << ": \"" << text << "\" in " << o.path() << " (" << wrap << "x" << room << " px): " << asGiven
            << " line(s) at " << size * pxPerUnit << " px, " << onPhone << " (" << height << " px high) at " << px
            << " px";
    }

    eng::TextCache texts;
    float pxPerUnit = 0;
    eng::GameObject probe;
    int measured = 0;
};

// Every text the scene gives, and every text the game writes into a text part as it plays
// (a caption, a clue notice, a hint), keeps its layout at the phone's size.
TEST_F(PhoneLayout, TextsKeepTheirLines) {
    engine->scene().forEach([&](eng::GameObject o) {
        if (o != probe && o.text() && !o.text()->text.empty()) keepsItsLayout(o, o.text()->text, "as the scene gives it");
    });
    EXPECT_GT(measured, 10);
    measured = 0;
    const eng::GameObject caption = at("inventory/caption/label"), hint = at("hints/panel/text");
    engine->scene().forEach([&](eng::GameObject o) {
        // The fields name keys; what the phone draws is the shown language's text.
        const auto shown = [&](const eng::TextKey& key) { return engine->texts().resolve(key.key); };
        if (const auto* p = o.get<PuzzleBase>(); p && !p->clue_notice.empty()) keepsItsLayout(caption, shown(p->clue_notice), o.path());
        if (const auto* l = o.get<Press_Look>(); l && !l->caption.empty()) keepsItsLayout(caption, shown(l->caption), o.path());
        if (const auto* h = o.get<Hints>())
            for (const eng::TextKey& text : h->hints) keepsItsLayout(hint, shown(text), o.path());
        if (const auto* h = o.get<Hint_Panel>()) keepsItsLayout(hint, shown(h->none_text), o.path());
    });
    EXPECT_GT(measured, 20) << "the clue notices, captions and hints";
}

// The phone's dialogs (the walkthrough offer, the ad's apology, the rating, the exit) keep
// their title, message and button labels in their layout.
TEST_F(PhoneLayout, DialogsKeepTheirLines) {
    newGame();
    wait(3);  // the walkthrough's ad is ready
    const char* parts[] = {"Dialog/title", "Dialog/message", "Dialog/accept/label", "Dialog/neutral/label",
                           "Dialog/decline/label"};
    auto check = [&](const std::string& dialog) {
        ASSERT_TRUE(active("Dialog")) << dialog;
        for (const char* part : parts)
            if (active(part) && !at(part).text()->text.empty()) keepsItsLayout(at(part), at(part).text()->text, dialog);
    };
    click("Menu/setting_btn");
    wait(0.4);
    click("Menu/Walkthrough");
    wait(0.4);
    check("the walkthrough offer");
    component<EMP_Script>("EMP_Script")->RV_Closed();
    frames(2);
    check("the ad's apology");
    component<EMP_Script>("EMP_Script")->Rating_Game();
    frames(2);
    check("the rating");
    click("Dialog/decline");
    wait(0.5);
    key(eng::Key::Escape);
    wait(0.5);
    check("the exit");
    EXPECT_GT(measured, 10);
}

}  // namespace
}  // namespace gametest
