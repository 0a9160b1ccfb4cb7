// A phone held sideways: a 390x844 phone in landscape shows the view at 693x390 CSS px, so
// 48 CSS px are 89 reference px. The web page sets that as the smallest target of a finger
// (Input::setMinimumTarget); every control of the first room and the inventory is then
// reached by a press anywhere within 24 CSS px of its centre, unless another control is
// really there (its own box covers the point).
#include "platform/picking.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

class TouchTargets : public GameTest {};

constexpr float kPhoneViewCssHeight = 390;
constexpr float kFingerCss = 48;

TEST_F(TouchTargets, EveryControlOfARoomTakesAFingerOnAPhoneHeldSideways) {
    launch(Launch{}.on(eng::PlatformKind::Android));
    newGame();
    wait(0.5);
    const float minimumPx = kFingerCss * 720 / kPhoneViewCssHeight;
    const float unitsPerPx = engine->camera().height / engine->camera().referenceResolution.y;
    const float reach = (minimumPx / 2 - 1) * unitsPerPx;  // just inside 24 CSS px
    engine->input().setMinimumTarget(minimumPx);
    int controls = 0;
    std::vector<eng::GameObject> all;
    engine->scene().forEach([&](eng::GameObject o) { all.push_back(o); });
    const auto& active = engine->scene().activeObjects();
    for (eng::GameObject o : all) {
        if (!o.activeInHierarchy() || !o.collider() || !o.collider()->enabled) continue;
        const eng::Vec2 c = o.colliderBounds().center();
        const eng::Rect view = engine->camera().viewRect();
        ++controls;
        for (const eng::Vec2 d : {eng::Vec2{reach, 0}, eng::Vec2{-reach, 0}, eng::Vec2{0, reach}, eng::Vec2{0, -reach}}) {
            const eng::Vec2 p = c + d;
            if (!view.contains(p)) continue;  // beyond the screen's edge: nothing to press
            const eng::GameObject hit = eng::pickTopmost(engine->scene(), active, p, minimumPx * unitsPerPx);
            const bool reached = hit == o || (hit.valid() && hit.colliderBounds().contains(p));
            EXPECT_TRUE(reached) << o.path() << " at " << d.x / unitsPerPx << "," << d.y / unitsPerPx
                                 << " ref px from its centre: " << (hit.valid() ? hit.path() : "nothing");
        }
    }
    EXPECT_GT(controls, 5) << "the room's arrows, hot spots and the inventory's buttons";
}

}  // namespace
}  // namespace gametest
