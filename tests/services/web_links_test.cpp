// The one way the game opens an address: what counts as a web address (the scheme, and a
// host that a browser reads as the one written), and the opening that hands on only those.
#include "platform/headless/headless_backend.h"
#include "services/web_links.h"
#include "tests/services/services_support.h"

namespace servicestest {
namespace {

using eng::PlatformKind;

TEST(WebAddress, IsHttpOrHttpsWithAWellFormedHost) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"https://tarvobrennock.example/", true},
        {"http://games.example", true},
        {"HTTPS://GAMES.EXAMPLE/UPPER?q=1#top", true},
        {"https://games.example:8080/x", true},
        {"https://127.0.0.1:5000/list.json", true},
        {"https://[::1]:8443/", true},
        {"https://my-games.example./a", true},                     // the root's dot
        {"https://games.example/it's?a=1');alert(1);('", true},    // quotes stay characters of the path
        {"https://games.example?q=1", true},
        {"https://games.example#part", true},
        {"https:///", false},                                    // no host
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://:443/", false},
        {"https://games.example:/", false},                       // a colon without a port
        {"https://games.example:0/", false},
        {"https://games.example:65536/", false},
        {"https://games.example:80x/", false},
        {"https://good.example@evil.example/", false},            // a user part
        {"https://good.example\\@evil.example/", false},
        {"https://-games.example/", false},
        {"https://games-.example/", false},
        {"https://games..example/", false},
        {"https://.games.example/", false},
        {"https://games_x.example/", false},
        {"https://%65vil.example/", false},
        {"https://999.1.1.1/", false},                           // not an IPv4 address
        {"https://0x7f.1/", false},
        {"https://1.2.3/", false},
        {"https://[::1/", false},
        {"https://[zz::1]/", false},
        {"https://[::1]x/", false},
        {"https://games.example/a b", false},
        {"https://games.example/\n", false},
        {"/usr/bin/xterm", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>", false},
        {"ftp://games.example/", false},
        {"https:games.example", false},
        {"https:/games.example", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(game::isWebAddress(c.address), c.web) << c.address;
    // A name label may be 63 characters long, a whole name 253.
    const std::string label63(63, 'a'), label64(64, 'a');
    EXPECT_TRUE(game::isWebAddress("https://" + label63 + ".example/"));
    EXPECT_FALSE(game::isWebAddress("https://" + label64 + ".example/"));
    std::string longName;
    while (longName.size() < 254) longName += label63 + ".";
    EXPECT_FALSE(game::isWebAddress("https://" + longName + "example/"));
}

TEST(WebAddress, ADownloadMayBeRelativeButNeverAnotherScheme) {
    for (const char* ok : {"https://games.example/list.json", "icons/one.png", "/games/list.json", "list.json?v=2"})
        EXPECT_TRUE(game::isDownloadAddress(ok)) << ok;
    for (const char* no : {"https:///list.json", "file:///etc/passwd", "data:image/png;base64,AA", "", "a b.json"})
        EXPECT_FALSE(game::isDownloadAddress(no)) << no;
}

// Opening: a web address goes to the page on the web build and to the platform's opener
// elsewhere; anything else goes nowhere and leaves a line in the log.
TEST(OpenInNewTab, HandsOnWebAddressesOnlyOnEveryPlatform) {
    for (PlatformKind p : {PlatformKind::Web, PlatformKind::Desktop, PlatformKind::Android}) {
        SCOPED_TRACE(static_cast<int>(p));
        eng::HeadlessBackend backend(p, ::testing::TempDir());
        eng::Engine engine(backend);
        for (const char* refused : {"/usr/bin/xterm", "file:///etc/passwd", "https:///", "javascript:alert(1)"})
            EXPECT_FALSE(game::openInNewTab(engine, refused)) << refused;
        EXPECT_TRUE(backend.openedUrls().empty());
        EXPECT_TRUE(backend.pageCalls().empty());
        int logged = 0;
        for (const std::string& line : engine.log().lines())
            if (line.find("not a web address, not opened") != std::string::npos) ++logged;
        EXPECT_EQ(logged, 4);

        EXPECT_TRUE(game::openInNewTab(engine, "https://games.example/one"));
        if (p == PlatformKind::Web) {
            EXPECT_EQ(backend.pageCalls(), std::vector<std::string>{"escapeOpenUrl(https://games.example/one)"});
            EXPECT_TRUE(backend.openedUrls().empty());
        } else {
            EXPECT_EQ(backend.openedUrls(), std::vector<std::string>{"https://games.example/one"});
            EXPECT_TRUE(backend.pageCalls().empty());
        }
    }
}

}  // namespace
}  // namespace servicestest
