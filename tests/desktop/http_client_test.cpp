// Web requests against a server the test starts on 127.0.0.1.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/sdl/http_client.h"
#include "tests/desktop/desktop_support.h"
#include "tests/desktop/http_server_support.h"

namespace {

using desktop_test::Reply;
using desktop_test::TestHttpServer;
using eng::HttpResponse;
using eng::desktop::HttpClient;
using eng::desktop::HttpClientOptions;

// Requests one address and polls until its answer has been handed over.
std::optional<HttpResponse> fetch(HttpClient& client, const std::string& url) {
    std::optional<HttpResponse> got;
    client.get(url, [&](HttpResponse r) { got = std::move(r); });
    desktop_test::waitUntil([&] { return got.has_value(); }, [&] { client.poll(); });
    return got;
}

TEST(HttpClient, ReturnsTheBodyOfATextPage) {
    TestHttpServer server({{"/ads.json", {200, R"([{"domain":"example.org"}])", "application/json"}}});
    HttpClient client;
    const auto r = fetch(client, server.url("/ads.json"));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->networkError) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, R"([{"domain":"example.org"}])");
    EXPECT_EQ(server.requested(), std::vector<std::string>{"/ads.json"});
}

TEST(HttpClient, KeepsBinaryBodiesWhole) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff", 17);
    TestHttpServer server({{"/b", {200, bytes, "application/octet-stream"}}});
    HttpClient client;
    const auto r = fetch(client, server.url("/b"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, bytes);
}

struct StatusCase {
    int status;
    bool networkError;
};

TEST(HttpClient, OnlyStatusesFrom200To299Succeed) {
    const StatusCase cases[] = {{200, false}, {204, false}, {299, false}, {300, true},
                                {404, true},  {500, true},  {503, true}};
    std::map<std::string, Reply> routes;
    for (const auto& c : cases) routes["/s" + std::to_string(c.status)] = {c.status, c.status == 204 ? "" : "page"};
    TestHttpServer server(routes);
    HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const auto r = fetch(client, server.url("/s" + std::to_string(c.status)));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->networkError, c.networkError);
        if (c.networkError) EXPECT_NE(r->error.find(std::to_string(c.status)), std::string::npos) << r->error;
        else EXPECT_EQ(r->error, "");
    }
}

TEST(HttpClient, AnUnknownPageIsANetworkError) {
    TestHttpServer server({});
    HttpClient client;
    const auto r = fetch(client, server.url("/missing.json"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->networkError);
    EXPECT_EQ(r->status, 404);
}

TEST(HttpClient, ARefusedConnectionIsANetworkError) {
    HttpClient client;
    const auto r = fetch(client, "http://127.0.0.1:" + std::to_string(desktop_test::unusedPort()) + "/x");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->networkError);
    EXPECT_EQ(r->status, 0);
    EXPECT_NE(r->error.find("connect"), std::string::npos) << r->error;
}

TEST(HttpClient, ASlowServerRunsIntoTheTimeOut) {
    TestHttpServer server({{"/slow", {200, "too late", "text/plain", 30}}});
    HttpClient client(HttpClientOptions{0.3});
    const auto r = fetch(client, server.url("/slow"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->networkError);
    EXPECT_EQ(r->body, "");
    EXPECT_NE(r->error.find("Timeout"), std::string::npos) << r->error;
}

TEST(HttpClient, AnAnswerOverTheSizeLimitIsANetworkError) {
    TestHttpServer server({{"/big", {200, std::string(5000, 'x')}}, {"/fits", {200, std::string(1000, 'y')}}});
    HttpClientOptions options;
    options.maxBodyBytes = 1000;
    HttpClient client(options);
    const auto big = fetch(client, server.url("/big"));
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->networkError);
    EXPECT_EQ(big->body, "");
    EXPECT_NE(big->error.find("1000"), std::string::npos) << big->error;
    const auto fits = fetch(client, server.url("/fits"));
    ASSERT_TRUE(fits);
    EXPECT_FALSE(fits->networkError) << fits->error;
    EXPECT_EQ(fits->body.size(), 1000u);
}

// Each request's own limit, under the client's: the ad controller's few hundred KB, not
// the 64 MB that any answer may have.
TEST(HttpClient, EachRequestCarriesItsOwnSizeLimit) {
    TestHttpServer server({{"/list.json", {200, std::string(300000, '1')}}});
    HttpClient client;
    struct Case {
        size_t limit;
        bool fits;
    };
    for (const Case c : {Case{262144, false}, Case{300000, true}, Case{size_t(1) << 30, true}}) {
        SCOPED_TRACE(c.limit);
        std::optional<HttpResponse> got;
        client.get(server.url("/list.json"), c.limit, [&](HttpResponse r) { got = std::move(r); });
        desktop_test::waitUntil([&] { return got.has_value(); }, [&] { client.poll(); });
        ASSERT_TRUE(got);
        EXPECT_EQ(got->networkError, !c.fits) << got->error;
        EXPECT_EQ(got->body.size(), c.fits ? 300000u : 0u);
        if (!c.fits) {
            EXPECT_NE(got->error.find("answer longer than 262144 bytes"), std::string::npos) << got->error;
        }
    }
}

