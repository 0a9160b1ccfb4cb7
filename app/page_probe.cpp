#include "app/page_probe.h"

#include <cstdio>

#include "app/game_hooks.h"
#include "platform/engine.h"

namespace {

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

std::string locate(eng::Engine& engine, std::string_view path) {
    const eng::GameObject o = engine.scene().find(path);
    if (!o) return "missing";
    const eng::BoxCollider2D* c = o.collider();
    const eng::Vec2 at = c ? o.colliderBounds().center() : o.position().xy();
    return std::string("active ") + (o.activeInHierarchy() ? "1" : "0") + " collider " +
           (c ? (c->enabled ? "on" : "off") : "none") + " " + number(at.x) + " " + number(at.y);
}

}  // namespace

std::string answerProbe(eng::Engine& engine, std::string_view question) {
    auto after = [&](std::string_view word) { return question.substr(word.size()); };
    if (question == "time") return number(engine.time());
    if (question.starts_with("locate ")) return locate(engine, after("locate "));
    if (question.starts_with("global ")) return readGameGlobal(after("global ")).value_or("unknown");
    if (question.starts_with("children ")) {
        const eng::GameObject o = engine.scene().find(after("children "));
        return o ? std::to_string(o.childCount()) : "missing";
    }
    if (question == "language") return engine.texts().language();
    if (question.starts_with("text ")) {
        const eng::GameObject o = engine.scene().find(after("text "));
        return o && o.text() ? o.text()->text : "missing";
    }
    if (question.starts_with("picture ")) {
        const eng::GameObject o = engine.scene().find(after("picture "));
        if (!o) return "missing";
        const eng::Sprite shown = o.sprite() ? o.sprite()->sprite : o.image() ? o.image()->sprite : eng::Sprite{};
        const eng::SpriteInfo* info = engine.assets().sprite(shown);
        return info ? info->name : "none";
    }
    return "unknown question";
}

void exposeProbe(eng::Engine& engine) {
    engine.exposeToPage("escape_probe", [&engine](const std::string& question) {
        engine.log().write("probe: " + question + " = " + answerProbe(engine, question));
    });
}
