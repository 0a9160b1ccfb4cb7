// The web build's portal ads: the site check against the mirror and the maker's endpoint
// (served here), what answers count as an ad controller, the choice of the network per
// hosting domain, and the fallback to the "gd" ad before the controller is there.
#include "services/JsonHelper.h"
#include "services/ServiceSettings.h"
#include "services/download_address.h"
#include "services/json_records.h"
#include "services/portal_records.h"
#include "tests/desktop/http_server_support.h"
#include "tests/services/services_support.h"

namespace servicestest {
namespace {

using desktop_test::Reply;
using desktop_test::TestHttpServer;
using eng::PlatformKind;

std::string controller(const std::string& gd, const std::string& cpm, const std::string& a4g,
                       const std::string& adinplay, const std::string& others) {
    return R"([{"gd_websites":")" + gd + R"(","a4g_websites":")" + a4g + R"(","adinplay_websites":")" + adinplay +
           R"(","cpm_websites":")" + cpm + R"(","others_ad":")" + others + R"("}])";
}

class PortalAds : public ServicesTest {
protected:
    void start(TestHttpServer& mirror, const std::string& mirrorPath = "/mirror/Ad_Controller.json",
               const std::string& makerPath = "/maker/Ad_Controller.json") {
        launch(serving(PlatformKind::Web, [&](ServiceSettings& s) {
            s.ad_controller_mirror = mirror.url(mirrorPath);
            s.ad_controller_maker = mirror.url(makerPath);
            s.request_timeout = 2;
        }));
        // Settled: loaded, or both copies failed (a request that timed out may still be open).
        ASSERT_TRUE(runUntil([this] { return logCount("json_loaded") > 0 || logCount("not_load_json") >= 2; }));
    }
    // Title page to room 1 with Play, as a player would.
    void play() { newGame(); }
    size_t calls(const char* fn) const { return pageCallsOf(fn).size(); }
};

TEST_F(PortalAds, TheMirrorAnswersAndTheMakersEndpointIsNotAsked) {
    TestHttpServer server({{"/mirror/Ad_Controller.json", {200, controller("gd.example", "", "", "", "")}}});
    start(server);
    EXPECT_EQ(logCount("json_loaded"), 1);
    EXPECT_TRUE(Global::adControllerLoaded());
    ASSERT_EQ(global->webNames().size(), 1u);
    EXPECT_EQ(global->webNames()[0].gd_websites, "gd.example");
    EXPECT_EQ(server.requested(), std::vector<std::string>{"/mirror/Ad_Controller.json"});
}

TEST_F(PortalAds, AFailedMirrorIsRetriedOnceAtTheMakersEndpoint) {
    TestHttpServer server({{"/maker/Ad_Controller.json", {200, controller("", "cpm.example", "", "", "")}}});
    start(server);
    EXPECT_EQ(server.requested(), (std::vector<std::string>{"/mirror/Ad_Controller.json", "/maker/Ad_Controller.json"}));
    EXPECT_EQ(logCount("not_load_json"), 1);
    EXPECT_EQ(logCount("json_loaded"), 1);
    EXPECT_TRUE(Global::adControllerLoaded());
}

TEST_F(PortalAds, BothFailingLeaveTheGdAdTenSecondsAfterEveryAdPoint) {
    TestHttpServer server({});
    start(server);
    EXPECT_EQ(logCount("not_load_json"), 2);
    EXPECT_EQ(server.requested().size(), 2u) << "one retry, no more";
    EXPECT_FALSE(Global::adControllerLoaded());
    play();
    wait(9.5);
    EXPECT_EQ(calls("gd_ad_fun"), 0u);
    wait(0.6);
    EXPECT_EQ(calls("gd_ad_fun"), 1u);
}

