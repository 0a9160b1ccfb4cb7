// What the services' tests share: a headless backend whose web requests go out for real
// (to the tests' local server, through the desktop's HTTP client), waiting for answers
// while the game's frames run, and small pictures to serve.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/sdl/http_client.h"
#include "tests/game/game_support.h"

class ServiceSettings;

namespace servicestest {

class ServerBackend : public eng::HeadlessBackend {
public:
    ServerBackend(eng::PlatformKind platform, std::string dataDir)
        : HeadlessBackend(platform, std::move(dataDir)), http_(eng::desktop::HttpClientOptions{60}) {}
    void httpGet(const std::string& url, size_t maxBytes, std::function<void(eng::HttpResponse)> done) override;
    void pollCompletions() override;
    size_t outstanding() const { return http_.outstanding(); }
    std::vector<std::string> asked;  // the addresses asked for, in order

private:
    eng::desktop::HttpClient http_;
};

// A Launch whose backend is a ServerBackend, with the services' settings changed before
// the scene starts.
gametest::Launch serving(eng::PlatformKind platform, std::function<void(::ServiceSettings&)> settings = {});

// A PNG picture of the given size (one colour), as an icon server would answer.
std::string pngOf(int width, int height, uint32_t rgba = 0xd9a43fff);

class ServicesTest : public gametest::GameTest {
protected:
    ServerBackend& server() { return static_cast<ServerBackend&>(*backend); }
    // Runs frames until `done` holds (false after `wallSeconds` of real time); each frame
    // is 1/60 s of game time, whatever the real time it takes.
    bool runUntil(const std::function<bool()>& done, double wallSeconds = 10);
    // Runs frames until no request is on its way.
    bool settle(double wallSeconds = 10);
    std::vector<std::string> pageCallsOf(const std::string& function) const;
};

}  // namespace servicestest
