#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "content_files.h"

namespace {

namespace fs = std::filesystem;

// The SVG subset that the desktop rasteriser (nanosvg), the headless renderer and the
// browser all draw the same way.
const std::set<std::string> kElements = {"svg", "defs", "g", "rect", "circle", "ellipse", "line", "polyline",
                                         "polygon", "path", "linearGradient", "radialGradient", "stop"};
const std::set<std::string> kForbiddenAttributes = {"style", "class", "filter", "mask", "clip-path",
                                                    "href", "xlink:href", "?"};
const std::set<std::string> kGradientCoordinates = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};

// Names and texts of every problem found in one picture.
std::vector<std::string> problemsOf(const std::string& svg) {
    std::vector<std::string> problems;
    auto tags = content::tagsOf(svg);
    if (tags.empty() || tags[0].name != "svg") return {"the file does not start with an <svg> element"};

    auto [w, h] = content::declaredSize(tags);
    const std::string* viewBox = tags[0].find("viewBox");
    if (w <= 0 || h <= 0) problems.push_back("width and height are not whole pixel sizes");
    if (!viewBox || *viewBox != "0 0 " + std::to_string(w) + " " + std::to_string(h))
        problems.push_back("viewBox does not match width and height");

    std::set<std::string> ids;
    for (const auto& t : tags)
        if (const std::string* id = t.find("id")) ids.insert(*id);

    static const std::regex url(R"x(url\(([^)]*)\))x");
    std::vector<std::string> open;
    for (const auto& t : tags) {
        if (t.closing) {
            if (open.empty() || open.back() != t.name) problems.push_back("</" + t.name + "> closes nothing open");
            else open.pop_back();
            continue;
        }
        if (!kElements.count(t.name)) problems.push_back("element <" + t.name + "> is outside the drawable subset");
        if (!t.selfClosing) open.push_back(t.name);
        for (const auto& [k, v] : t.attributes) {
            if (kForbiddenAttributes.count(k)) problems.push_back("attribute " + k + " on <" + t.name + ">");
            for (auto it = std::sregex_iterator(v.begin(), v.end(), url); it != std::sregex_iterator(); ++it) {
                std::string ref = (*it)[1];
                if (ref.empty() || ref[0] != '#' || !ids.count(ref.substr(1)))
                    problems.push_back("url(" + ref + ") names no gradient of this file");
            }
        }
        // Gradients in bounding-box units need percentages: the desktop rasteriser reads a
        // plain 0..1 fraction as pixels and paints the whole shape in the last stop colour.
        if (t.name == "linearGradient" || t.name == "radialGradient") {
            const std::string* units = t.find("gradientUnits");
            if (units && *units == "userSpaceOnUse") continue;
            for (const auto& [k, v] : t.attributes)
                if (kGradientCoordinates.count(k) && (v.empty() || v.back() != '%'))
                    problems.push_back("gradient " + k + "=\"" + v + "\" in bounding-box units is not a percentage");
        }
    }
    if (!open.empty()) problems.push_back("<" + open.back() + "> is never closed");
    return problems;
}

