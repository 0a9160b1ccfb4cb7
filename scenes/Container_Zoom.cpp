#include "scenes/Container_Zoom.h"

#include "state/Global.h"
#include "state/scene_util.h"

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

void Container_Zoom::onStart() {
    Global* g = Global::of(*this);
    if (!g) return;
    const std::string* strings[10] = {&inner1, &inner2, &inner3, &inner4, &inner5,
                                      &inner6, &inner7, &inner8, &inner9, &inner10};
    for (int k = 1; k <= 10; ++k)
        for (const std::string& piece : game::splitCommas(*strings[k - 1])) Global::inner_arr[k]->push_back(piece);
}
