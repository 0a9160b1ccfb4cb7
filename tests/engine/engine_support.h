// Test helpers for the engine core: a recording backend and a probe component that writes
// every event it gets into a journal ("label:event").
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/field_table.h"

namespace enginetest {

class RecordingBackend : public eng::Backend {
public:
    eng::PlatformKind platform() const override { return eng::PlatformKind::Desktop; }
    std::string persistentDataPath() override { return "/tmp"; }
    void present(const eng::DrawList& list, const eng::Assets&) override {
        ++presents;
        lastFrame = list;
    }
    void setCursor(eng::Sprite c, eng::Vec2, const eng::Assets&) override { cursor = c; }
    void playSound(const std::string& key, eng::Sound, float, bool, const eng::Assets&) override {
        playing.push_back(key);
    }
    void stopSound(const std::string& key) override { stopped.push_back(key); }
    bool isSoundPlaying(const std::string& key) const override;
    void setAudioPaused(bool p) override { paused = p; }
    void openUrl(const std::string& url) override { opened.push_back(url); }
    // Requests are answered at the next pollCompletions, never inside httpGet.
    void httpGet(const std::string& url, size_t maxBytes, std::function<void(eng::HttpResponse)> done) override {
        requests.push_back({url, std::move(done)});
        requestLimits.push_back(maxBytes);
    }
    void pollCompletions() override;
    bool decodeImage(const std::string& bytes, eng::SpriteInfo& out) override;
    void callPage(const std::string& fn, const std::vector<std::string>& args) override {
        pageCalls.push_back(fn + "/" + std::to_string(args.size()));
    }
    void quit() override { quitCalled = true; }

    int presents = 0;
    eng::DrawList lastFrame;
    eng::Sprite cursor;
    std::vector<std::string> playing, stopped, opened, pageCalls;
    bool paused = false, quitCalled = false;
    std::map<std::string, eng::HttpResponse> answers;  // unknown urls get a network error
    std::vector<std::pair<std::string, std::function<void(eng::HttpResponse)>>> requests;
    std::vector<size_t> requestLimits;  // each request's longest answer, in order
};

using Journal = std::vector<std::string>;

// Records each event; `hook` runs after recording, so tests can act inside handlers.
class Probe : public eng::Component {
    ENG_COMPONENT(Probe)
public:
    std::string label = "probe";
    Journal* journal = nullptr;
    std::function<void(Probe&, const std::string& event)> hook;
    // Editor-set fields, for copying and remapping.
    eng::GameObject target;
    std::vector<eng::GameObject> targets;
    eng::ComponentRef<Probe> peer;
    int counter = 0;

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onPointerDown(const eng::PointerEvent&) override { note("down"); }
    void onPointerDrag(const eng::PointerEvent& e) override { lastDelta = e.delta; note("drag"); }
    void onPointerUp(const eng::PointerEvent&) override { note("up"); }
    void onPointerEnter(const eng::PointerEvent&) override { note("enter"); }
    void onPointerExit(const eng::PointerEvent&) override { note("exit"); }
    void onTriggerBegin(eng::GameObject other) override { note("begin " + other.name()); }
    void onTriggerEnd(eng::GameObject other) override { note("end " + other.name()); }

    // Schedulable operations.
    void tick() { note("tick"); }
    void tock() { note("tock"); }

    eng::Vec2 lastDelta;

private:
    void note(const std::string& event);
};

// Adds a probe writing to `journal`.
Probe* addProbe(eng::GameObject obj, const std::string& label, Journal& journal);

// Screen position (reference pixels) of a world point under the engine's camera.
eng::Vec2 screenOf(const eng::Engine& engine, eng::Vec2 world);

// A sprite asset of the given pixel size (100 pixels per unit, centred pivot).
eng::Sprite makeSprite(eng::Engine& engine, const std::string& name, int w = 100, int h = 100);

// An engine on a recording backend, with a journal for probes.
class EngineTest : public ::testing::Test {
protected:
    RecordingBackend backend;
    eng::Engine engine{backend};
    eng::Scene& scene = engine.scene();
    Journal journal;

    Probe* probe(eng::GameObject obj, const std::string& label) { return addProbe(obj, label, journal); }
    // The journal since the last call.
    Journal take() { return std::exchange(journal, {}); }
    void steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
};

}  // namespace enginetest
