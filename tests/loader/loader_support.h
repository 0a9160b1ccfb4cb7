// What the loader tests share: a backend that does nothing, a component type with a field
// of every kind, and paths of the test scenes.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/null_backend.h"
#include "platform/field_table.h"

namespace loader_test {

using eng::NullBackend;


struct Entry {
    std::string name;
    int value = 0;
    eng::GameObject obj;
};

// An interface that Probe's table declares it provides.
class Switchable {
public:
    virtual ~Switchable() = default;
};

// A class that no registered type provides, and that the tests only declare.
class Elsewhere;

class Probe : public eng::Component, public Switchable {
    ENG_COMPONENT(Probe)
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    eng::TextKey line;
    std::vector<eng::TextKey> lines;
    eng::Vec2 offset;
    eng::Vec3 target;
    eng::Sprite pic;
    eng::Sound snd;
    eng::GameObject other;
    eng::ComponentRef<Probe> peer;
    std::vector<eng::ComponentRef<Probe>> peers;
    eng::ComponentRef<Switchable> switcher;
    eng::ComponentRef<Elsewhere> elsewhere;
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
