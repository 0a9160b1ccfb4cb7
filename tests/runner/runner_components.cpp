#include "tests/runner/runner_components.h"

#include "platform/engine.h"

namespace runner_test {

namespace {

std::vector<std::string> downOrder;

}  // namespace

const eng::ComponentType& Recorder::Type() {
    static const eng::ComponentType t = eng::describe<Recorder>("Recorder")
        .field("clicks", &Recorder::clicks)
        .field("target", &Recorder::target)
        .field("delay", &Recorder::delay)
        .field("text_target", &Recorder::text_target)
        .field("text_value", &Recorder::text_value)
        .field("sound", &Recorder::sound)
        .field("url", &Recorder::url)
        .field("page", &Recorder::page)
        .field("follow", &Recorder::follow)
        .op("toggle_target", &Recorder::toggle_target);
    return t;
}

const eng::ComponentType& FrameCounter::Type() {
    static const eng::ComponentType t = eng::describe<FrameCounter>("FrameCounter")
        .field("updates", &FrameCounter::updates)
        .field("platform", &FrameCounter::platform);
    return t;
}

void FrameCounter::onCreate() {
    switch (engine().platform()) {
        case eng::PlatformKind::Desktop: platform = "desktop"; break;
        case eng::PlatformKind::Web: platform = "web"; break;
        case eng::PlatformKind::Android: platform = "android"; break;
    }
}

std::string Recorder::name() const { return gameObject().name(); }

void Recorder::onPointerDown(const eng::PointerEvent&) {
    downOrder.push_back(name());
    engine().log().write("down " + name());
}

void Recorder::onPointerUp(const eng::PointerEvent& e) {
    const eng::GameObject over = engine().raycast(e.world.xy());
    engine().log().write("up " + name() + " over " + (over.valid() ? over.name() : std::string("nothing")));
    ++clicks;
    if (text_target.text()) text_target.text()->text = text_value;
    if (sound.valid()) engine().playSound(name(), sound);
    if (!url.empty()) engine().openUrl(url);
    if (!page.empty()) engine().callPage(page, {name()});
    if (target.valid()) invoke("toggle_target", delay);
}

void Recorder::onPointerEnter(const eng::PointerEvent&) { engine().log().write("enter " + name()); }
void Recorder::onPointerExit(const eng::PointerEvent&) { engine().log().write("exit " + name()); }

void Recorder::onPointerDrag(const eng::PointerEvent& e) {
    if (follow) gameObject().setPosition(gameObject().position() + eng::Vec3{e.delta.x, e.delta.y, 0});
}

void Recorder::onTriggerBegin(eng::GameObject other) { engine().log().write("contact begin " + name() + " " + other.name()); }
void Recorder::onTriggerEnd(eng::GameObject other) { engine().log().write("contact end " + name() + " " + other.name()); }

void Recorder::toggle_target() {
    target.setActive(!target.activeSelf());
    engine().log().write("toggled " + target.name());
}

void registerTestComponents(eng::ComponentRegistry& registry) {
    registry.add(Recorder::Type());
    registry.add(FrameCounter::Type());
}

std::optional<std::string> readTestGlobal(std::string_view name) {
    if (name == "downs") return std::to_string(downOrder.size());
    constexpr std::string_view prefix = "down_order[";
    if (name.starts_with(prefix) && name.ends_with("]")) {
        const std::string index(name.substr(prefix.size(), name.size() - prefix.size() - 1));
        if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos || index.size() > 6)
            return std::nullopt;
        const size_t i = std::stoul(index);
        if (i < downOrder.size()) return downOrder[i];
    }
    return std::nullopt;
}

void resetTestGlobals() { downOrder.clear(); }

std::vector<std::string> testSoundNames(const eng::Scene& scene) {
    std::vector<std::string> names;
    scene.forEach([&names](eng::GameObject o) {
        if (const auto* r = o.get<Recorder>(); r && r->sound.valid()) names.push_back(o.name());
    });
    return names;
}

}  // namespace runner_test
