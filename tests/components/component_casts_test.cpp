// Taking a component as a class goes through its type's table (castComponent), not the
// compiler's run-time type information, which the web module is built without. For every
// component type of the game, the table must answer as dynamic_cast does for each base and
// interface that the game asks an object for (get<>, ComponentRef<>): a type that derives
// from one without declaring it (TypeBuilder::castsTo) would be found natively and not on
// the web.
#include <gtest/gtest.h>

#include <string>

#include "app/game_hooks.h"
#include "platform/ads.h"
#include "platform/field_table.h"
#include "puzzles/PuzzleBase.h"
#include "scenes/WheelLock.h"
#include "services/MoreGamesList.h"
#include "state/Global.h"

namespace {

template <class... Asked>
void expectAsTheCompilerSays(const eng::Component& c, const std::string& type) {
    const auto same = [&]<class Q>(const char* asked) {
        EXPECT_EQ(static_cast<const void*>(eng::componentAs<const Q>(c)), static_cast<const void*>(dynamic_cast<const Q*>(&c)))
            << type << " taken as " << asked;
    };
    (same.template operator()<Asked>(typeid(Asked).name()), ...);
}

TEST(ComponentCasts, EveryGameTypeIsTakenAsEachAskedForClassAsTheCompilerWould) {
    eng::ComponentRegistry registry;
    registerGameComponents(registry);
    ASSERT_FALSE(registry.all().empty());
    int found = 0;
    for (const eng::ComponentType* type : registry.all()) {
        const auto made = type->create();
        ASSERT_TRUE(made) << type->name;
        // Its own class, whatever it is.
        EXPECT_EQ(eng::castComponent(*made, type->provides.front().first), static_cast<void*>(made.get())) << type->name;
        expectAsTheCompilerSays<PuzzleBase, WheelLock, SoundPlayer, InventorySlots, eng::AdsService, MoreGamesList>(*made, type->name);
        if (eng::componentAs<PuzzleBase>(*made) || eng::componentAs<WheelLock>(*made)) ++found;
    }
    EXPECT_GT(found, 1) << "the game's puzzles are taken as their base";
}

}  // namespace
