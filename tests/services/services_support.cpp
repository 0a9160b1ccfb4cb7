#include "tests/services/services_support.h"

#include <chrono>
#include <thread>

#include "platform/png_encode.h"
#include "services/ServiceSettings.h"

namespace servicestest {

void ServerBackend::httpGet(const std::string& url, size_t maxBytes, std::function<void(eng::HttpResponse)> done) {
    asked.push_back(url);
    http_.get(url, maxBytes, std::move(done));
}

void ServerBackend::pollCompletions() {
    HeadlessBackend::pollCompletions();
    http_.poll();
}

gametest::Launch serving(eng::PlatformKind platform, std::function<void(ServiceSettings&)> settings) {
    gametest::Launch how;
    how.on(platform);
    how.withBackend([](eng::PlatformKind p, const std::string& dir) { return std::make_unique<ServerBackend>(p, dir); });
    how.before([settings](eng::Engine& e) {
        e.scene().forEach([&](eng::GameObject o) {
            if (auto* s = o.get<ServiceSettings>(); s && settings) settings(*s);
        });
    });
    return how;
}

std::string pngOf(int width, int height, uint32_t rgba) {
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = uint8_t(rgba >> 24);
        px[i + 1] = uint8_t(rgba >> 16);
        px[i + 2] = uint8_t(rgba >> 8);
        px[i + 3] = uint8_t(rgba);
    }
    return eng::encodePng(width, height, px);
}

bool ServicesTest::runUntil(const std::function<bool()>& done, double wallSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool ServicesTest::settle(double wallSeconds) {
    return runUntil([this] { return server().outstanding() == 0; }, wallSeconds);
}

std::vector<std::string> ServicesTest::pageCallsOf(const std::string& function) const {
    std::vector<std::string> out;
    for (const auto& c : backend->pageCalls())
        if (c.rfind(function + "(", 0) == 0) out.push_back(c);
    return out;
}

}  // namespace servicestest
