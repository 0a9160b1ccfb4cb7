#include "tests/engine/engine_support.h"

#include <algorithm>
#include <cstdio>

namespace enginetest {

const eng::ComponentType& Probe::Type() {
    static const eng::ComponentType t = eng::describe<Probe>("Probe")
                                            .field("label", &Probe::label)
                                            .field("target", &Probe::target)
                                            .field("targets", &Probe::targets)
                                            .field("peer", &Probe::peer)
                                            .field("counter", &Probe::counter)
                                            .op("tick", &Probe::tick)
                                            .op("tock", &Probe::tock);
    return t;
}

void Probe::note(const std::string& event) {
    if (journal) journal->push_back(label + ":" + event);
    if (hook) hook(*this, event);
}

Probe* addProbe(eng::GameObject obj, const std::string& label, Journal& journal) {
    auto p = std::make_unique<Probe>();
    p->label = label;
    p->journal = &journal;
    return static_cast<Probe*>(obj.addComponent(std::move(p)));
}

bool RecordingBackend::isSoundPlaying(const std::string& key) const {
    return std::find(playing.begin(), playing.end(), key) != playing.end() &&
           std::find(stopped.begin(), stopped.end(), key) == stopped.end();
}

void RecordingBackend::pollCompletions() {
    auto due = std::move(requests);
    requests.clear();
    for (auto& [url, done] : due) {
        auto it = answers.find(url);
        eng::HttpResponse r;
        if (it != answers.end()) {
            r = it->second;
        } else {
            r.networkError = true;
            r.error = "no answer";
        }
        done(r);
    }
}

// "PIC w h": a picture of w by h pixels; anything else is not a picture.
bool RecordingBackend::decodeImage(const std::string& bytes, eng::SpriteInfo& out) {
    int w = 0, h = 0;
    if (std::sscanf(bytes.c_str(), "PIC %d %d", &w, &h) != 2) return false;
    out.pixelWidth = w;
    out.pixelHeight = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    return true;
}

eng::Vec2 screenOf(const eng::Engine& engine, eng::Vec2 world) {
    auto& e = const_cast<eng::Engine&>(engine);
    const eng::Rect v = e.camera().viewRect();
    const eng::Vec2 ref = e.camera().referenceResolution;
    return {(world.x - v.min.x) / (v.max.x - v.min.x) * ref.x, (world.y - v.min.y) / (v.max.y - v.min.y) * ref.y};
}

eng::Sprite makeSprite(eng::Engine& engine, const std::string& name, int w, int h) {
    eng::SpriteInfo info;
    info.name = name;
    info.pixelWidth = w;
    info.pixelHeight = h;
    return engine.assets().addSprite(info);
}

}  // namespace enginetest
