// The game's own ads provider, for the phone flavour where no ad network can be reached:
// it behaves like a network's SDK behind eng::AdsService. Initialisation completes after
// `initialize_delay`; then each placement loads, taking `load_delay`, and fills unless
// `fill` is off (a placement that fails to fill stays empty until asked to load again).
// A loaded placement shows a full-screen ad drawn by the game on this component's object:
// its picture, a line of text, a countdown and a close button. The game's sound is paused
// while it shows, and presses never reach the game below it. An interstitial offers its
// close button when its countdown ends; a rewarded ad offers it at once and reports the
// reward only when its countdown has run to the end. Closing reports the closing, and a
// placement with `reload` loads its next ad.
//
// The component's object stays active (it keeps the provider's time); its child "screen"
// is the ad screen, shown only while an ad is: under it, by name, "picture" (sprite),
// "headline" and "countdown" (texts) and "close" (a button bound to this component's
// `close_ad`), all optional, and whatever covers the game (a full-screen collider).
// Notifications reach scene components by name, as a placement's bindings say.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/field_table.h"

// An operation of a component on an object, called by name (as a button binding).
struct AdEventBinding {
    eng::GameObject target;
    std::string component;
    std::string operation;
};

struct AdPlacementSettings {
    std::string name;
    bool rewarded = false;
    bool reload = true;        // load the next ad once this one has closed
    float length = 5;          // seconds of the countdown
    eng::Sprite picture;       // what the ad shows
    eng::TextKey headline;
    std::string reward_type = "walkthrough";
    AdEventBinding on_loaded, on_rewarded, on_closed;
};

class GameAds : public eng::Component, public eng::AdsService {
    ENG_COMPONENT(GameAds)
public:
    float initialize_delay = 0.5f;
    float load_delay = 2;
    bool fill = true;
    std::vector<AdPlacementSettings> placements;

    // eng::AdsService
    void initialize(std::function<void()> done) override;
    eng::AdPlacement* placement(std::string_view name) override;
    bool showing() const override { return showing_ >= 0; }

    void onCreate() override;
    void onUpdate() override;
    void close_ad();  // the close button

    // The countdown left of the ad on screen (0 when none).
    float secondsLeft() const;

private:
    class Placement;
    enum class State { Empty, Loading, Loaded, Showing };
    struct Slot {
        State state = State::Empty;
        double due = 0;         // loading: when it fills (or fails)
        double shownAt = 0;
        bool rewardGiven = false;
        eng::AdReward reward;
    };
    void startLoad(size_t i);
    void show(size_t i);
    void finishLoad(size_t i);
    void fire(const AdEventBinding& b, const char* what);
    void drawAd();
    eng::GameObject screen() const;

    std::vector<Slot> slots_;
    std::vector<std::shared_ptr<Placement>> handles_;  // made again on creation (a copy gets its own)
    bool initialised_ = false, initialising_ = false;
    double readyAt_ = 0;
    std::vector<std::function<void()>> waiting_;
    int showing_ = -1;
    bool audioWasPaused_ = false;
};
