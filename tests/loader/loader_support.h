// What the loader tests share: a backend that does nothing, a component type with a field
// of every kind, and paths of the test scenes.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/field_table.h"

namespace loader_test {

class NullBackend : public eng::Backend {
public:
    eng::PlatformKind platform() const override { return eng::PlatformKind::Desktop; }
    std::string persistentDataPath() override { return "."; }
    void present(const eng::DrawList&, const eng::Assets&) override {}
    void setCursor(eng::Sprite, eng::Vec2, const eng::Assets&) override {}
    void playSound(const std::string&, eng::Sound, float, bool, const eng::Assets&) override {}
    void stopSound(const std::string&) override {}
    bool isSoundPlaying(const std::string&) const override { return false; }
    void setAudioPaused(bool) override {}
    void openUrl(const std::string&) override {}
    void httpGet(const std::string&, std::function<void(eng::HttpResponse)>) override {}
    void pollCompletions() override {}
    bool decodeImage(const std::string&, eng::SpriteInfo&) override { return false; }
    void callPage(const std::string&, const std::vector<std::string>&) override {}
    void quit() override {}
};

struct Entry {
    std::string name;
    int value = 0;
    eng::GameObject obj;
};

class Probe : public eng::Component {
    ENG_COMPONENT(Probe)
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    eng::Vec2 offset;
    eng::Vec3 target;
    eng::Sprite pic;
    eng::Sound snd;
    eng::GameObject other;
    eng::ComponentRef<Probe> peer;
    std::vector<eng::GameObject> list;
    std::vector<int> numbers;
    std::vector<Entry> entries;
};

// Scene folders under tests/scenes.
std::string scenePath(const std::string& name);

// An engine over a NullBackend with Probe registered.
struct TestEngine {
    NullBackend backend;
    eng::Engine engine{backend};
    TestEngine() { engine.registry().add(Probe::Type()); }
};

}  // namespace loader_test

template <> struct eng::RecordFields<loader_test::Entry> {
    static void describe(eng::RecordBuilder<loader_test::Entry>& b) {
        b.member("name", &loader_test::Entry::name).member("value", &loader_test::Entry::value)
            .member("obj", &loader_test::Entry::obj);
    }
};
