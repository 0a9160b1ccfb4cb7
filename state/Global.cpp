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
        .about("The game's one state holder, on the scene root: the scene's references, the saved flags, the save file; the areas add their operations.")
        // Scene references and texts, in declaration order.
        .field("walkthrough", &Global::walkthrough, "the walkthrough page that the menu's walkthrough entry opens (web build)")
        .field("youtube", &Global::youtube, "the walkthrough video's address without its scheme")
        .field("android", &Global::android, "the game's store page (store link and the end screen's rating)")
        .field("instruction", &Global::instruction, "the instruction text shown by the title page")
        .field("web_home", &Global::web_home, "the maker's home page, opened by the web logo")
        .field("testing", &Global::testing, "the test button and developer overlay; true unless the scene sets false, so a game of its own sets false")
        .field("Canvas", &Global::Canvas, "the canvas object: the rooms (\"Bg\" + n), the title page, the menu, the inventory")
        .field("MyScreenShot", &Global::MyScreenShot, "the screenshot sharing component")
        .field("zoom_container", &Global::zoom_container, "the object holding the zoom views (\"zoom\" + n), inner views (\"inner\" + k), \"bg\" and \"zoom_close\"")
        .field("Zoom_Touch", &Global::Zoom_Touch, "the Zoom_Touch that runs the after-solve step (its hide_show_fun)")
        .field("box_add", &Global::box_add, "the inventory box component")
        .field("EMP_Script", &Global::EMP_Script, "the phone's ads, dialogs, rating and share component")
        .field("iBox", &Global::iBox, "the slot template: its child named n is item n's picture, \"0\" the empty look")
        .field("obj_coll_eff", &Global::obj_coll_eff, "the template of the Thunder1 entrance effect")
        .field("BlueStar_eff", &Global::BlueStar_eff, "the template of the BlueStar entrance effect")
        .field("Boxes", &Global::Boxes, "the inventory column: one slot object per held item")
        .field("Custom_Script", &Global::Custom_Script, "the holder of skins, cursors and particle effects")
        .field("inst_txt", &Global::inst_txt, "the text object that shows the instruction")
        .field("tween_mc", &Global::tween_mc, "the flight object: an item's picture (its child named n) flies from the pointer into the box")
        .field("testing_mc", &Global::testing_mc, "the developer test overlay")
        .field("Prefab_Move_effect", &Global::Prefab_Move_effect, "the trail template of moving puzzle pieces")
        // Operations scheduled by name.
        .op("iobj_remove_global", &Global::iobj_remove_global, "takes the item of a removal list out of the inventory (scheduled 0.5 s after the removal starts)");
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
    for (const auto& need : part.needs)
        for (auto& f : table().fields)
            if (f.name == need.field) f.neededBelow.push_back({need.type, need.what});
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
