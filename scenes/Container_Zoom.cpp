#include "scenes/Container_Zoom.h"

#include "state/Global.h"
#include "state/play_facts.h"
#include "state/scene_util.h"
#include "state/whole_number.h"

const eng::ComponentType& Container_Zoom::Type() {
    static const eng::ComponentType t = eng::describe<Container_Zoom>("Container_Zoom")
        .field("inner1", &Container_Zoom::inner1)
        .field("inner2", &Container_Zoom::inner2)
        .field("inner3", &Container_Zoom::inner3)
        .field("inner4", &Container_Zoom::inner4)
        .field("inner5", &Container_Zoom::inner5)
        .field("inner6", &Container_Zoom::inner6)
        .field("inner7", &Container_Zoom::inner7)
        .field("inner8", &Container_Zoom::inner8)
        .field("inner9", &Container_Zoom::inner9)
        .field("inner10", &Container_Zoom::inner10);
    return t;
}

const facts::Declared<Container_Zoom> kContainer_ZoomFacts("Container_Zoom",
    "Pressed in the inventory, the first item of list k opens inner view k, which marks the rest of the list as seen.",
    [](const Container_Zoom& c, facts::Declaration& f) {
    const std::string* strings[10] = {&c.inner1, &c.inner2, &c.inner3, &c.inner4, &c.inner5,
                                      &c.inner6, &c.inner7, &c.inner8, &c.inner9, &c.inner10};
    for (int k = 1; k <= 10; ++k) {
        const std::vector<std::string> list = game::splitCommas(*strings[k - 1]);
        if (list.empty()) continue;
        const auto first = game::readWholeNumber(list.front(), game::kTypedNumber);
        if (!first) continue;
        f.refers(facts::item(*first), "inner view " + std::to_string(k) + " opens from item " + list.front());
        f.refers(facts::inner(k), "inner" + std::to_string(k) + " lists item " + list.front());
        facts::Rule& r = f.when("item " + list.front() + " pressed").need(facts::item(*first)).give(facts::inner(k));
        for (size_t i = 1; i < list.size(); ++i) r.giveSeenList(list[i]);
    }
});

void Container_Zoom::onStart() {
    Global* g = Global::of(*this);
    if (!g) return;
    const std::string* strings[10] = {&inner1, &inner2, &inner3, &inner4, &inner5,
                                      &inner6, &inner7, &inner8, &inner9, &inner10};
    for (int k = 1; k <= 10; ++k)
        for (const std::string& piece : game::splitCommas(*strings[k - 1])) Global::inner_arr[k]->push_back(piece);
}
