// The monkey test: the bundled game, brought by its walkthrough script to states along the
// road, then played by seeded random hands: presses at random points and on random active
// colliders, drags of inventory pictures onto random points and drop targets, and waits of
// random length. After every step:
//   - no end screen shows before the final board (the front door's lock, hit 16) is done;
//   - the save file reads back and equals the state in memory once the game is at rest;
//   - no flag that play only ever sets goes back to false;
// and every few steps, after a quiet while, input answers again (the input gate is open, and
// an open zoom or inner view closes with its close button).
//
// Deterministic: the game's random source and the hands' share one seed. MONKEY_STEPS
// (steps per state, default 120) and MONKEY_SEEDS (seeds per state, default 1) make a
// longer soak.
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "items/Inventory_Script.h"
#include "platform/engine.h"
#include "state/Global.h"
#include "state/savefile/nrbf_reader.h"
#include "state/savefile/save_file.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// One command of the walkthrough script that moves the game.
struct Command {
    int line = 0;
    std::vector<std::string> words;
};

std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : s) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) out.push_back(cur);
    return out;
}

// The desktop's commands of the walkthrough (no "#phone:" lines; a "#desktop:" line drops
// the command after it), without expectations and screenshots.
std::vector<Command> walkthrough() {
    std::ifstream in(std::string(ESCAPE_SOURCE_DIR) + "/tests/scenarios/road/walkthrough.scenario");
    std::vector<Command> out;
    std::string line;
    bool dropNext = false;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("#desktop:", 0) == 0) {
            dropNext = true;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (dropNext) {
            dropNext = false;
            continue;
        }
        std::vector<std::string> w = splitWords(line);
        if (w.empty()) continue;
        const std::string& op = w[0];
        if (op == "click" || op == "wait" || op == "frames" || op == "press" || op == "up" || op == "drag")
            out.push_back({n, std::move(w)});
    }
    return out;
}

class Monkey : public GameTest {
protected:
    void play(const Command& c) {
        const auto& w = c.words;
        if (w[0] == "click") click(w[1]);
        else if (w[0] == "wait") wait(std::stod(w[1]));
        else if (w[0] == "frames") frames(std::stoi(w[1]));
        else if (w[0] == "press") press(w[1]);
        else if (w[0] == "up") {
            engine->input().releasePointer();
            frames(1);
        } else if (w[0] == "drag") {
            const size_t over = std::find(w.begin(), w.end(), "over") - w.begin();
            const int steps = over + 1 < w.size() ? std::stoi(w[over + 1]) : 5;
            if (w.size() > 4 && w[3].find('/') == std::string::npos && std::isdigit(static_cast<unsigned char>(w[3].back())) &&
                over >= 5)
                dragTo(w[1], {std::stof(w[3]), std::stof(w[4])}, steps);
            else
                drag(w[1], w[3], steps);
        }
    }

