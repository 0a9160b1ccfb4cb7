#include "app/app_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/runner/scenario_script.h"

namespace app {

namespace {

bool wholeNumber(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 19 || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    out = std::stoull(s);
    return true;
}

}  // namespace

ParsedArgs parseArgs(const std::vector<std::string>& args) {
    ParsedArgs result;
    AppOptions o;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i], value;
        bool inlineValue = false;
        if (flag.starts_with("--")) {
            if (const auto eq = flag.find('='); eq != std::string::npos) {
                value = flag.substr(eq + 1);
                flag.resize(eq);
                inlineValue = true;
            }
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        auto noValue = [&]() { return !inlineValue; };

        if (flag == "--help" || flag == "-h") {
            if (!noValue()) return fail(flag + " takes no value");
            o.help = true;
        } else if (flag == "--version") {
            if (!noValue()) return fail(flag + " takes no value");
            o.version = true;
        } else if (flag == "--headless") {
            if (!noValue()) return fail(flag + " takes no value");
            o.headless = true;
        } else if (flag == "--tree") {
            if (!noValue()) return fail(flag + " takes no value");
            o.tree = true;
        } else if (flag == "--check") {
            if (!noValue()) return fail(flag + " takes no value");
            o.check = true;
        } else if (flag == "--components" || flag == "--markdown") {
            if (!noValue()) return fail(flag + " takes no value");
            (flag == "--components" ? o.components : o.markdown) = true;
        } else if (flag == "--fullscreen") {
            if (!noValue()) return fail(flag + " takes no value");
            o.fullscreen = true;
        } else if (flag == "--test-mode") {
            if (!noValue()) return fail(flag + " takes no value");
            o.testMode = true;
        } else if (flag == "--report-first-frame") {
            if (!noValue()) return fail(flag + " takes no value");
            o.reportFirstFrame = true;
        } else if (flag == "--watch" || flag == "--no-watch") {
            if (!noValue()) return fail(flag + " takes no value");
            o.watch = flag == "--watch";
        } else if (flag == "--room") {
            uint64_t room = 0;
            if (!takeValue() || !wholeNumber(value, room) || room < 1 || room > 100000)
                return fail("--room needs a room number from 1");
            o.room = static_cast<int>(room);
        } else if (flag == "--lang") {
            if (!takeValue() || value.size() < 2 || value.size() > 16 ||
                value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") !=
                    std::string::npos)
                return fail("--lang needs a language tag (en, de, pt-BR)");
            o.language = value;
        } else if (flag == "--state") {
            if (!takeValue() || value.empty()) return fail("--state needs a file");
            o.stateFile = value;
        } else if (flag == "--script" || flag == "--scene" || flag == "--data-dir" || flag == "--out" ||
                   flag == "--new") {
            if (!takeValue() || value.empty()) return fail(flag + " needs a path");
            if (flag == "--new") o.newGame = value;
            else if (flag == "--script") o.script = value;
            else if (flag == "--scene") o.scene = value;
            else if (flag == "--data-dir") o.dataDir = value;
            else o.outDir = value;
        } else if (flag == "--platform") {
            if (!takeValue()) return fail("--platform needs desktop, web or android");
            const auto kind = eng::parsePlatformKind(value);
            if (!kind) return fail("unknown platform '" + value + "' (expected desktop, web or android)");
            o.platform = kind;
        } else if (flag == "--seed") {
            uint64_t seed = 0;
            if (!takeValue() || !wholeNumber(value, seed)) return fail("--seed needs a whole number");
            o.seed = seed;
        } else if (flag == "--window") {
            uint64_t w = 0, h = 0;
            size_t x = std::string::npos;
            if (!takeValue() || (x = value.find('x')) == std::string::npos || !wholeNumber(value.substr(0, x), w) ||
                !wholeNumber(value.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384)
                return fail("--window needs a size WIDTHxHEIGHT in pixels, 16 to 16384 each");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (flag == "--shot-scale") {
            char* end = nullptr;
            if (!takeValue() || value.empty()) return fail("--shot-scale needs a number above 0, at most 1");
            const double s = std::strtod(value.c_str(), &end);
            if (*end != '\0' || !std::isfinite(s) || s <= 0 || s > 1)
                return fail("--shot-scale needs a number above 0, at most 1");
            o.shotScale = s;
        } else if (flag == "--quit-after") {
            char* end = nullptr;
            if (!takeValue() || value.empty()) return fail("--quit-after needs seconds");
            const double s = std::strtod(value.c_str(), &end);
            if (*end != '\0' || !std::isfinite(s) || s <= 0) return fail("--quit-after needs seconds above 0");
            o.quitAfterSeconds = s;
        } else {
            return fail("unknown argument '" + args[i] + "'");
        }
    }
    if (o.help || o.version) {
        result.options = o;
        return result;
    }
    if (o.headless && o.script.empty()) return fail("--headless needs --script FILE");
    if (!o.headless && !o.script.empty()) return fail("--script runs only with --headless");
    if (!o.headless && o.outDir) return fail("--out applies only with --headless");
    if (!o.headless && o.shotScale != 1) return fail("--shot-scale applies only with --headless");
    if (o.headless && o.reportFirstFrame) return fail("--report-first-frame applies only to a window");
    if (o.headless && o.tree) return fail("--tree and --headless do not go together");
    if (o.check && (o.headless || o.tree)) return fail("--check goes with neither --tree nor --headless");
    if (o.newGame && (o.headless || o.tree || o.scene)) return fail("--new DIR goes alone");
    if (o.watch.value_or(false) && o.headless) return fail("--watch applies only to a window");
    if (o.tree && (o.room || o.stateFile)) return fail("--room and --state do not go with --tree");
    if (o.markdown && !o.components) return fail("--markdown applies only with --components");
    if (o.components && (o.headless || o.tree || o.check || o.scene || o.newGame))
        return fail("--components goes alone (or with --markdown)");
    result.options = o;
    return result;
}

std::string usageText(const std::string& program) {
    return "usage: " + program + " [options]\n"
           "  (no options)            play the bundled game in a window\n"
           "  --scene DIR             play or check the scene folder DIR instead\n"
           "  --platform KIND         desktop, web or android (the web and phone flavours)\n"
           "  --data-dir DIR          keep the save file in DIR\n"
           "  --seed N                seed the random numbers\n"
           "  --fullscreen            start in full screen\n"
           "  --window WxH            the window's size in pixels (default 1280x720)\n"
           "  --test-mode             the developer test mode (test button, hint overlay)\n"
           "  --quit-after SECONDS    quit by itself (window tests)\n"
           "  --report-first-frame    print \"first frame\" when the first frame is on screen\n"
           "  --watch, --no-watch     reload the scene when its files change, keeping the game's\n"
           "                          state (default: on with --test-mode)\n"
           "  --room N                start in room N (the title page skipped, as Resume)\n"
           "  --state FILE            start with the flags and inventory of FILE (escape-save dump)\n"
           "  --lang TAG              show the language TAG (a table in the scene's lang/), not the\n"
           "                          system's or the one chosen in the settings menu\n"
           "  --tree                  print the scene's objects and exit\n"
           "  --check                 check that the scene can be finished, print what stops it\n"
           "                          (and warnings) and exit: 1 when it finds a problem\n"
           "  --components            print every component type: fields, defaults, operations, names\n"
           "  --markdown              with --components: as Markdown (docs/components.md)\n"
           "  --new DIR               write a small complete game to start from into DIR (new or empty)\n"
           "  --headless --script FILE [--out DIR]\n"
           "                          play a scenario script without a window; screenshots go to DIR\n"
           "  --shot-scale F          (--headless) screenshots at F of the reference size, 0 < F <= 1\n"
           "  --version               the program's name and version\n"
           "  --help                  this text\n"
           "Exit status: 0 success, 1 a scene, script or expectation failed, 2 a bad command line\n"
           "or (--headless) a data folder where nothing can be saved.\n";
}

eng::RunnerOptions runnerOptions(const AppOptions& o) {
    eng::RunnerOptions r;
    r.scriptPath = o.script;
    r.sceneDir = o.scene;
    r.dataDir = o.dataDir;
    r.platform = o.platform;
    r.seed = o.seed;
    r.testMode = o.testMode;
    r.outDir = o.outDir.value_or(".");
    r.shotScale = static_cast<float>(o.shotScale);
    r.stateFile = o.stateFile;
    r.room = o.room;
    r.language = o.language;
    return r;
}

}  // namespace app
