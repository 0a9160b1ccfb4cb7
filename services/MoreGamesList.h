// The more-games list of the end screen, as a base of the end-screen component
// (GameComplete): it downloads the list of the maker's other games (the address is a
// setting, ServiceSettings.more_games_list), then the icons of the first four, one at a
// time and in order, and puts each on the image of the child "game" + (i + 1) with a click
// listener that opens that game's page in a new tab. `more_game` opens the maker's portal
// home page (Global.web_home), `fb_fun` the maker's social page.
//
// The base has no component type of its own: a derived component registers the list's
// fields and operations in its own table with MoreGamesList::describeList, e.g.
//     static const eng::ComponentType t = MoreGamesList::describeList(
//         eng::describe<GameComplete>("GameComplete").field(...));
// and starts the list with GetGames() (GameComplete does at its first update).
//
// What the downloads can bring is checked: an answer that is not an array of games is
// logged and ignored; a game's page opens only when it is an http or https address, and
// is handed to the page as a string value; an icon that is not a picture, or is larger
// than the settings allow, is skipped (its button keeps its scene picture and gets no
// listener); each download has the settings' time limit, the list the size limit of a
// list (kMaxListAnswerBytes) and each icon the settings' max_icon_bytes. Page-relative
// addresses follow download_address.h (outside the web build: download_base or nothing).
#pragma once

#include <string>
#include <vector>

#include "platform/field_table.h"

class MoreGamesList : public eng::Component {
public:
    struct Game {
        std::string Gameurl;
        eng::Sprite Icon;  // filled after the download; absent from the JSON
        std::string IconUrl;
    };
    static constexpr int kButtons = 4;

    std::vector<Game> allGames;

    void GetGames();
    void GetGamesIcones();
    void ItemClicked(int itemIndex);
    void more_game();
    void fb_fun();

    // The list's operations in a derived component's table (operations that take no
    // argument; ItemClicked is bound by listener with its index).
    template <class T>
    static eng::TypeBuilder<T> describeList(eng::TypeBuilder<T> b) {
        b.template castsTo<MoreGamesList>();
        return b.op("GetGames", &MoreGamesList::GetGames, "downloads the list of other games (ServiceSettings.more_games_list)")
            .op("GetGamesIcones", &MoreGamesList::GetGamesIcones, "downloads the first four games' icons onto \"game1\" to \"game4\"")
            .op("more_game", &MoreGamesList::more_game, "opens the maker's home page (Global.web_home)")
            .op("fb_fun", &MoreGamesList::fb_fun, "opens the maker's social page");
    }

    bool iconsDone() const { return iconsDone_; }  // the icon routine has ended

private:
    void nextIcon(int i);
    bool iconsDone_ = false;
};
