// The zoom container's inner-view lists: inner<k> is "item,flag,flag..." — the inventory
// object whose press opens inner view k, then the seen flags that opening it sets. They fill
// Global::inner_arr when the container first becomes active (scenes/view_navigation.h reads them).
#pragma once

#include <string>

#include "platform/field_table.h"

class Container_Zoom : public eng::Component {
    ENG_COMPONENT(Container_Zoom)
public:
    std::string inner1, inner2, inner3, inner4, inner5, inner6, inner7, inner8, inner9, inner10;
    void onStart() override;
};
