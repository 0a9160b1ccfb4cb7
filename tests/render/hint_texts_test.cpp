// The bundled game's hints fit the hint panel: each, in English (the scene names it by its
// key in lang/en.json), wrapped at the panel text's box width and drawn at its size, is no
// taller than the box (the renderer does not cut a text to its box, so a long hint would run
// over the panel's buttons). tests/game/text_fit_test.cpp measures every text of every
// language in the box the running game shows it in.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/render/text_cache.h"

namespace {

using nlohmann::json;

const json* child(const json& o, const std::string& name) {
    if (!o.contains("children")) return nullptr;
    for (const json& c : o["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

TEST(HintTexts, EveryHintOfTheBundledGameFitsThePanelsTextBox) {
    std::ifstream in(std::string(ESCAPE_SOURCE_DIR) + "/content/hints.json");
    ASSERT_TRUE(in) << "content/hints.json";
    const json doc = json::parse(in);
    const json& root = doc["objects"][0];
    const json* panel = child(root, "panel");
    ASSERT_NE(panel, nullptr);
    const json* text = child(*panel, "text");
    ASSERT_NE(text, nullptr);
    const int size = (*text)["text"]["size"].get<int>();
    const int width = (*text)["text"]["box"][0].get<int>(), height = (*text)["text"]["box"][1].get<int>();

    std::ifstream tableIn(std::string(ESCAPE_SOURCE_DIR) + "/content/lang/en.json");
    ASSERT_TRUE(tableIn) << "content/lang/en.json";
    const json english = json::parse(tableIn);

    eng::TextCache cache;
    if (!cache.hasFont()) GTEST_SKIP() << "no font";
    const std::vector<std::string> extra = {(*panel)["components"][0]["none_text"].get<std::string>()};
    int hints = 0;
    auto fits = [&](const std::string& place, const std::string& key) {
        ASSERT_TRUE(english.contains(key)) << place << ": no text '" << key << "' in lang/en.json";
        const std::string h = english[key].get<std::string>();
        const eng::Bitmap* pic = cache.get(h, size, width, eng::TextAlign::Center);
        ASSERT_NE(pic, nullptr) << place;
        EXPECT_LE(pic->height, height) << place << ": \"" << h << "\"";
        EXPECT_LE(pic->width, width) << place << ": \"" << h << "\"";
    };
    for (const json& c : root["children"]) {
        if (!c.contains("components")) continue;
        for (const json& comp : c["components"])
            if (comp.value("type", "") == "Hints")
                for (const json& h : comp["hints"]) {
                    fits(comp["place"].get<std::string>(), h.get<std::string>());
                    ++hints;
                }
    }
    for (const std::string& h : extra) fits("none_text", h);
    EXPECT_GT(hints, 0);
}

}  // namespace
