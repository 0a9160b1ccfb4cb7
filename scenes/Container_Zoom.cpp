#include "scenes/Container_Zoom.h"

#include "state/Global.h"
#include "state/play_facts.h"
#include "state/scene_util.h"
#include "state/whole_number.h"

const eng::ComponentType& Container_Zoom::Type() {
    static const eng::ComponentType t = eng::describe<Container_Zoom>("Container_Zoom")
        .about("On the zoom container: the inner-view lists, which tell which inventory item opens which inner view (\"inner\" + k under the container).")
        .field("inner1", &Container_Zoom::inner1, "inner view 1: \"item,flag,flag...\", the item whose press in the inventory opens it, then the seen flags opening it sets (\"\": none)")
        .field("inner2", &Container_Zoom::inner2, "inner view 2: \"item,flag,flag...\", the item whose press in the inventory opens it, then the seen flags opening it sets (\"\": none)")
        .field("inner3", &Container_Zoom::inner3, "inner view 3: \"item,flag,flag...\", the item whose press in the inventory opens it, then the seen flags opening it sets (\"\": none)")
        .field("inner4", &Container_Zoom::inner4, "inner view 4: \"item,flag,flag...\", the item whose press in the inventory opens it, then the seen flags opening it sets (\"\": none)")
        .field("inner5", &Container_Zoom::inner5, "inner view 5: \"item,flag,flag...\", the item whose press in the inventory opens it, then the seen flags opening it sets (\"\": none)")
        .field("inner6", &Container_Zoom::inner6, "inner view 6: \"item,flag,flag...\", the item whose press in the inventory opens it, then the seen flags opening it sets (\"\": none)")
        .field("inner7", &Container_Zoom::inner7, "inner view 7: \"item,flag,flag...\", the item whose press in the inventory opens it, then the seen flags opening it sets (\"\": none)")
        .field("inner8", &Container_Zoom::inner8, "inner view 8: \"item,flag,flag...\", the item whose press in the inventory opens it, then the seen flags opening it sets (\"\": none)")
        .field("inner9", &Container_Zoom::inner9, "inner view 9: \"item,flag,flag...\", the item whose press in the inventory opens it, then the seen flags opening it sets (\"\": none)")
        .field("inner10", &Container_Zoom::inner10, "inner view 10: \"item,flag,flag...\", the item whose press in the inventory opens it, then the seen flags opening it sets (\"\": none)");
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