// libcurl guesses "http://" for an address without a scheme and asks whatever host the
// first part names: "portal/list.json" would go to a machine called "portal".
TEST(HttpClient, AnAddressWithoutASchemeIsNotRequested) {
    TestHttpServer server({{"/list.json", {200, "[]"}}});
    HttpClient client;
    const std::string hostAndPath = server.url("/list.json").substr(std::string("http://").size());
    for (const std::string& url : {hostAndPath, std::string("portal/list.json"), std::string("//") + hostAndPath}) {
        SCOPED_TRACE(url);
        const auto r = fetch(client, url);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->networkError);
        EXPECT_NE(r->error.find("not an absolute http or https address"), std::string::npos) << r->error;
    }
    EXPECT_TRUE(server.requested().empty());
    const auto r = fetch(client, "HTTP://" + hostAndPath);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->networkError) << "the scheme in any case: " << r->error;
}

TEST(HttpClient, AddressesOtherThanHttpAreRefused) {
    desktop_test::ScratchDir dir;
    desktop_test::writeFile(dir.file("secret.txt"), "local file");
    HttpClient client;
    const auto r = fetch(client, "file://" + dir.file("secret.txt"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->networkError);
    EXPECT_EQ(r->body, "");
}

TEST(HttpClient, ContinuationsRunOnlyFromPollOnTheCallingThread) {
    TestHttpServer server({{"/a", {200, "a"}}});
    HttpClient client;
    bool ran = false;
    std::thread::id ranOn;
    client.get(server.url("/a"), [&](HttpResponse) {
        ran = true;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(ran);
    // The answer is in once the server has seen the request and the worker is idle again;
    // still nothing runs until poll.
    ASSERT_TRUE(desktop_test::waitUntil([&] { return server.requested().size() == 1; }, {}));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(ran);
    EXPECT_EQ(client.outstanding(), 1u);
    ASSERT_TRUE(desktop_test::waitUntil([&] { return ran; }, [&] { client.poll(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(client.outstanding(), 0u);
}

TEST(HttpClient, ARequestMadeByAContinuationIsAnsweredAtALaterPoll) {
    TestHttpServer server({{"/first", {200, "1"}}, {"/second", {200, "2"}}});
    HttpClient client;
    std::vector<std::string> bodies;
    client.get(server.url("/first"), [&](HttpResponse r) {
        bodies.push_back(r.body);
        client.get(server.url("/second"), [&](HttpResponse r2) { bodies.push_back(r2.body); });
        // Give the second answer every chance to arrive before this poll ends.
        desktop_test::waitUntil([&] { return server.requested().size() == 2; }, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    ASSERT_TRUE(desktop_test::waitUntil([&] { return !bodies.empty(); }, [&] { client.poll(); }));
    EXPECT_EQ(bodies, std::vector<std::string>{"1"});
    ASSERT_TRUE(desktop_test::waitUntil([&] { return bodies.size() == 2; }, [&] { client.poll(); }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"1", "2"}));
}

TEST(HttpClient, ASlowRequestDoesNotHoldUpTheNext) {
    TestHttpServer server({{"/slow", {200, "slow", "text/plain", 20}}, {"/fast", {200, "fast"}}});
    HttpClient client(HttpClientOptions{30});
    bool slowDone = false, fastDone = false;
    client.get(server.url("/slow"), [&](HttpResponse) { slowDone = true; });
    ASSERT_TRUE(desktop_test::waitUntil([&] { return server.requested().size() == 1; }, {}));
    client.get(server.url("/fast"), [&](HttpResponse) { fastDone = true; });
    ASSERT_TRUE(desktop_test::waitUntil([&] { return fastDone; }, [&] { client.poll(); }));
    EXPECT_FALSE(slowDone);
}

TEST(HttpClient, ClosingWithARequestUnderWayDropsItsContinuation) {
    TestHttpServer server({{"/slow", {200, "slow", "text/plain", 20}}});
    bool ran = false;
    {
        HttpClient client(HttpClientOptions{30});
        client.get(server.url("/slow"), [&](HttpResponse) { ran = true; });
        ASSERT_TRUE(desktop_test::waitUntil([&] { return server.requested().size() == 1; }, {}));
    }
    EXPECT_FALSE(ran);
}

}  // namespace