    eng::Vec2 screenOf(eng::Vec2 world) const {
        const eng::Rect view = engine->camera().viewRect();
        const eng::Vec2 ref = engine->camera().referenceResolution;
        return {(world.x - view.min.x) / view.size().x * ref.x, (world.y - view.min.y) / view.size().y * ref.y};
    }
    eng::Vec2 randomScreenPoint() {
        const eng::Vec2 ref = engine->camera().referenceResolution;
        return {std::uniform_real_distribution<float>(0, ref.x)(rng_), std::uniform_real_distribution<float>(0, ref.y)(rng_)};
    }
    std::vector<eng::GameObject> activeColliders(bool triggers) const {
        std::vector<eng::GameObject> out;
        engine->scene().forEach([&](eng::GameObject o) {
            const eng::BoxCollider2D* c = o.collider();
            if (c && c->enabled && c->isTrigger == triggers && o.activeInHierarchy()) out.push_back(o);
        });
        return out;
    }
    template <class T>
    eng::GameObject pick(const std::vector<T>& v) {
        return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng_)];
    }

    void tap(eng::Vec2 screen, int held) {
        engine->input().setPointer(screen);
        engine->input().pressPointer();
        frames(held);
        engine->input().releasePointer();
        frames(1);
    }
    void dragScreen(eng::Vec2 from, eng::Vec2 to, int steps) {
        engine->input().setPointer(from);
        engine->input().pressPointer();
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            engine->input().setPointer(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frames(1);
        }
        engine->input().releasePointer();
        frames(1);
    }

    // One random step; returns what it did, for the failure message.
    std::string randomStep() {
        std::ostringstream what;
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng_);
        const int held = std::uniform_int_distribution<int>(1, 4)(rng_);
        if (kind <= 1) {
            const eng::Vec2 p = randomScreenPoint();
            what << "press at " << p.x << "," << p.y;
            tap(p, held);
        } else if (kind <= 5) {
            const auto colliders = activeColliders(false);
            if (colliders.empty()) return "nothing to press";
            const eng::GameObject o = pick(colliders);
            what << "press on " << o.path();
            tap(screenOf(o.colliderBounds().center()), held);
        } else if (kind <= 7) {
            std::vector<eng::GameObject> items;
            engine->scene().forEach([&](eng::GameObject o) {
                if (o.get<Inventory_Script>() && o.activeInHierarchy() && o.collider() && o.collider()->enabled) items.push_back(o);
            });
            if (items.empty()) return "no item to drag";
            const eng::GameObject item = pick(items);
            std::vector<eng::GameObject> targets;
            for (eng::GameObject t : activeColliders(true))
                if (t.tag() == "Finish" || t.parent().name() == "panel") targets.push_back(t);
            const bool onTarget = !targets.empty() && std::uniform_int_distribution<int>(0, 2)(rng_) != 0;
            const eng::GameObject target = onTarget ? pick(targets) : eng::GameObject{};
            const eng::Vec2 to = onTarget ? screenOf(target.colliderBounds().center()) : randomScreenPoint();
            what << "drag " << item.path() << " to " << (onTarget ? target.path() : std::to_string(to.x) + "," + std::to_string(to.y));
            dragScreen(screenOf(item.colliderBounds().center()), to, std::uniform_int_distribution<int>(2, 8)(rng_));
        } else {
            const double s = std::uniform_real_distribution<double>(0, kind == 8 ? 0.5 : 6)(rng_);
            what << "wait " << s;
            wait(s);
        }
        return what.str();
    }

    bool endScreenShown() const {
        for (const char* name : {"GameComplete", "AndroidComplete"})
            if (eng::GameObject o = engine->scene().root().find(name); o && o.activeInHierarchy()) return true;
        return false;
    }

    // Flags that play only ever sets.
    static std::vector<std::pair<const char*, const std::vector<bool>*>> flagArrays() {
        return {{"hit_arr", &Global::hit_arr}, {"obj_arr", &Global::obj_arr}, {"seen_arr", &Global::seen_arr},
                {"code_arr", &Global::code_arr}, {"door_arr", &Global::door_arr}};
    }

    // The invariants after a step; "" when they hold.
    std::string broken(const std::vector<std::vector<bool>>& before) {
        if (endScreenShown() && !(Global::hit_arr.size() > 16 && Global::hit_arr[16]))
            return "the end screen shows before the final board";
        const auto arrays = flagArrays();
        for (size_t a = 0; a < arrays.size(); ++a)
            for (size_t i = 0; i < before[a].size() && i < arrays[a].second->size(); ++i)
                if (before[a][i] && !(*arrays[a].second)[i])
                    return std::string(arrays[a].first) + "[" + std::to_string(i) + "] went back to false";
        return "";
    }
    std::vector<std::vector<bool>> flagsNow() const {
        std::vector<std::vector<bool>> out;
        for (const auto& a : flagArrays()) out.push_back(*a.second);
        return out;
    }

    // After a quiet while: input answers, and the save equals the state in memory.
    std::string atRest() {
        wait(7);
        if (endScreenShown()) return "";
        if (!Global::mouse_enabled) return "input stays closed (mouse_enabled false)";
        if ((Global::zoom || Global::inner_open) && !Global::menu_open) {  // the close button answers
            click("zoom_container/zoom_close");
            wait(0.3);
            if (Global::inner_open) return "the close button does not close the inner view";
            if (Global::zoom && !Global::inner_open) {
                click("zoom_container/zoom_close");
                wait(0.3);
            }
            if (Global::zoom) return "the close button does not close the zoom view";
        }
        std::string error;
        const auto bytes = save::readFile(global->saveFilePath(), &error);
        if (!bytes) return saveFileExists() ? "the save file cannot be read: " + error : "";
        save::ReadResult r = save::readSaveFile(*bytes);
        if (!r.ok()) return "the save file does not read: " + r.error->describe();
        save::padFlags(r.data);
        save::SaveData mem = Global::saveData();
        save::padFlags(mem);
        if (!(r.data == mem)) {
            std::string diff;
            for (const save::FlagMember& m : save::kFlagMembers)
                for (size_t i = 0; i < (mem.*m.array).size() && i < (r.data.*m.array).size(); ++i)
                    if ((mem.*m.array)[i] != (r.data.*m.array)[i])
                        diff += " " + std::string(m.name) + "[" + std::to_string(i) + "] " +
                                ((mem.*m.array)[i] ? "set" : "clear") + " in memory";
            if (!(mem.inv_arr == r.data.inv_arr)) diff += " inv_arr";
            if (mem.resume != r.data.resume) diff += " resume";
            return "the save file differs from the state in memory:" + diff;
        }
        return "";
    }

    // From the walkthrough's first `upTo` commands, `steps` random steps with `seed`.
    void runFrom(const std::vector<Command>& road, size_t upTo, uint64_t seed, int steps) {
        rng_.seed(seed);
        if (global) removeSaveFile();  // a new game each time
        launch(Launch().seeded(seed));
        for (size_t i = 0; i < upTo; ++i) {
            if (road[i].words.size() > 1 && road[i].words[0] != "wait" && road[i].words[0] != "frames" &&
                !engine->scene().find(road[i].words[1])) {
                FAIL() << "the walkthrough's line " << road[i].line << " names " << road[i].words[1]
                       << ", which the replay did not reach";
            }
            play(road[i]);
        }
        const std::string where = "from line " + std::to_string(upTo ? road[upTo - 1].line : 0) +
                                  " of the walkthrough, seed " + std::to_string(seed);
        std::vector<std::string> trail;
        for (int s = 0; s < steps; ++s) {
            const auto before = flagsNow();
            trail.push_back(randomStep());
            std::string why = broken(before);
            if (why.empty() && (s % 30 == 29 || s == steps - 1)) why = atRest();
            if (!why.empty()) {
                std::string last;
                for (size_t k = trail.size() > 8 ? trail.size() - 8 : 0; k < trail.size(); ++k) last += "\n  " + trail[k];
                FAIL() << why << " (" << where << ", step " << s << "); the last steps:" << last;
            }
            if (endScreenShown()) return;  // the game has ended for good: nothing more to play
        }
    }

    std::mt19937_64 rng_;
};

TEST_F(Monkey, RandomHandsAlongTheRoadBreakNothing) {
    const std::vector<Command> road = walkthrough();
    ASSERT_GT(road.size(), 100u);
    // States along the road: evenly spaced, and the cellar just after the crank is in its socket.
    std::vector<size_t> states;
    constexpr size_t kStates = 6;
    for (size_t k = 0; k < kStates; ++k) states.push_back(road.size() * k / kStates);
    for (size_t i = 0; i < road.size(); ++i)
        if (road[i].words[0] == "drag" && road[i].words[1] == "inventory/Boxes/slot8/8") states.push_back(i + 1);
    const int steps = envInt("MONKEY_STEPS", 120);
    const int seeds = envInt("MONKEY_SEEDS", 1);
    for (size_t upTo : states)
        for (int s = 0; s < seeds; ++s) {
            SCOPED_TRACE(upTo);
            runFrom(road, upTo, 1000 + static_cast<uint64_t>(s) * 7919 + upTo, steps);
            if (HasFatalFailure()) return;
        }
}

}  // namespace
}  // namespace gametest
