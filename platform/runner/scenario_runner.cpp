#include "platform/runner/scenario_runner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data_folder.h"
#include "platform/headless/headless_backend.h"
#include "platform/loader/scene_loader.h"
#include "platform/runner/scenario_player.h"
#include "platform/runner/scenario_script.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// A fresh data folder for one run, removed afterwards, so runs never share a save file.
class TempDir {
public:
    TempDir() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "escape-room-run-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string against(const std::string& dir, const std::string& p) {
    const fs::path path(p);
    return path.is_absolute() ? p : (fs::path(dir) / path).lexically_normal().generic_string();
}

bool readFile(const std::string& file, std::string& text) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return static_cast<bool>(in);
}

}  // namespace

int runScenario(const RunnerOptions& options, const RunnerHooks& hooks, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!readFile(options.scriptPath, text)) {
        err << options.scriptPath << ": cannot read the script\n";
        return 1;
    }
    std::string error;
    const auto script = parseScript(text, options.scriptPath, error);
    if (!script) {
        err << error << "\n";
        return 1;
    }

    const std::string sceneDir = options.sceneDir ? *options.sceneDir
                                 : script->scene ? against(script->dir, *script->scene)
                                                 : options.defaultSceneDir;
    if (sceneDir.empty()) {
        err << options.scriptPath << ": no scene: give --scene DIR or a 'scene DIR' line\n";
        return 1;
    }

    TempDir temp;
    std::string dataDir = options.dataDir ? *options.dataDir
                          : script->dataDir ? against(script->dir, *script->dataDir)
                                            : temp.path();
    if (dataDir.empty()) {
        err << options.scriptPath << ": cannot make a data folder\n";
        return 1;
    }
    // A folder where no save can be written ends the run before its first frame, rather than
    // every save failing quietly while the script passes.
    if (const auto problem = dataFolderProblem(dataDir)) {
        err << options.scriptPath << ": the data folder cannot be used: " << *problem << "\n";
        return kRunnerBadDataFolder;
    }
    std::error_code ec;
    if (script->dataFrom) {
        const std::string from = against(script->dir, *script->dataFrom);
        if (!fs::is_directory(from, ec)) {
            err << options.scriptPath << ": data-from folder '" << from << "' does not exist\n";
            return 1;
        }
        fs::copy(from, dataDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) {
            err << options.scriptPath << ": cannot copy '" << from << "' to '" << dataDir << "': " << ec.message() << "\n";
            return 1;
        }
    }

    const PlatformKind platform = options.platform ? *options.platform : script->platform.value_or(PlatformKind::Desktop);
    EngineOptions engineOptions;
    engineOptions.seed = options.seed ? *options.seed : script->seed.value_or(engineOptions.seed);
    engineOptions.testMode = options.testMode || script->testMode;
    // The runner plays in the language asked for (English without one), never the system's.
    engineOptions.language = !options.language.empty() ? options.language : script->language.value_or("");

    HeadlessBackend backend(platform, dataDir);
    Engine engine(backend, engineOptions);
    if (hooks.resetGame) hooks.resetGame();
    if (hooks.registerComponents) hooks.registerComponents(engine.registry());
    if (const std::string typeError = checkScriptAgainstTypes(*script, engine.registry()); !typeError.empty()) {
        err << typeError << "\n";
        return 1;
    }
    const std::string stateFile = options.stateFile ? *options.stateFile
                                  : script->stateFile ? against(script->dir, *script->stateFile)
                                                      : std::string();
    if ((!stateFile.empty() || options.room != 0) && hooks.startAt)
        if (const std::string why = hooks.startAt(stateFile, options.room); !why.empty()) {
            err << options.scriptPath << ": " << why << "\n";
            return 1;
        }
    const LoadResult loaded = loadScene(engine, sceneDir);
    if (!loaded.ok()) {
        err << loaded.report();
        return 1;
    }
    std::vector<std::string> sounds = hooks.soundNames ? hooks.soundNames(engine.scene()) : std::vector<std::string>{};
    engine.scene().forEach([&sounds](GameObject o) {
        if (o.audio()) sounds.push_back(o.path());
    });
    if (const std::string soundErrors = checkScriptAgainstSounds(*script, sounds); !soundErrors.empty()) {
        err << soundErrors;
        return 1;
    }
    engine.scene().start();

    ScenarioPlayer player(engine, backend, *script, hooks, options.outDir, err, options.shotScale);
    const int failures = player.run();
    out << options.scriptPath << ": " << (failures ? "FAILED" : "passed") << " (" << player.expectations()
        << " expectations, " << engine.frameCount() << " frames";
    if (failures) out << ", " << failures << " failed";
    out << ")\n";
    return failures ? 1 : 0;
}

}  // namespace eng
