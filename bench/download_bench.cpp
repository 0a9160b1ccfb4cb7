// Downloads of the web flavour's ad controller and the more-games list, answered by a
// local server (ESCAPE_BENCH_SERVER, e.g. http://127.0.0.1:8000, serving the files that
// tools/ or the person measuring put there): the bundled scene on a headless backend whose
// requests go out through the desktop's HTTP client, frames of 1/60 s stepped at the real
// rate until the download has settled. Reports the longest frame; run it under /usr/bin/time -v for the
// memory peak. The files asked for: ESCAPE_BENCH_FILE (one path, served for both uses).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/bench_scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/http_client.h"
#include "services/MoreGamesList.h"
#include "services/ServiceSettings.h"

namespace {

class NetBackend : public eng::HeadlessBackend {
public:
    NetBackend() : HeadlessBackend(eng::PlatformKind::Web, dataDir()), http_(eng::desktop::HttpClientOptions{60}) {}
    void httpGet(const std::string& url, size_t maxBytes, std::function<void(eng::HttpResponse)> done) override {
        http_.get(url, maxBytes, std::move(done));
    }
    void pollCompletions() override {
        HeadlessBackend::pollCompletions();
        http_.poll();
    }
    size_t outstanding() const { return http_.outstanding(); }

private:
    static std::string dataDir() {
        const auto d = std::filesystem::temp_directory_path() / "escape-download-bench";
        std::filesystem::remove_all(d);
        return d.string();
    }
    eng::desktop::HttpClient http_;
};

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// One download of `file` as the ad controller (list == false) or the more-games list.
void download(benchmark::State& state, bool list) {
    const std::string server = env("ESCAPE_BENCH_SERVER"), file = env("ESCAPE_BENCH_FILE");
    if (server.empty() || file.empty()) return state.SkipWithError("set ESCAPE_BENCH_SERVER and ESCAPE_BENCH_FILE");
    double longest = 0;
    for (auto _ : state) {
        NetBackend backend;
        eng::Engine engine(backend);
        registerGameComponents(engine.registry());
        if (!eng::loadScene(engine, benchscene::benchScene()).ok()) return state.SkipWithError("scene");
        MoreGamesList* games = nullptr;
        engine.scene().forEach([&](eng::GameObject o) {
            if (auto* s = o.get<ServiceSettings>()) {
                s->ad_controller_mirror = s->ad_controller_maker = server + (list ? "/none" : file);
                s->more_games_list = server + (list ? file : "/none");
                s->request_timeout = 60;
            }
            if (const auto* cs = o.components())
                for (const auto& c : *cs)
                    if (auto* g = dynamic_cast<MoreGamesList*>(c.get())) games = g;
        });
        engine.scene().start();
        if (list && games) games->GetGames();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int settled = 0; settled < 30 && std::chrono::steady_clock::now() < until;) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.step(1.0f / 60);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));  // frames at the real rate
            settled = backend.outstanding() == 0 ? settled + 1 : 0;
        }
        size_t longestLine = 0;
        for (const auto& l : engine.log().lines()) longestLine = std::max(longestLine, l.size());
        state.counters["longest_log_line"] = double(longestLine);
        if (env("ESCAPE_BENCH_LOG") == "1")
            for (const auto& l : engine.log().lines()) std::fprintf(stderr, "  %.200s\n", l.c_str());
    }
    state.counters["longest_frame_ms"] = longest;
}

void BM_AdController(benchmark::State& state) { download(state, false); }
void BM_MoreGamesList(benchmark::State& state) { download(state, true); }
BENCHMARK(BM_AdController)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoreGamesList)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
