// A small scene around one puzzle, and stand-ins for the ad services that the puzzles reach
// by name. The scene: room Bg1 with the hot spot "spot3" that opens zoom view 3 (and
// "spot4" for view 4), the zoom container with its background, close button, skip button
// "skip", the success glow, the views and inner view 1, the inventory with its ad notice
// "inventory/ad_alert" and its caption "inventory/caption",
// the developer test overlay, the sound table and Global.
//
// The stand-in: the scene's EMP_Script is an EmpStandIn, whose ita_mid_call (the phone's
// interstitial) only records that it was called. The portal ad of a skip is the real one,
// counted by what it asks of the page (portalAds).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/loader/scene_loader.h"
#include "services/EMP_Script.h"
#include "state/Global.h"
#include "tests/game/game_support.h"

namespace puzzletest {

using nlohmann::json;

// A call that reached a stand-in: its operation and the game clock then.
struct StandInCall {
    std::string op;
    double time = 0;
};
std::vector<StandInCall>& standInCalls();

class EmpStandIn : public EMP_Script {
public:
    static const eng::ComponentType& Type();
    const eng::ComponentType& type() const override { return Type(); }
    void ita_mid_call() override;
};

struct PuzzleScene {
    json view3 = json::array();  // objects of zoom view 3 besides its close-up
    json view4 = json::array();  // objects of zoom view 4
    json room = json::array();   // further objects of room Bg1
    json inner1 = json::array(); // objects of inner view 1
    std::string text() const;
};

// Loads the scene, as file views/zoom3.json, into an engine of its own with the game's
// components and the stand-in, and returns what the loader reported (for scene checks).
eng::LoadResult loadPuzzleScene(const PuzzleScene& scene);

class PuzzleTest : public gametest::GameTest {
protected:
    void SetUp() override { standInCalls().clear(); }

    // Loads the scene, runs its start-up, and puts the player in room 1 with the inventory
    // shown, as Play does. `registerMore` adds the puzzle types under test.
    void launchPuzzle(const PuzzleScene& scene, eng::PlatformKind platform,
                      const std::function<void(eng::ComponentRegistry&)>& registerMore);

    void openView(int n = 3);      // the player clicks the view's hot spot
    void closeView();              // the zoom close button, then the button's 0.2 s
    void openInnerOverView();      // inner view 1 over the open zoom view
    void closeInner();             // back to the zoom view

    int calls(const std::string& op) const;  // stand-in calls of `op`
    int portalAds() const;                   // portal ads asked of the page ("gd_ad_fun")
    std::string path3(const std::string& rel) const { return "zoom_container/zoom3/" + rel; }
    double now() const { return engine->time(); }
};

// A sprite piece with a collider: {"name": name, "position": [x, y], "sprite": picture}.
json piece(const std::string& name, float x, float y, const std::string& picture = "pictures/tile_1.svg",
           int order = 32);

}  // namespace puzzletest
