#include "tests/puzzles/puzzle_support.h"

#include <algorithm>

#include "app/game_hooks.h"
#include "platform/engine.h"
#include "platform/null_backend.h"
#include "scenes/Zoom_Touch.h"
#include "scenes/view_navigation.h"

namespace puzzletest {

std::vector<StandInCall>& standInCalls() {
    static std::vector<StandInCall> calls;
    return calls;
}

namespace {

// The stand-in's table: the real one, making stand-ins.
template <class StandIn, class Real>
eng::ComponentType standInTable(const char* name) {
    eng::ComponentType t = Real::Type();
    t.name = name;
    t.create = [] { return std::unique_ptr<eng::Component>(std::make_unique<StandIn>()); };
    t.clone = [](const eng::Component& c) {
        return std::unique_ptr<eng::Component>(std::make_unique<StandIn>(static_cast<const StandIn&>(c)));
    };
    return t;
}

json sprite(const std::string& picture, int order) { return {{"picture", picture}, {"order", order}}; }

json textObject(const std::string& name, float y) {
    return {{"name", name},
            {"position", {0, y}},
            {"text", {{"text", ""}, {"size", 16}, {"box", {240, 22}}, {"order", 66}}}};
}

}  // namespace

const eng::ComponentType& EmpStandIn::Type() {
    static const eng::ComponentType t = standInTable<EmpStandIn, EMP_Script>("EmpStandIn");
    return t;
}

void EmpStandIn::ita_mid_call() { standInCalls().push_back({"ita_mid_call", engine().time()}); }

json piece(const std::string& name, float x, float y, const std::string& picture, int order) {
    return {{"name", name}, {"position", {x, y}}, {"sprite", sprite(picture, order)}, {"collider", json::object()}};
}

eng::LoadResult loadPuzzleScene(const PuzzleScene& scene) {
    eng::NullBackend backend;
    eng::Engine engine(backend);
    registerGameComponents(engine.registry());
    engine.registry().add(EmpStandIn::Type());
    return eng::loadSceneFromString(engine, scene.text(), gametest::contentDir(), "views/zoom3.json");
}

std::string PuzzleScene::text() const {
    json pictures = json::object();
    for (const char* p : {"pictures/zoom_background.svg", "pictures/zoom_close.svg"})
        pictures[p] = {{"pixelsPerUnit", 100}};
    for (const char* p : {"pictures/room_hall.svg", "pictures/spot_clock_closed.svg", "pictures/spot_clock_open.svg",
                          "pictures/skip_button.svg", "pictures/ad_alert_panel.svg", "pictures/tile_1.svg",
                          "pictures/tile_2.svg", "pictures/tile_3.svg", "pictures/card_back.svg",
                          "pictures/card_face_1.svg", "pictures/lock_wheel.svg", "pictures/digit_0.svg",
                          "pictures/digit_1.svg", "pictures/digit_2.svg", "pictures/dial_ring.svg",
                          "pictures/ring_button.svg", "pictures/dial_enter_button.svg", "pictures/test_overlay.svg"})
        pictures[p] = {{"pixelsPerUnit", 1}};

    json roomChildren = json::array({
        {{"name", "spot3"},
         {"position", {-300, 0}},
         {"collider", {{"size", {100, 100}}}},
         {"components", json::array({{{"type", "Zoom_Touch"}, {"hide_show_time", 1.0}}})},
         {"children", json::array({{{"name", "panel"}, {"sprite", sprite("pictures/spot_clock_closed.svg", 2)}},
                                   {{"name", "object"}, {"active", false},
                                    {"sprite", sprite("pictures/spot_clock_open.svg", 2)}}})}},
        {{"name", "spot4"},
         {"position", {300, 0}},
         {"collider", {{"size", {100, 100}}}},
         {"components", json::array({{{"type", "Zoom_Touch"}, {"hide_show_time", 1.0}}})}},
    });
    for (const auto& o : room) roomChildren.push_back(o);

    json zoom3 = json::array({{{"name", "closeup"}, {"sprite", sprite("pictures/room_hall.svg", 31)}}});
    for (const auto& o : view3) zoom3.push_back(o);
    json zoom4 = view4;
    json innerChildren = inner1;

    json root = {
        {"name", "Canvas"},
        {"scale", {0.01, 0.01, 1}},
        {"components",
         json::array({{{"type", "Global"},
                       {"Canvas", "#root"},
                       {"zoom_container", "zoom_container"},
                       {"Zoom_Touch", "Bg1/spot3"},
                       {"EMP_Script", "EMP_Script"},
                       {"testing_mc", "testing_mc"},
                       {"testing", true}}})},
        {"children",
         json::array({
             {{"name", "Bg1"}, {"active", false}, {"sprite", sprite("pictures/room_hall.svg", 0)},
              {"children", roomChildren}},
             {{"name", "zoom_container"},
              {"components", json::array({{{"type", "Container_Zoom"}}})},
              {"children",
               json::array({
                   {{"name", "bg"}, {"active", false}, {"sprite", sprite("pictures/zoom_background.svg", 30)}},
                   {{"name", "zoom3"}, {"active", false}, {"children", zoom3}},
                   {{"name", "zoom4"}, {"active", false}, {"children", zoom4}},
                   {{"name", "inner1"}, {"active", false}, {"children", innerChildren}},
                   {{"name", "ibg"}, {"active", false}},
                   {{"name", "solved_glow"}, {"active", false}, {"sprite", sprite("pictures/tile_1.svg", 38)}},
                   {{"name", "skip"}, {"active", false}, {"position", {342, -262}},
                    {"sprite", sprite("pictures/skip_button.svg", 43)}, {"collider", json::object()}},
                   {{"name", "zoom_close"}, {"active", false}, {"position", {438, 302}}, {"scale", {100, 100, 1}},
                    {"sprite", sprite("pictures/zoom_close.svg", 45)}, {"collider", json::object()},
                    {"components", json::array({{{"type", "Click_fun"}}})}},
               })}},
             {{"name", "inventory"}, {"active", false}, {"scale", {100, 100, 1}},
              {"children", json::array({{{"name", "ad_alert"}, {"position", {0, 5}}, {"scale", {0.01, 0.01, 1}},
                                         {"sprite", sprite("pictures/ad_alert_panel.svg", 56)},
                                         {"children", json::array({{{"name", "label"}},
                                                                   {{"name", "label_desktop"}, {"active", false}}})}},
                                        {{"name", "caption"}, {"active", false}, {"position", {0, -3}},
                                         {"children", json::array({{{"name", "label"},
                                                                    {"text", {{"text", ""}, {"size", 0.2}, {"order", 59}}}}})}}})}},
             {{"name", "testing_mc"}, {"active", false},
              {"children", json::array({{{"name", "view"}, {"active", false},
                                         {"sprite", sprite("pictures/test_overlay.svg", 65)}},
                                        textObject("zoom", 48), textObject("clue", 15), textObject("i_remove", -18), textObject("hint", -51)})}},
             {{"name", "AudioManager"},
              {"components",
               json::array({{{"type", "AudioManager"},
                             {"sounds", json::array({
                                            {{"name", "Clk_snd"}, {"clip", "sounds/Clk_snd.mp3"}},
                                            {{"name", "clk_snd"}, {"clip", "sounds/clk_snd.mp3"}},
                                            {{"name", "move_btn_snd"}, {"clip", "sounds/move_btn_snd.mp3"}},
                                            {{"name", "wrong_clk_snd"}, {"clip", "sounds/wrong_clk_snd.mp3"}},
                                            {{"name", "Dooropen_snd"}, {"clip", "sounds/Dooropen_snd.mp3"}},
                                            {{"name", "Solved_snd"}, {"clip", "sounds/Solved_snd.mp3"}},
                                        })}}})}},
             {{"name", "EMP_Script"}, {"components", json::array({{{"type", "EmpStandIn"}}})}},
         })}};
    return json{{"camera", {{"height", 7.2}}}, {"pictures", pictures}, {"root", root}}.dump();
}

void PuzzleTest::launchPuzzle(const PuzzleScene& scene, eng::PlatformKind platform,
                              const std::function<void(eng::ComponentRegistry&)>& registerMore) {
    launch(gametest::Launch().on(platform).scene(scene.text()).registering([registerMore](eng::ComponentRegistry& r) {
        r.add(EmpStandIn::Type());
        if (registerMore) registerMore(r);
    }));
    // Play: room 1 and the inventory.
    Global::current_bg = 1;
    at("Bg1").setActive(true);
    at("inventory").setActive(true);
    frames(1);
}

void PuzzleTest::openView(int n) {
    click("Bg1/spot" + std::to_string(n));
    ASSERT_TRUE(Global::zoom);
    ASSERT_EQ(Global::current_zoom, n);
}

void PuzzleTest::closeView() {
    click("zoom_container/zoom_close");
    wait(0.2);
}

void PuzzleTest::openInnerOverView() {
    game::open_inner_view(*global, 1, {});
    frames(1);
}

void PuzzleTest::closeInner() {
    click("zoom_container/zoom_close");
    wait(0.2);
}

int PuzzleTest::portalAds() const {
    const auto& page = backend->pageCalls();
    return static_cast<int>(std::count_if(page.begin(), page.end(),
                                          [](const std::string& c) { return c.rfind("gd_ad_fun(", 0) == 0; }));
}

int PuzzleTest::calls(const std::string& op) const {
    int n = 0;
    for (const auto& c : standInCalls()) n += c.op == op;
    return n;
}

}  // namespace puzzletest
