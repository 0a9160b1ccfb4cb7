// The game in the browser: the bundled scene, read from the module's virtual /content.
// The host page passes "--test-mode" as the module's argument when its address asks for
// the developer test mode (?test-mode). The page may ask the game questions through
// "escape_probe" (app/page_probe.h), as the browser test does to follow the game's road.
// It passes the languages too: "--tables=de,en,..." (the tables it serves beside the game in
// content/lang/; the module packs English alone), "--languages=..." (navigator.languages)
// and "--lang=TAG" (its lang parameter); the game fetches the table it shows.
#include <string_view>
#include <vector>

#include "app/game_hooks.h"
#include "app/page_probe.h"
#include "platform/loader/game_identity.h"
#include "platform/loader/scene_loader.h"
#include "platform/loader/text_tables.h"
#include "platform/web/web_host.h"

namespace {

std::vector<std::string> commaList(std::string_view s) {
    std::vector<std::string> out;
    while (!s.empty()) {
        const size_t comma = s.find(',');
        if (comma != 0) out.emplace_back(s.substr(0, comma));
        s = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
    }
    return out;
}

// The served tables: fetched from content/lang/ beside the page, as the loader reads them.
void serveTables(eng::Engine& engine, std::vector<std::string> tags) {
    engine.texts().setSource(std::move(tags), [&engine](const std::string& tag, auto done) {
        const std::string file = "content/lang/" + tag + ".json";
        engine.httpGetText(file, [file, done](eng::HttpResponse r) {
            eng::TextTable table;
            std::vector<eng::LoadProblem> problems;
            if (r.networkError || !eng::parseTextTable(r.body, file, table, problems)) return done(std::nullopt);
            done(std::move(table));
        }, {.timeoutSeconds = 30, .maxBytes = 4u << 20});
    });
}

}  // namespace

int main(int argc, char** argv) {
    eng::web::WebOptions options;
    // The game's own data folder, as the page named it when it opened the folder early.
    options.backend.dataDir = "/" + eng::peekGameIdentity("/content").webFolder;
    std::vector<std::string> tables;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--test-mode") options.testMode = true;
        else if (arg.starts_with("--tables=")) tables = commaList(arg.substr(9));
        else if (arg.starts_with("--languages=")) options.languages = commaList(arg.substr(12));
        else if (arg.starts_with("--lang=")) options.language = std::string(arg.substr(7));
    }
    // The scene is read while the data folder is mounted: only its start reads saved data.
    eng::web::runWeb(
        options,
        [tables](eng::Engine& engine) {
            registerGameComponents(engine.registry());
            const eng::LoadResult loaded = eng::loadScene(engine, "/content");
            if (!loaded.ok()) {
                engine.log().write(loaded.report());
                return false;
            }
            // The language the page's parameter or the browser asks for, fetched as the
            // game starts (the kept choice of the settings menu may follow, at start-up).
            serveTables(engine, tables);
            std::vector<std::string> wanted = engine.texts().preferred();
            if (!engine.texts().asked().empty()) wanted.insert(wanted.begin(), engine.texts().asked());
            if (const std::string best = eng::matchLanguage(wanted, engine.texts().languages());
                best != engine.texts().language())
                engine.requestLanguage(best);
            return true;
        },
        [](eng::Engine& engine) {
            exposeProbe(engine);
            engine.scene().start();
            return true;
        });
    return 0;
}
