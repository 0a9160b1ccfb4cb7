#include "services/ServiceSettings.h"

#include <cctype>

#include "platform/push.h"

bool eng::FieldCodec<PushAppId>::read(eng::FieldReader& r, PushAppId& v) {
    std::string s;
    if (!r.readString(s)) return false;
    if (!eng::PushService::isApplicationId(s))
        return r.reject("expected an application id of 36 characters (8-4-4-4-12 hexadecimal digits), got \"" + s + "\"");
    v.value = std::move(s);
    return true;
}

bool eng::FieldCodec<DownloadBase>::read(eng::FieldReader& r, DownloadBase& v) {
    std::string s;
    if (!r.readString(s)) return false;
    std::string scheme = s.substr(0, 8);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool https = scheme == "https://" && s.size() > 8 && s.find_first_of("/?#", 8) != 8;
    bool clean = true;  // no blanks or control characters
    for (char c : s) clean = clean && static_cast<unsigned char>(c) > ' ' && c != 0x7f;
    if (!s.empty() && !(https && clean))
        return r.reject("expected an absolute https address (https://host/...) or nothing, got \"" + s + "\"");
    v.value = std::move(s);
    return true;
}

const eng::ComponentType& ServiceSettings::Type() {
    static const eng::ComponentType t = eng::describe<ServiceSettings>("ServiceSettings")
        .about("The services' settings (addresses, the push id, download limits); a scene without this component gets the bundled game's maker's defaults below.")
        .field("ad_controller_mirror", &ServiceSettings::ad_controller_mirror, "the ad controller's address on the portal, tried first (web build)")
        .field("ad_controller_maker", &ServiceSettings::ad_controller_maker, "the ad controller's address at the maker, the one retry")
        .field("more_games_list", &ServiceSettings::more_games_list, "the address of the end screen's list of other games")
        .field("social_page", &ServiceSettings::social_page, "the maker's social page (the end screen's button)")
        .field("push_app_id", &ServiceSettings::push_app_id, "the push service's application id: a UUID of 8-4-4-4-12 hexadecimal digits")
        .field("request_timeout", &ServiceSettings::request_timeout, "seconds of game time one download may take")
        .field("max_icon_bytes", &ServiceSettings::max_icon_bytes, "a game icon longer than this is skipped")
        .field("max_icon_side", &ServiceSettings::max_icon_side, "a game icon wider or taller than this is skipped")
        .field("download_base", &ServiceSettings::download_base, "outside the web build, where page-relative addresses resolve: \"\" (not fetched) or an https address");
    return t;
}

const ServiceSettings& ServiceSettings::of(const eng::Component& from) {
    const eng::GameObject root = from.gameObject().root();
    if (const auto* s = root.get<ServiceSettings>()) return *s;
    for (int i = 0; i < root.childCount(); ++i)
        if (const auto* s = root.child(i).get<ServiceSettings>()) return *s;
    static const ServiceSettings defaults;
    return defaults;
}