// A glow (a circle or ellipse filled with a radial gradient that fades to clear) that reaches
// past its picture's edge is cut there: the soft halo ends in a hard-edged rectangle.
std::vector<std::string> glowsCutByTheEdge(const std::string& svg) {
    auto tags = content::tagsOf(svg);
    auto [w, h] = content::declaredSize(tags);
    // A room or close-up fills the frame: its edge is the screen's, where nothing shows a cut.
    if ((w == 1280 && h == 720) || (w == 1000 && h == 600)) return {};
    std::set<std::string> fading;  // radial gradients whose last stop is clear
    std::string current;
    std::string lastOpacity;
    for (const auto& t : tags) {
        if (t.name == "radialGradient" && !t.closing) {
            current = t.find("id") ? *t.find("id") : "";
            lastOpacity.clear();
            if (!t.selfClosing) continue;
        }
        if (t.name == "stop" && !current.empty()) lastOpacity = t.find("stop-opacity") ? *t.find("stop-opacity") : "1";
        if (t.name == "radialGradient" && (t.closing || t.selfClosing)) {
            if (!current.empty() && !lastOpacity.empty() && std::stod(lastOpacity) == 0) fading.insert(current);
            current.clear();
        }
    }
    static const std::regex translate(R"x(^translate\(\s*(-?[0-9.]+)[ ,]+(-?[0-9.]+)\s*\)$)x");
    // One offset per open <g>; a group turned or scaled makes its glows' places unknown (NaN),
    // and those are left alone.
    std::vector<std::pair<double, double>> offsets{{0, 0}};
    std::vector<std::string> problems;
    auto number = [](const content::Tag& t, const char* k) { return t.find(k) ? std::stod(*t.find(k)) : 0.0; };
    for (const auto& t : tags) {
        if (t.name == "g") {
            if (t.closing) {
                if (offsets.size() > 1) offsets.pop_back();
                continue;
            }
            std::pair<double, double> o = offsets.back();
            std::smatch m;
            if (const std::string* tr = t.find("transform")) {
                if (std::regex_match(*tr, m, translate)) o = {o.first + std::stod(m[1]), o.second + std::stod(m[2])};
                else o = {NAN, NAN};
            }
            if (!t.selfClosing) offsets.push_back(o);
            continue;
        }
        if (t.name != "circle" && t.name != "ellipse") continue;
        const std::string* fill = t.find("fill");
        if (!fill || fill->size() < 6 || !fading.count(fill->substr(5, fill->size() - 6))) continue;
        if (std::isnan(offsets.back().first) || t.find("transform")) continue;
        const double rx = t.name == "circle" ? number(t, "r") : number(t, "rx");
        const double ry = t.name == "circle" ? number(t, "r") : number(t, "ry");
        const double cx = number(t, "cx") + offsets.back().first, cy = number(t, "cy") + offsets.back().second;
        if (cx - rx < -0.5 || cy - ry < -0.5 || cx + rx > w + 0.5 || cy + ry > h + 0.5)
            problems.push_back("the glow " + *fill + " at (" + std::to_string(cx) + ", " + std::to_string(cy) +
                               ") with radius " + std::to_string(rx) + " x " + std::to_string(ry) + " reaches past the picture's edge");
    }
    return problems;
}

