#include "web/tests/probe/probe.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/loader/scene_loader.h"

namespace probe {
namespace {

void say(eng::Engine& engine, const std::string& line) { engine.log().write("probe: " + line); }

std::string point(eng::Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f,%.1f", p.x, p.y);
    return buf;
}

}  // namespace

const eng::ComponentType& Probe::Type() {
    static const eng::ComponentType t =
        eng::describe<Probe>("Probe")
            .field("badge", &Probe::badge)
            .field("pixels", &Probe::pixels)
            .field("click", &Probe::click)
            .field("cursor", &Probe::cursor);
    return t;
}

const eng::ComponentType& ProbeButton::Type() {
    static const eng::ComponentType t = eng::describe<ProbeButton>("ProbeButton")
                                            .field("action", &ProbeButton::action)
                                            .field("show", &ProbeButton::show)
                                            .field("hide", &ProbeButton::hide)
                                            .field("room", &ProbeButton::room)
                                            .field("address", &ProbeButton::address);
    return t;
}

void registerProbeTypes(eng::ComponentRegistry& registry) {
    registry.add(Probe::Type());
    registry.add(ProbeButton::Type());
}

std::string Probe::savePath(eng::Engine& engine) { return engine.persistentDataPath() + "/probe.txt"; }

void Probe::save(eng::Engine& engine, const std::string& room) {
    std::ofstream(savePath(engine), std::ios::trunc) << room;
    engine.callPage("SyncFiles");
    say(engine, "saved " + room);
}

void Probe::onCreate() {
    eng::Engine& e = engine();
    std::ifstream in(savePath(e));
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        say(e, "save found " + text.str());
    } else {
        say(e, "no save");
        save(e, "title");
    }
    e.setCursor(cursor, {4, 6});
    // A 2x2 picture made at run time, all cyan, shown one world unit wide.
    eng::SpriteInfo made;
    made.name = "made-at-run-time";
    made.pixelWidth = made.pixelHeight = 2;
    made.pixelsPerUnit = 2;
    for (int i = 0; i < 4; ++i) made.rgba.insert(made.rgba.end(), {0, 255, 255, 255});
    if (eng::SpriteRenderer* r = pixels.sprite()) r->sprite = e.assets().addSprite(std::move(made));
    // The loader reports a broken scene file through a caught exception: the web build
    // must catch C++ exceptions, not abort on them.
    {
        eng::Engine scratch(e.backend());
        const eng::LoadResult broken = eng::loadSceneFromString(scratch, "{\"root\": [", "/content");
        say(e, broken.ok() ? "broken scene accepted" : "broken scene reported");
    }
    e.exposeToPage("vesta_call", [&e](const std::string& domain) { say(e, "vesta_call " + domain); });
    // Answers come on the frame loop, in a later frame than the request.
    e.httpGetText("content/probe/answer.txt", [&e, asked = e.frameCount()](eng::HttpResponse r) {
        say(e, "http " + std::to_string(r.status) + (r.networkError ? " error " : " ok ") + r.body + " after " +
                   std::to_string(e.frameCount() - asked) + " frames");
    });
    e.httpGetText("content/probe/missing.txt", [&e](eng::HttpResponse r) {
        say(e, "http " + std::to_string(r.status) + (r.networkError ? " error" : " ok"));
    });
    e.httpGetImage("content/probe/badge.png", [&e, target = badge](eng::Sprite s, eng::HttpResponse) {
        if (!s.valid()) return say(e, "badge not loaded");
        if (eng::SpriteRenderer* r = target.sprite()) r->sprite = s;
        const eng::SpriteInfo* info = e.assets().sprite(s);
        say(e, "badge " + std::to_string(info->pixelWidth) + "x" + std::to_string(info->pixelHeight));
    });
    e.httpGetImage("content/probe/answer.txt", [&e](eng::Sprite s, eng::HttpResponse) {
        say(e, std::string("text as picture ") + (s.valid() ? "accepted" : "refused"));
    });
}

void Probe::onUpdate() {
    eng::Engine& e = engine();
    if (e.input().keyWentDown(eng::Key::Escape)) say(e, "escape");
    const bool playing = e.isSoundPlaying("probe");
    if (playing != soundWasPlaying_) say(e, playing ? "sound playing" : "sound stopped");
    soundWasPlaying_ = playing;
}

void ProbeButton::onPointerDown(const eng::PointerEvent& ev) {
    say(engine(), "down " + gameObject().name() + " " + point(ev.screen));
}

void ProbeButton::onPointerUp(const eng::PointerEvent& ev) {
    eng::Engine& e = engine();
    say(e, "up " + gameObject().name() + " " + point(ev.screen));
    if (action == "show") {
        hide.setActive(false);
        show.setActive(true);
        if (!room.empty()) Probe::save(e, room);
    } else if (action == "link") {
        e.openUrl(address);
    } else if (action == "mute") {
        e.setAudioPaused(!e.audioPaused());
        say(e, e.audioPaused() ? "muted" : "unmuted");
    } else if (action == "sound") {
        const Probe* p = e.scene().root().get<Probe>();
        if (p) e.playSound("probe", p->click);
    }
}

}  // namespace probe
