#include "services/GameAds.h"

#include <cmath>

#include "platform/engine.h"
#include "state/scene_util.h"

template <> struct eng::RecordFields<AdEventBinding> {
    static void describe(eng::RecordBuilder<AdEventBinding>& b) {
        b.member("target", &AdEventBinding::target)
            .member("component", &AdEventBinding::component)
            .member("operation", &AdEventBinding::operation);
    }
};

template <> struct eng::RecordFields<AdPlacementSettings> {
    static void describe(eng::RecordBuilder<AdPlacementSettings>& b) {
        b.member("name", &AdPlacementSettings::name)
            .member("rewarded", &AdPlacementSettings::rewarded)
            .member("reload", &AdPlacementSettings::reload)
            .member("length", &AdPlacementSettings::length)
            .member("picture", &AdPlacementSettings::picture)
            .member("headline", &AdPlacementSettings::headline)
            .member("reward_type", &AdPlacementSettings::reward_type)
            .member("on_loaded", &AdPlacementSettings::on_loaded)
            .member("on_rewarded", &AdPlacementSettings::on_rewarded)
            .member("on_closed", &AdPlacementSettings::on_closed);
    }
};

// A placement as the game holds it: a name into this provider, answering through it.
class GameAds::Placement : public eng::AdPlacement {
public:
    Placement(GameAds& ads, size_t index) : ads_(ads), index_(index) {}
    const std::string& name() const override { return ads_.placements[index_].name; }
    bool rewarded() const override { return ads_.placements[index_].rewarded; }
    bool isLoaded() const override { return ads_.slots_[index_].state == State::Loaded; }
    void show() override { ads_.show(index_); }
    void load() override { ads_.startLoad(index_); }
    eng::AdReward lastReward() const override { return ads_.slots_[index_].reward; }

private:
    GameAds& ads_;
    size_t index_;
};

const eng::ComponentType& GameAds::Type() {
    static const eng::ComponentType t = eng::describe<GameAds>("GameAds")
        .provides<eng::AdsService>("AdsService")
        .about("The game's own ads provider of the phone flavour: full-screen ads drawn on its object's child \"screen\" (\"picture\", \"headline\", \"countdown\", \"close\").")
        .field("initialize_delay", &GameAds::initialize_delay, "seconds until the provider is initialised")
        .field("load_delay", &GameAds::load_delay, "seconds a placement takes to load")
        .field("fill", &GameAds::fill, "placements fill; false: every load fails (no ad)")
        .field("placements", &GameAds::placements, "the placements: name, rewarded (false), reload after closing (true), length of the countdown (5 s), picture, headline, reward_type, and bindings on_loaded, on_rewarded, on_closed (each {target, component, operation})")
        .op("close_ad", &GameAds::close_ad, "closes the ad on screen (its close button)");
    return t;
}

void GameAds::onCreate() {
    slots_.assign(placements.size(), {});
    handles_.clear();
    for (size_t i = 0; i < placements.size(); ++i) handles_.push_back(std::make_shared<Placement>(*this, i));
    // The ad screen shows only while an ad does.
    game::hide(screen());
}

eng::GameObject GameAds::screen() const { return gameObject().find("screen"); }

void GameAds::initialize(std::function<void()> done) {
    if (done) waiting_.push_back(std::move(done));
    if (initialised_ || initialising_) return;
    initialising_ = true;
    readyAt_ = engine().time() + initialize_delay;
}

eng::AdPlacement* GameAds::placement(std::string_view name) {
    for (size_t i = 0; i < placements.size() && i < handles_.size(); ++i)
        if (placements[i].name == name) return handles_[i].get();
    return nullptr;
}