TEST(GlowRule, FindsAGlowCutByThePicturesEdge) {
    const std::string head = R"x(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="220" viewBox="0 0 120 220"><defs><radialGradient id="d" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="#f3d27a" stop-opacity="0.6"/><stop offset="1" stop-color="#f3d27a" stop-opacity="0"/></radialGradient><radialGradient id="s" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#000"/></radialGradient></defs>)x";
    struct Case {
        const char* what;
        std::string body;
        bool cut;
    };
    const Case cases[] = {
        {"a halo wider than the picture", R"x(<circle cx="60" cy="74" r="90" fill="url(#d)"/>)x", true},
        {"a halo inside it", R"x(<circle cx="60" cy="74" r="58" fill="url(#d)"/>)x", false},
        {"an ellipse past the bottom", R"x(<ellipse cx="60" cy="200" rx="40" ry="30" fill="url(#d)"/>)x", true},
        {"a halo moved out by its group", R"x(<g transform="translate(-40 0)"><circle cx="60" cy="74" r="50" fill="url(#d)"/></g>)x", true},
        {"a halo moved in by its group", R"x(<g transform="translate(-900 -100)"><circle cx="960" cy="200" r="50" fill="url(#d)"/></g>)x", false},
        {"a halo in a turned group (its place unknown)", R"x(<g transform="rotate(30 60 110)"><circle cx="60" cy="74" r="90" fill="url(#d)"/></g>)x", false},
        {"a solid shading past the edge (no glow)", R"x(<circle cx="60" cy="74" r="90" fill="url(#s)"/>)x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(!glowsCutByTheEdge(head + c.body + "</svg>").empty(), c.cut) << c.what;
    // A room's light may spill past the screen's edge, where no cut shows.
    const std::string room = R"x(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="720" viewBox="0 0 1280 720"><defs><radialGradient id="d" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs><circle cx="640" cy="100" r="400" fill="url(#d)"/></svg>)x";
    EXPECT_TRUE(glowsCutByTheEdge(room).empty());
}

TEST(PictureRules, CatchTheFaultsTheyAreMeantFor) {
    const std::string head = R"x(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)x";
    struct Case {
        const char* what;
        std::string svg;
        bool fine;
    };
    const Case cases[] = {
        {"a plain picture", head + R"x(<defs><linearGradient id="a" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#fff"/></linearGradient></defs><rect x="0" y="0" width="10" height="10" fill="url(#a)"/></svg>)x", true},
        {"user-space gradient in pixels", head + R"x(<defs><radialGradient id="a" cx="5" cy="5" r="5" gradientUnits="userSpaceOnUse"/></defs><circle cx="5" cy="5" r="5" fill="url(#a)"/></svg>)x", true},
        {"text", head + R"x(<text x="1" y="5">Play</text></svg>)x", false},
        {"a filter", head + R"x(<defs><filter id="f"/></defs><rect width="1" height="1" filter="url(#f)"/></svg>)x", false},
        {"a style sheet", head + R"x(<style>rect{fill:red}</style></svg>)x", false},
        {"an inline style", head + R"x(<rect width="1" height="1" style="fill:red"/></svg>)x", false},
        {"an outside picture", head + R"x(<image href="a.png" width="1" height="1"/></svg>)x", false},
        {"a clip path", head + R"x(<clipPath id="c"><rect width="1" height="1"/></clipPath></svg>)x", false},
        {"a missing gradient", head + R"x(<rect width="1" height="1" fill="url(#nope)"/></svg>)x", false},
        {"a bounding-box gradient in fractions", head + R"x(<defs><linearGradient id="a" x1="0" y1="0" x2="0" y2="1"/></defs><rect width="1" height="1" fill="url(#a)"/></svg>)x", false},
        {"a viewBox of another size", R"x(<svg width="10" height="10" viewBox="0 0 20 20"></svg>)x", false},
        {"a size in other units", R"x(<svg width="10mm" height="10mm" viewBox="0 0 10 10"></svg>)x", false},
        {"an unclosed group", head + R"x(<g><rect width="1" height="1"/></svg>)x", false},
        {"a broken attribute", head + R"x(<rect width="1" height=1/></svg>)x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(problemsOf(c.svg).empty(), c.fine) << c.what;
}

class Picture : public ::testing::TestWithParam<fs::path> {};

TEST_P(Picture, UsesOnlyTheDrawableSvgSubset) {
    for (const std::string& p : problemsOf(content::readText(GetParam()))) ADD_FAILURE() << p;
}

TEST_P(Picture, KeepsItsGlowsInsideItsEdges) {
    for (const std::string& p : glowsCutByTheEdge(content::readText(GetParam()))) ADD_FAILURE() << p;
}

TEST_P(Picture, StaysWithinTheDownloadBudget) {
    auto [w, h] = content::declaredSize(content::tagsOf(content::readText(GetParam())));
    const bool fullScreen = w == 1280 && h == 720;
    EXPECT_LE(fs::file_size(GetParam()), (fullScreen ? 25u : 16u) * 1024u);
}

TEST_P(Picture, RasterisesAtItsDeclaredSizeWithVisiblePixels) {
    auto [w, h] = content::declaredSize(content::tagsOf(content::readText(GetParam())));
    SDL_Surface* loaded = IMG_Load(GetParam().string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, w);
    EXPECT_EQ(s->h, h);
    long visible = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) visible += row[4 * x + 3] > 0;
    }
    SDL_FreeSurface(s);
    EXPECT_GT(visible, static_cast<long>(w) * h / 50) << "almost nothing is drawn";
}

INSTANTIATE_TEST_SUITE_P(Content, Picture, ::testing::ValuesIn(content::filesIn("pictures", ".svg")),
                         [](const auto& info) { return info.param.stem().string(); });

TEST(PictureFolder, IsNotEmpty) { EXPECT_FALSE(content::filesIn("pictures", ".svg").empty()); }

}  // namespace