TEST_F(PortalAds, AnswersThatAreNoAdControllerCountAsNotLoaded) {
    const std::string good = controller("gd.example", "", "", "", "");
    struct Case {
        const char* what;
        Reply reply;
    };
    for (const Case& c : {Case{"an error page", {200, "<html><body>Service unavailable</body></html>", "text/html"}},
                          Case{"an object", {200, R"({"gd_websites":"gd.example"})"}},
                          Case{"an empty array", {200, "[]"}},
                          Case{"a record without a field", {200, R"([{"gd_websites":"gd.example","others_ad":""}])"}},
                          Case{"a field of the wrong kind", {200, R"([{"gd_websites":1,"a4g_websites":"","adinplay_websites":"","cpm_websites":"","others_ad":""}])"}},
                          Case{"an element that is no record", {200, R"(["gd.example"])"}},
                          Case{"text that closes the wrapper", {200, R"([]}, {"data": [)"}},
                          Case{"a status outside 200..299", {404, good}}}) {
        SCOPED_TRACE(c.what);
        TestHttpServer server({{"/mirror/Ad_Controller.json", c.reply}, {"/maker/Ad_Controller.json", c.reply}});
        start(server);
        EXPECT_FALSE(Global::adControllerLoaded());
        EXPECT_TRUE(global->webNames().empty());
        EXPECT_EQ(logCount("not_load_json"), 2);
        EXPECT_EQ(server.requested().size(), 2u) << "the mirror's bad answer is retried at the maker's endpoint";
        // The ad points still work: the fallback ad.
        play();
        wait(10.1);
        EXPECT_EQ(calls("gd_ad_fun"), 1u);
    }
}

size_t longestLogLine(eng::Engine& e) {
    size_t longest = 0;
    for (const auto& l : e.log().lines()) longest = std::max(longest, l.size());
    return longest;
}

// An array of numbers: each element is a problem of its own.
std::string numbers(size_t n) {
    std::string s = "[";
    for (size_t i = 0; i < n; ++i) s += i ? ",1" : "1";
    return s + "]";
}

TEST_F(PortalAds, AnAnswerLongerThanAControllerFitsIsNotReceivedAndCountsAsNotLoaded) {
    const std::string huge = numbers(game::kMaxListAnswerBytes / 2 + 1);  // a byte over
    TestHttpServer server({{"/mirror/Ad_Controller.json", {200, huge}},
                           {"/maker/Ad_Controller.json", {200, controller("gd.example", "", "", "", "")}}});
    start(server);
    EXPECT_EQ(logCount("answer longer than " + std::to_string(game::kMaxListAnswerBytes) + " bytes"), 1);
    EXPECT_EQ(logCount("json_loaded"), 1) << "the maker's copy, as after a network error";
    EXPECT_LT(longestLogLine(*engine), 300u);
}

TEST_F(PortalAds, AnAnswerOfManyBadElementsNamesTheFirstFewAndCountsTheRest) {
    const size_t n = game::kMaxJsonListEntries;
    TestHttpServer server({{"/mirror/Ad_Controller.json", {200, numbers(n)}}, {"/maker/Ad_Controller.json", {200, numbers(3)}}});
    start(server);
    EXPECT_EQ(logCount("not_load_json"), 2);
    EXPECT_EQ(logCount(".data[0]: expected an object, got a number"), 2);
    EXPECT_EQ(logCount(".data[" + std::to_string(game::kMaxJsonProblems - 1) + "]: expected an object"), 1);
    EXPECT_EQ(logCount(".data[" + std::to_string(game::kMaxJsonProblems) + "]"), 0);
    EXPECT_EQ(logCount("; ... and " + std::to_string(n - game::kMaxJsonProblems) + " more"), 1);
    EXPECT_EQ(logCount("... and"), 1) << "three problems are all named";
    EXPECT_LT(longestLogLine(*engine), 1000u);
}

// An array longer than any downloaded list is one problem; its entries are not read.
TEST_F(PortalAds, AnArrayOfMoreEntriesThanAListMayHaveIsOneProblem) {
    const size_t n = game::kMaxJsonListEntries + 1;
    TestHttpServer server({{"/mirror/Ad_Controller.json", {200, numbers(n)}}, {"/maker/Ad_Controller.json", {200, numbers(n)}}});
    start(server);
    EXPECT_EQ(logCount("not_load_json"), 2);
    EXPECT_EQ(logCount(".data: an array of " + std::to_string(n) + " entries, more than the " +
                       std::to_string(game::kMaxJsonListEntries) + " a downloaded list may have"), 2);
    EXPECT_EQ(logCount(".data[0]"), 0);
}

