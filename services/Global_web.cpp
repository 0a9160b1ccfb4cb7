// What the hosting page of the web build tells the game, the site check that downloads
// the ad controller, and the choice of the portal ad at each ad point.
#include "platform/engine.h"
#include "services/JsonHelper.h"
#include "services/ServiceSettings.h"
#include "services/download_address.h"
#include "services/portal_records.h"
#include "state/Global.h"

namespace {
bool onWeb(const eng::Engine& e) { return e.platform() == eng::PlatformKind::Web; }
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

void Global::expose_to_page() {
    // The page may call in at any time after the scene has started; the handler goes with
    // this component (a destroyed Global leaves a dead handle, which reads as none).
    eng::ComponentRef<Global> self(gameObject());
    engine().exposeToPage("vesta_call", [self](const std::string& domain) {
        if (Global* g = self.get()) g->vesta_call(domain);
    });
}

void Global::vesta_call(const std::string& domain) {
    engine().log().write("domain_name" + domain);
    website_name = domain;
}

void Global::check_website(int val) {
    const ServiceSettings& settings = ServiceSettings::of(*this);
    const std::string& address = val == 0 ? settings.ad_controller_mirror : settings.ad_controller_maker;
    eng::RequestLimits limits;
    limits.timeoutSeconds = settings.request_timeout;
    limits.maxBytes = game::kMaxListAnswerBytes;
    std::string why;
    const std::optional<std::string> url = game::downloadAddress(engine(), settings, address, why);
    if (!url) {  // as if not loaded, without a request
        engine().log().write("not_load_json");
        engine().log().write("check_website(" + std::to_string(val) + "): " + why);
        if (val == 0) check_website(1);
        return;
    }
    eng::ComponentRef<Global> self(gameObject());
    engine().httpGetText(*url, [self, val](eng::HttpResponse r) {
        Global* g = self.get();
        if (!g) return;
        eng::Log& log = g->engine().log();
        auto notLoaded = [&](const std::string& why) {
            log.write("not_load_json");
            log.write("check_website(" + std::to_string(val) + "): " + why);
            if (val == 0) g->check_website(1);  // the one retry, against the maker's copy
        };
        if (r.networkError) return notLoaded(r.error.empty() ? "network error" : r.error);
        // An answer that is not the array of records (an error page, an object, a record
        // without its fields) or an empty array is no ad controller: as if not loaded.
        auto names = JsonHelper::GetArray<WebNames>(r.body);
        if (!names.ok) return notLoaded("not an ad controller: " + names.describe());
        if (names.data.empty()) return notLoaded("the ad controller lists no networks");
        if (ad_json) return;  // the first successful download stays for the run
        ad_json = true;
        g->web_names = std::move(names.data);
        log.write("json_loaded");
    }, limits);
}

void Global::play_web_ad() {
    eng::Engine& e = engine();
    if (!onWeb(e)) return;
    eng::Log& log = e.log();
    if (!ad_json || web_names.empty()) {
        log.write("web ad: no ad controller yet, gd in 10 s");
        invoke("gd_ads_calling", 10);
        return;
    }
    const WebNames& w = web_names[0];
    const std::string& d = website_name;
    if (contains(w.gd_websites, d)) {
        log.write("web ad: gd website " + d);
        invoke("gd_ads_calling", 10);
    } else if (contains(w.cpm_websites, d)) {
        log.write("web ad: cpm website " + d);
        cpm_ad_fun();
    } else if (contains(w.a4g_websites, d)) {
        log.write("web ad: a4g website " + d);
        a4g_ad_fun();
    } else if (contains(w.adinplay_websites, d)) {
        log.write("web ad: adinplay website " + d);
        adinplay_ad_fun();
    } else if (contains(w.others_ad, "gd_websites")) {
        // One schedule for the run: every later ad point would otherwise add another and
        // the ads would multiply the longer the game runs.
        if (gd_ads_repeating_) {
            log.write("web ad: other website " + d + ", gd ads already every 300 s");
            return;
        }
        log.write("web ad: other website " + d + ", gd in 20 s and then every 300 s");
        gd_ads_repeating_ = true;
        invokeRepeating("gd_ads_calling", 20, 300);
    } else if (contains(w.others_ad, "cpm_websites")) {
        log.write("web ad: other website " + d + ", cpm");
        cpm_ad_fun();
    } else if (contains(w.others_ad, "a4g_websites")) {
        log.write("web ad: other website " + d + ", a4g");
        a4g_ad_fun();
    } else if (contains(w.others_ad, "adinplay_websites")) {
        log.write("web ad: other website " + d + ", adinplay");
        adinplay_ad_fun();
    } else {
        log.write("web ad: other website " + d + ", a4g by default");
        a4g_ad_fun();
    }
}

void Global::gd_ads_calling() {
    engine().log().write("gd_ads_calling");
    gd_ad_fun();
}

void Global::skip_adfun() {
    if (onWeb(engine())) gd_ads_calling();
}

void Global::web_page_call(const char* function) {
    if (onWeb(engine())) engine().callPage(function);
}

void Global::gd_ad_fun() { web_page_call("gd_ad_fun"); }
void Global::a4g_ad_fun() { web_page_call("a4g_ad_fun"); }
void Global::adinplay_ad_fun() { web_page_call("adinplay_ad_fun"); }
void Global::cpm_ad_fun() { web_page_call("cpm_ad_fun"); }
