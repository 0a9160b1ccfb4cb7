// The services' settings, kept in one component of the scene data (the bundled game has
// it in content/services.json): the addresses of the ad controller (the portal's mirror
// first, the maker's endpoint as the one retry) and of the more-games list, the maker's
// social page, the push service's application id (checked when the scene loads), the
// time limit of the downloads and the largest icon taken. The maker's portal home page is
// Global's `web_home`, the store address and the ad placements are EMP_Script's.
//
// A component finds the scene's settings with ServiceSettings::of(*this): on the scene's
// root or one of its children; a scene without them gets the defaults below.
#pragma once

#include <string>

#include "platform/field_table.h"

// An application id of the push service: a 36-character UUID (8-4-4-4-12 hexadecimal
// digits). Scene data that holds anything else is a problem of the scene.
struct PushAppId {
    std::string value;
};

template <> struct eng::FieldCodec<PushAppId> {
    static constexpr const char* name = "string";
    static bool read(eng::FieldReader& r, PushAppId& v);
    static std::string show(const PushAppId& v) { return v.value; }
};

// The address that page-relative download addresses resolve against where there is no
// hosting page (the desktop builds): empty, or an absolute https address with a host.
// Scene data that holds anything else is a problem of the scene.
struct DownloadBase {
    std::string value;
};

template <> struct eng::FieldCodec<DownloadBase> {
    static constexpr const char* name = "string";
    static bool read(eng::FieldReader& r, DownloadBase& v);
    static std::string show(const DownloadBase& v) { return v.value; }
};

class ServiceSettings : public eng::Component {
    ENG_COMPONENT(ServiceSettings)
public:
    std::string ad_controller_mirror = "https://portal.tarvobrennock.example/ads/Ad_Controller.json";
    std::string ad_controller_maker = "https://tarvobrennock.example/ads/Ad_Controller.json";
    std::string more_games_list = "https://portal.tarvobrennock.example/games/more_games.json";
    std::string social_page = "https://social.example/tarvobrennock";
    PushAppId push_app_id{"4f6a2c1e-8b3d-4e5f-9a7b-2c4d6e8f0a1b"};
    float request_timeout = 15;    // seconds of game time for one download
    int max_icon_bytes = 1 << 20;  // an icon answer longer than this is skipped
    int max_icon_side = 1024;      // ... and one wider or taller than this
    // Page-relative addresses above ("portal/more_games.json") outside the web build are
    // resolved against this; without it they are not fetched there (see download_address.h).
    DownloadBase download_base;

    // The scene's settings as `from` finds them; the defaults when the scene has none.
    static const ServiceSettings& of(const eng::Component& from);
};