// Outside the web build there is no page for "portal/Ad_Controller.json" to be relative
// to: the settings' download_base is, or the address is not fetched.
TEST_F(PortalAds, APageRelativeControllerOffTheWebBuildGoesToTheDownloadBaseOrNowhere) {
    TestHttpServer server({{"/site/portal/Ad_Controller.json", {200, controller("gd.example", "", "", "", "")}},
                           {"/maker/Ad_Controller.json", {200, controller("", "cpm.example", "", "", "")}}});
    struct Case {
        const char* what;
        std::string base;
        std::vector<std::string> asked;
        const char* controllerOf;  // whose answer the game took
    };
    for (const Case& c : {Case{"no base", "", {"/maker/Ad_Controller.json"}, "cpm.example"},
                          Case{"a base", server.url("/site/index.html"), {"/site/portal/Ad_Controller.json"}, ""}}) {
        SCOPED_TRACE(c.what);
        const size_t before = server.requested().size();
        launch(serving(PlatformKind::Web, [&](ServiceSettings& s) {
            s.ad_controller_mirror = "portal/Ad_Controller.json";
            s.ad_controller_maker = server.url("/maker/Ad_Controller.json");
            s.download_base.value = c.base;
        }));
        ASSERT_TRUE(runUntil([this] { return logCount("json_loaded") > 0 || logCount("not_load_json") >= 2; }));
        const std::vector<std::string> all = server.requested();
        EXPECT_EQ(std::vector<std::string>(all.begin() + long(before), all.end()), c.asked);
        for (const auto& url : ServicesTest::server().asked) EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
        ASSERT_EQ(global->webNames().size(), 1u);
        EXPECT_EQ(global->webNames()[0].cpm_websites, c.controllerOf);
        if (c.base.empty()) EXPECT_EQ(logCount("check_website(0): page-relative address portal/Ad_Controller.json not fetched"), 1);
    }
}

TEST_F(PortalAds, ADownloadWithoutAnAnswerTimesOut) {
    TestHttpServer server({{"/mirror/Ad_Controller.json", {200, controller("gd.example", "", "", "", ""), "application/json", 30}},
                           {"/maker/Ad_Controller.json", {200, controller("", "", "", "", "cpm_websites")}}});
    start(server);
    EXPECT_EQ(logCount("timed out after 2 s"), 1);
    EXPECT_EQ(logCount("json_loaded"), 1) << "the maker's copy, after the mirror's time-out";
    ASSERT_EQ(global->webNames().size(), 1u);
    EXPECT_EQ(global->webNames()[0].others_ad, "cpm_websites");
}

// The choice per domain: which page function runs, and when.
TEST_F(PortalAds, TheListsAreTriedInTheOrderGdCpmA4gAdinplayThenOthersAd) {
    struct Case {
        const char* domain;
        std::string json;
        const char* fn;  // the page function called
        double after;    // seconds after Play
    };
    const std::string lists = controller("gd.example,both.example", "cpm.example,both.example", "a4g.example",
                                         "adinplay.example", "");
    for (const Case& c : {Case{"gd.example", lists, "gd_ad_fun", 10},
                          Case{"both.example", lists, "gd_ad_fun", 10},
                          Case{"cpm.example", lists, "cpm_ad_fun", 0},
                          Case{"a4g.example", lists, "a4g_ad_fun", 0},
                          Case{"adinplay.example", lists, "adinplay_ad_fun", 0},
                          Case{"elsewhere.example", controller("g", "c", "a", "d", "cpm_websites"), "cpm_ad_fun", 0},
                          Case{"elsewhere.example", controller("g", "c", "a", "d", "adinplay_websites"), "adinplay_ad_fun", 0},
                          Case{"elsewhere.example", controller("g", "c", "a", "d", ""), "a4g_ad_fun", 0},
                          Case{"elsewhere.example", controller("g", "c", "a", "d", "gd_websites"), "gd_ad_fun", 20},
                          Case{"", lists, "gd_ad_fun", 10}}) {
        SCOPED_TRACE(std::string(c.domain) + " -> " + c.fn);
        TestHttpServer server({{"/mirror/Ad_Controller.json", {200, c.json}}});
        start(server);
        ASSERT_TRUE(engine->callFromPage("vesta_call", c.domain));
        play();
        if (c.after > 0) {
            wait(c.after - 0.5);
            EXPECT_TRUE(backend->pageCalls().empty() || calls(c.fn) == 0) << "not before its time";
            wait(0.6);
        }
        EXPECT_EQ(calls(c.fn), 1u);
        size_t all = 0;
        for (const char* fn : {"gd_ad_fun", "cpm_ad_fun", "a4g_ad_fun", "adinplay_ad_fun"}) all += calls(fn);
        EXPECT_EQ(all, 1u) << "one ad for one ad point";
    }
}