void GameAds::onUpdate() {
    const double now = engine().time();
    if (initialising_ && now >= readyAt_) {
        initialising_ = false;
        initialised_ = true;
        engine().log().write("ads initialised");
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& done : waiting) done();
        for (size_t i = 0; i < slots_.size(); ++i) startLoad(i);
    }
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state == State::Loading && now >= slots_[i].due) finishLoad(i);
    if (showing_ < 0) return;
    const AdPlacementSettings& p = placements[size_t(showing_)];
    Slot& s = slots_[size_t(showing_)];
    if (p.rewarded && !s.rewardGiven && secondsLeft() <= 0) {
        s.rewardGiven = true;
        s.reward = {p.reward_type, 1};
        engine().log().write("ad reward: " + p.name);
        fire(p.on_rewarded, "reward");
    }
    drawAd();
}

float GameAds::secondsLeft() const {
    if (showing_ < 0) return 0;
    const double left = slots_[size_t(showing_)].shownAt + placements[size_t(showing_)].length - engine().time();
    return left > 0 ? float(left) : 0.0f;
}

void GameAds::startLoad(size_t i) {
    if (i >= slots_.size() || !initialised_) return;
    Slot& s = slots_[i];
    if (s.state != State::Empty) return;
    s.state = State::Loading;
    s.due = engine().time() + load_delay;
}

void GameAds::finishLoad(size_t i) {
    Slot& s = slots_[i];
    const AdPlacementSettings& p = placements[i];
    if (!fill) {
        s.state = State::Empty;
        engine().log().write("ad failed to load: " + p.name + " (no fill)");
        return;
    }
    s.state = State::Loaded;
    engine().log().write("ad loaded: " + p.name);
    fire(p.on_loaded, "loaded");
}

void GameAds::show(size_t i) {
    if (i >= slots_.size() || slots_[i].state != State::Loaded || showing_ >= 0) return;
    Slot& s = slots_[i];
    s.state = State::Showing;
    s.shownAt = engine().time();
    s.rewardGiven = false;
    showing_ = int(i);
    audioWasPaused_ = engine().audioPaused();
    engine().setAudioPaused(true);
    engine().log().write("ad shown: " + placements[i].name);
    eng::GameObject ad = screen();
    if (eng::SpriteRenderer* pic = ad.find("picture").sprite(); pic && placements[i].picture.valid())
        pic->sprite = placements[i].picture;
    engine().showText(ad.find("headline"), placements[i].headline.key);
    game::show(ad);
    drawAd();
}

void GameAds::drawAd() {
    if (showing_ < 0) return;
    const AdPlacementSettings& p = placements[size_t(showing_)];
    const float left = secondsLeft();
    const int whole = int(std::ceil(left));
    eng::GameObject ad = screen();
    const eng::TextArgs seconds = {{"seconds", std::to_string(whole)}};
    if (p.rewarded)
        engine().showText(ad.find("countdown"), left > 0 ? "ui.ads.reward_in" : "ui.ads.reward_earned", seconds);
    else
        engine().showText(ad.find("countdown"), left > 0 ? "ui.ads.close_in" : "", seconds);
    ad.find("close").setActive(p.rewarded || left <= 0);
}

void GameAds::close_ad() {
    if (showing_ < 0) return;
    const size_t i = size_t(showing_);
    const AdPlacementSettings& p = placements[i];
    if (!p.rewarded && secondsLeft() > 0) return;  // an interstitial closes after its countdown
    showing_ = -1;
    slots_[i].state = State::Empty;
    game::hide(screen());
    engine().setAudioPaused(audioWasPaused_);
    engine().log().write("ad closed: " + p.name);
    fire(p.on_closed, "closed");
    if (p.reload) startLoad(i);
}

void GameAds::fire(const AdEventBinding& b, const char* what) {
    if (b.operation.empty()) return;
    eng::GameObject t = b.target ? b.target : gameObject();
    if (const auto* list = t.components())
        for (const auto& c : *list)
            if (c->type().name == b.component) {
                if (const eng::OpDesc* op = c->type().op(b.operation)) {
                    op->call(*c);
                    return;
                }
                break;
            }
    engine().log().write(std::string("GameAds: ") + what + " notification: no operation " + b.component + "." +
                         b.operation + " on " + (t ? t.path() : "none"));
}
