#include "services/MoreGamesList.h"

#include "platform/engine.h"
#include "services/ButtonExtension.h"
#include "services/JsonHelper.h"
#include "services/ServiceSettings.h"
#include "services/download_address.h"
#include "services/web_links.h"
#include "state/Global.h"

template <> struct eng::RecordFields<MoreGamesList::Game> {
    static void describe(eng::RecordBuilder<MoreGamesList::Game>& b) {
        b.member("Gameurl", &MoreGamesList::Game::Gameurl).member("IconUrl", &MoreGamesList::Game::IconUrl);
    }
};

namespace {
eng::RequestLimits listLimits(const ServiceSettings& s) {
    eng::RequestLimits l;
    l.timeoutSeconds = s.request_timeout;
    l.maxBytes = game::kMaxListAnswerBytes;
    return l;
}
eng::RequestLimits iconLimits(const ServiceSettings& s) {
    eng::RequestLimits l;
    l.timeoutSeconds = s.request_timeout;
    // An icon's own limit; without one, still no more than a list's.
    l.maxBytes = s.max_icon_bytes > 0 ? size_t(s.max_icon_bytes) : game::kMaxListAnswerBytes;
    l.maxSide = s.max_icon_side;
    return l;
}
}  // namespace

void MoreGamesList::GetGames() {
    const ServiceSettings& settings = ServiceSettings::of(*this);
    std::string why;
    const std::optional<std::string> url = game::downloadAddress(engine(), settings, settings.more_games_list, why);
    if (!url) {
        engine().log().write("more games: list not loaded: " + why);
        return;
    }
    eng::ComponentRef<MoreGamesList> self(gameObject());
    engine().httpGetText(*url, [self](eng::HttpResponse r) {
        MoreGamesList* list = self.get();
        if (!list) return;
        eng::Log& log = list->engine().log();
        if (r.networkError) {
            log.write("more games: list not loaded: " + r.error);
            return;
        }
        auto games = JsonHelper::GetArray<Game>(r.body);
        if (!games.ok) {
            log.write("more games: not a list of games: " + games.describe());
            return;
        }
        list->allGames = std::move(games.data);
        log.write("more games: " + std::to_string(list->allGames.size()) + " games");
        list->GetGamesIcones();
    }, listLimits(settings));
}

void MoreGamesList::GetGamesIcones() {
    iconsDone_ = false;
    nextIcon(0);
}

void MoreGamesList::nextIcon(int i) {
    // A list with fewer than four games ends at the first missing entry.
    if (i >= kButtons || i >= static_cast<int>(allGames.size())) {
        iconsDone_ = true;
        return;
    }
    const ServiceSettings& settings = ServiceSettings::of(*this);
    std::string why;
    const std::optional<std::string> url = game::downloadAddress(engine(), settings, allGames[size_t(i)].IconUrl, why);
    if (!url) {
        engine().log().write("more games: icon " + std::to_string(i + 1) + " skipped: " + why);
        return nextIcon(i + 1);
    }
    eng::ComponentRef<MoreGamesList> self(gameObject());
    engine().httpGetImage(*url, [self, i](eng::Sprite icon, eng::HttpResponse r) {
        MoreGamesList* list = self.get();
        if (!list) return;
        if (!icon.valid() || size_t(i) >= list->allGames.size()) {
            list->engine().log().write("more games: icon " + std::to_string(i + 1) + " skipped: " +
                                       (r.error.empty() ? "not loaded" : r.error));
            return list->nextIcon(i + 1);
        }
        if (eng::SpriteInfo* info = list->engine().assets().edit(icon)) {
            info->pivot = {0, 0};
            info->pixelsPerUnit = 10;
        }
        list->allGames[size_t(i)].Icon = icon;
        eng::GameObject button = list->gameObject().find("game" + std::to_string(i + 1));
        if (eng::Image* image = button.image()) image->sprite = icon;
        ButtonExtension::AddEventListener<int>(button, i, [self](int index) {
            if (MoreGamesList* l = self.get()) l->ItemClicked(index);
        });
        list->nextIcon(i + 1);
    }, iconLimits(settings));
}

void MoreGamesList::ItemClicked(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= static_cast<int>(allGames.size())) return;
    game::openInNewTab(engine(), allGames[size_t(itemIndex)].Gameurl);
}

void MoreGamesList::more_game() {
    if (Global* g = Global::of(*this)) game::openInNewTab(engine(), g->web_home);
}

void MoreGamesList::fb_fun() { game::openInNewTab(engine(), ServiceSettings::of(*this).social_page); }