TEST_F(PortalAds, OtherDomainsOfGdGetOneRepeatingScheduleHoweverManyAdPoints) {
    TestHttpServer server({{"/mirror/Ad_Controller.json", {200, controller("g", "c", "a", "d", "gd_websites")}}});
    start(server);
    engine->callFromPage("vesta_call", "elsewhere.example");
    play();
    for (int i = 0; i < 5; ++i) global->play_web_ad();  // Resume, the walkthrough button, the end screen...
    wait(20.1);
    EXPECT_EQ(calls("gd_ad_fun"), 1u);
    wait(300);
    EXPECT_EQ(calls("gd_ad_fun"), 2u) << "every 300 s for the rest of the run, once";
    EXPECT_EQ(logCount("gd ads already every 300 s"), 5);
}

TEST_F(PortalAds, TheDomainMayArriveAfterTheControllerAndEachAdPointUsesItsMoment) {
    TestHttpServer server({{"/mirror/Ad_Controller.json", {200, controller("gd.example", "cpm.example", "", "", "")}}});
    start(server);
    engine->callFromPage("vesta_call", "cpm.example");
    global->play_web_ad();
    EXPECT_EQ(calls("cpm_ad_fun"), 1u);
    engine->callFromPage("vesta_call", "gd.example");
    global->play_web_ad();
    wait(10.1);
    EXPECT_EQ(calls("gd_ad_fun"), 1u);
}

TEST_F(PortalAds, PlayIsAnAdPointAndTheWebLogoIsNot) {
    TestHttpServer server({{"/mirror/Ad_Controller.json", {200, controller("", "127.0.0.1", "", "", "")}}});
    start(server);
    engine->callFromPage("vesta_call", "127.0.0.1");
    play();
    EXPECT_EQ(calls("cpm_ad_fun"), 1u);
    click("inventory/Web_logo");  // not an ad point
    wait(0.3);
    EXPECT_EQ(calls("cpm_ad_fun"), 1u);
}

TEST_F(PortalAds, TheSkipAdIsTheGdAdOnTheWebBuildOnly) {
    for (PlatformKind p : {PlatformKind::Web, PlatformKind::Android, PlatformKind::Desktop}) {
        launch(gametest::Launch().on(p));
        global->skip_adfun();
        EXPECT_EQ(pageCallsOf("gd_ad_fun").size(), p == PlatformKind::Web ? 1u : 0u);
        EXPECT_EQ(logCount("gd_ads_calling"), p == PlatformKind::Web ? 1 : 0);
    }
}

TEST_F(PortalAds, NothingOfItOutsideTheWebBuild) {
    for (PlatformKind p : {PlatformKind::Android, PlatformKind::Desktop}) {
        launch(gametest::Launch().on(p));
        EXPECT_TRUE(backend->requestedUrls().empty()) << "no site check";
        newGame();
        global->play_web_ad();
        wait(25);
        EXPECT_TRUE(backend->pageCalls().empty());
    }
}

TEST(JsonHelper, GetArrayReadsTheRecordsOfATopLevelArray) {
    auto none = JsonHelper::GetArray<Global::WebNames>("[]");
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.data.empty());
    auto two = JsonHelper::GetArray<Global::WebNames>(
        controller("a", "b", "c", "d", "e").substr(0, controller("a", "b", "c", "d", "e").size() - 1) + "," +
        controller("f", "g", "h", "i", "j").substr(1));
    ASSERT_TRUE(two.ok) << two.describe();
    ASSERT_EQ(two.data.size(), 2u);
    EXPECT_EQ(two.data[0].cpm_websites, "b");
    EXPECT_EQ(two.data[1].others_ad, "j");
    auto deep = JsonHelper::GetArray<Global::WebNames>(std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_FALSE(deep.ok) << "nesting is limited";
    auto missing = JsonHelper::GetArray<Global::WebNames>(R"([{"gd_websites":"a"}])");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.describe().find("a4g_websites: missing"), std::string::npos) << missing.describe();
}

}  // namespace
}  // namespace servicestest
