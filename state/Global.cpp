// Global's table (the fields the scene data sets by name, and the operations that can be
// scheduled by name), the parts that the areas add to it, and its engine events.
#include "state/Global.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/field_table.h"
#include "state/condition.h"
#include "state/play_facts.h"
#include "state/scene_util.h"
#include "state/whole_number.h"

namespace {

// The table, with the state area's own operations; the other areas append theirs.
eng::ComponentType& table() {
    static eng::ComponentType t = eng::describe<Global>("Global")
        // Scene references and texts, in declaration order.
        .field("walkthrough", &Global::walkthrough)
        .field("youtube", &Global::youtube)
        .field("android", &Global::android)
        .field("instruction", &Global::instruction)
        .field("web_home", &Global::web_home)
        .field("testing", &Global::testing)
        .field("Canvas", &Global::Canvas)
        .field("MyScreenShot", &Global::MyScreenShot)
        .field("zoom_container", &Global::zoom_container)
        .field("Zoom_Touch", &Global::Zoom_Touch)
        .field("box_add", &Global::box_add)
        .field("EMP_Script", &Global::EMP_Script)
        .field("iBox", &Global::iBox)
        .field("obj_coll_eff", &Global::obj_coll_eff)
        .field("BlueStar_eff", &Global::BlueStar_eff)
        .field("Boxes", &Global::Boxes)
        .field("Custom_Script", &Global::Custom_Script)
        .field("inst_txt", &Global::inst_txt)
        .field("tween_mc", &Global::tween_mc)
        .field("testing_mc", &Global::testing_mc)
        .field("Prefab_Move_effect", &Global::Prefab_Move_effect)
        // Operations scheduled by name.
        .op("iobj_remove_global", &Global::iobj_remove_global);
    return t;
}

std::vector<GlobalPart>& parts() {
    static std::vector<GlobalPart> list;
    return list;
}

using Step = void (Global::*)();

void run(Step GlobalPart::*step, Global& g) {
    // By index: a step may not add parts, but the list is not held across a call either.
    for (size_t i = 0; i < parts().size(); ++i)
        if (auto fn = parts()[i].*step) (g.*fn)();
}

}  // namespace

const eng::ComponentType& Global::Type() { return table(); }

const facts::Declared<Global> kGlobalFacts("Global",
    "The rooms are the canvas's children \"Bg\" + n, the views the zoom container's \"zoom\" + n and \"inner\" + k: each number names one object; the start-up shows the title page.",
    [](const Global& g, facts::Declaration& f) {
    struct Place {
        eng::GameObject parent;
        std::string_view prefix;
        facts::Fact (*fact)(int);
    };
    for (const Place& p : {Place{g.Canvas, "Bg", &facts::room}, Place{g.zoom_container, "zoom", &facts::view},
                           Place{g.zoom_container, "inner", &facts::inner}})
        for (int i = 0; p.parent && i < p.parent.childCount(); ++i) {
            const std::string& name = p.parent.child(i).name();
            if (!name.starts_with(p.prefix)) continue;
            if (const auto n = game::readWholeNumber(std::string_view(name).substr(p.prefix.size()), game::kSignedNumber)) f.owns(p.fact(*n));
        }
    // The start-up (the scenes' part) shows the title page.
    f.when("started").give(facts::shown(g.canvas("Title")));
});

void Global::addPart(GlobalPart part) {
    auto& list = parts();
    if (std::any_of(list.begin(), list.end(), [&part](const GlobalPart& p) { return p.area == part.area; })) return;
    for (const auto& op : part.ops) {
        const Step fn = op.fn;
        table().ops.push_back({op.name, [fn](eng::Component& c) { (static_cast<Global&>(c).*fn)(); }, op.about});
    }
    list.push_back(std::move(part));
}

Global* Global::of(const eng::Component& from) { return from.gameObject().root().get<Global>(); }

void Global::onCreate() {
    // The save file is named after the game the scene is, before start-up reads it; a Global
    // made without a loaded scene keeps the program-start name.
    if (!engine().gameName().empty()) game_name = engine().gameName();
    run(&GlobalPart::onCreate, *this);
}
void Global::onStart() { run(&GlobalPart::onStart, *this); }
void Global::onUpdate() { run(&GlobalPart::onUpdate, *this); }

eng::GameObject Global::canvas(std::string_view path) const { return Canvas.find(path); }

bool Global::condition_holds(const std::string& cond) {
    std::vector<std::string> problems;
    const bool holds = conditionHolds(cond, {obj_arr, seen_arr, code_arr, door_arr}, &problems);
    for (const std::string& p : problems) engine().log().write(p);
    return holds;
}
