// Component types that the runner's test scenes use to make pointer routing, delayed calls
// and platform requests visible to scenario scripts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/field_table.h"
#include "platform/scene.h"

namespace runner_test {

// Logs its pointer events ("down Front", "up Far over Back") and trigger contacts ("contact
// begin Mover Gate"); on release it counts a click, may set a text, play a sound, open an
// address, call a page function, and toggles `target` `delay` seconds later through a
// delayed call. With `follow` it moves with the pointer while pressed.
class Recorder : public eng::Component {
    ENG_COMPONENT(Recorder)
public:
    int clicks = 0;
    eng::GameObject target;
    float delay = 0;
    eng::GameObject text_target;
    std::string text_value;
    eng::Sound sound;
    std::string url, page;
    bool follow = false;

    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerUp(const eng::PointerEvent& e) override;
    void onPointerEnter(const eng::PointerEvent& e) override;
    void onPointerExit(const eng::PointerEvent& e) override;
    void onPointerDrag(const eng::PointerEvent& e) override;
    void onTriggerBegin(eng::GameObject other) override;
    void onTriggerEnd(eng::GameObject other) override;
    void toggle_target();

private:
    std::string name() const;
};

// Counts its every-frame steps and shows the platform the engine runs on.
class FrameCounter : public eng::Component {
    ENG_COMPONENT(FrameCounter)
public:
    int updates = 0;
    std::string platform;
    void onCreate() override;
    void onUpdate() override { ++updates; }
};

void registerTestComponents(eng::ComponentRegistry& registry);
// Globals: "downs" (pointer presses seen) and "down_order[i]" (who got press i).
std::optional<std::string> readTestGlobal(std::string_view name);
void resetTestGlobals();
// The keys the scene's Recorders play their sounds on (their objects' names).
std::vector<std::string> testSoundNames(const eng::Scene& scene);

}  // namespace runner_test
