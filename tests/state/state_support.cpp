#include "tests/state/state_support.h"

#include <algorithm>
#include <cstdio>

#include "scenes/AudioManager.h"
#include "state/savefile/nrbf_reader.h"

namespace statetest {

GameTest::GameTest(eng::PlatformKind platform) : backend(platform, data.path()), engine(backend) {}

void GameTest::SetUp() {
    eng::resetAllStatics();
    eng::Scene& scene = engine.scene();
    global = scene.root().add<Global>();
    boxes = scene.create("Boxes");
    global->Boxes = boxes;
    for (int i = 0; i < Global::inv_arr.size(); ++i) scene.create("slot" + std::to_string(Global::inv_arr[i]), boxes);
    auto* audio = scene.create("Audio").add<AudioManager>();
    for (const char* name : {"iobj_remove_snd", "Bg_snd"}) {
        Sound s;
        s.name = name;
        audio->sounds.push_back(s);
    }
    scene.start();
    // Let start-up run (it loads or writes the save file), then begin from no file and no log.
    engine.step(1.0f / 60.0f);
    std::remove(global->saveFilePath().c_str());
    engine.log().clear();
}

void GameTest::collect(std::initializer_list<int> items) {
    for (int v : items) {
        Global::inv_arr.add(v);
        engine.scene().create("slot" + std::to_string(v), boxes);
    }
}

std::vector<std::string> GameTest::slots() const {
    std::vector<std::string> names;
    for (int i = 0; i < boxes.childCount(); ++i) names.push_back(boxes.child(i).name());
    return names;
}

void GameTest::runFor(double seconds) {
    const double until = engine.time() + seconds - 1e-9;
    while (engine.time() < until) engine.step(1.0f / 60.0f);
}

save::SaveData GameTest::saved() const {
    const auto r = save::readSaveFile(savetest::readBytes(global->saveFilePath()));
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error->describe());
    return r.data;
}

int GameTest::played(const std::string& sound) const {
    return static_cast<int>(std::count(engine.soundLog().begin(), engine.soundLog().end(), sound));
}

}  // namespace statetest
