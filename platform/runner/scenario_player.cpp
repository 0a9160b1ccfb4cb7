#include "platform/runner/scenario_player.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/loader/object_ref.h"

namespace eng {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The last few entries of a record, for a failure message.
std::string recent(const std::vector<std::string>& lines, size_t from = 0) {
    if (lines.size() <= from) return "none";
    std::string s;
    const size_t start = lines.size() - from > 5 ? lines.size() - 5 : from;
    if (start > from) s = "..., ";
    for (size_t i = start; i < lines.size(); ++i) s += (i > start ? ", " : "") + quoted(lines[i]);
    return s;
}

bool anyContains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

size_t countContaining(const std::vector<std::string>& lines, const std::string& text) {
    size_t n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
}

// The first entry at or after `from` that contains `text`, or lines.size().
size_t findFrom(const std::vector<std::string>& lines, size_t from, const std::string& text) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
}

std::string shownPath(GameObject o) {
    if (!o.valid()) return "no object";
    if (o == o.scene()->root()) return std::string(kRootRef);
    return o.path();
}

const Component* findComponent(GameObject o, const std::string& typeName) {
    if (const auto* list = o.components())
        for (const auto& c : *list)
            if (c->type().name == typeName) return c.get();
    return nullptr;
}

}  // namespace

GameObject findScriptObject(const Scene& scene, const std::string& path) {
    if (path == kRootRef) return scene.root();
    if (path.starts_with(kTemplatesRef)) {
        const std::string_view rest = std::string_view(path).substr(kTemplatesRef.size());
        const size_t slash = rest.find('/');
        const GameObject t = scene.findTemplate(rest.substr(0, slash));
        return slash == std::string_view::npos ? t : t.find(rest.substr(slash + 1));
    }
    if (path.empty() || path.front() == '#') return {};
    return scene.find(path);
}

std::string checkScriptAgainstSounds(const ScenarioScript& script, const std::vector<std::string>& sounds) {
    std::string problems;
    for (const auto& c : script.commands) {
        if (c.op != ScriptOp::ExpectPlaying && c.op != ScriptOp::ExpectNotPlaying) continue;
        if (std::find(sounds.begin(), sounds.end(), c.text) != sounds.end()) continue;
        std::string known;
        for (size_t i = 0; i < sounds.size() && i < 8; ++i) known += (i ? ", " : "") + sounds[i];
        if (sounds.size() > 8) known += ", ...";
        problems += script.file + ":" + std::to_string(c.line) + ": '" + c.text + "' is no sound of the scene (" +
                    (sounds.empty() ? std::string("it has none") : "its sounds: " + known) + ")\n";
    }
    return problems;
}

std::string checkScriptAgainstTypes(const ScenarioScript& script, const ComponentRegistry& registry) {
    for (const auto& c : script.commands) {
        if (c.op != ScriptOp::ExpectField) continue;
        const std::string at = script.file + ":" + std::to_string(c.line) + ": ";
        const ComponentType* type = registry.find(c.component);
        if (!type) return at + "unknown component type '" + c.component + "'";
        if (!type->field(c.field)) return at + "component " + c.component + " has no field '" + c.field + "'";
    }
    return "";
}

int ScenarioPlayer::run() {
    for (const auto& c : script_.commands)
        if (!execute(c)) break;
    return failures_;
}

void ScenarioPlayer::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_.step(kFrameSeconds);
        backend_.advanceTime(kFrameSeconds);
    }
}

bool ScenarioPlayer::actionFailed(const ScriptCommand& c, const std::string& why) {
    err_ << script_.file << ":" << c.line << ": " << c.source << ": " << why << " (the run stops here)\n";
    ++failures_;
    return false;
}

void ScenarioPlayer::check(const ScriptCommand& c, bool ok, const std::string& expected, const std::string& got) {
    ++expectations_;
    if (ok) return;
    ++failures_;
    err_ << script_.file << ":" << c.line << ": expected " << expected << ", got " << got << "\n";
}

Vec2 ScenarioPlayer::worldToScreen(Vec2 world) const {
    const Camera& cam = engine_.camera();
    const Rect view = cam.viewRect();
    const Vec2 size = view.size();
    return {size.x > 0 ? (world.x - view.min.x) / size.x * cam.referenceResolution.x : 0,
            size.y > 0 ? (world.y - view.min.y) / size.y * cam.referenceResolution.y : 0};
}

std::optional<Vec2> ScenarioPlayer::pressPoint(const std::string& path, std::string& why, GameObject* object) {
    const GameObject o = findScriptObject(engine_.scene(), path);
    if (!o.valid()) {
        why = "no object '" + path + "'";
        return std::nullopt;
    }
    if (!o.collider()) {
        why = "'" + path + "' has no collider";
        return std::nullopt;
    }
    if (object) *object = o;
    return worldToScreen(o.colliderBounds().center());
}

bool ScenarioPlayer::pressAt(const ScriptCommand& c, GameObject o, Vec2 at) {
    // A press the object could never take is refused before it is made.
    if (!o.activeInHierarchy()) return actionFailed(c, "'" + c.path + "' is inactive");
    if (!o.collider()->enabled) return actionFailed(c, "the collider of '" + c.path + "' is off");
    Input& input = engine_.input();
    input.setPointer(at);
    input.pressPointer();
    step();
    // As a player's: the press goes to the topmost collider at that point, which must be the
    // object's own (an object the press destroyed reads as none, and so does its handle).
    const GameObject took = engine_.pointerTarget();
    if (took == o) return true;
    err_ << script_.file << ":" << c.line << ": " << c.source << " went to " << shownPath(took)
         << " (the run stops here)\n";
    ++failures_;
    return false;
}

bool ScenarioPlayer::execute(const ScriptCommand& c) {
    Input& input = engine_.input();
    std::string why;
    switch (c.op) {
        case ScriptOp::Press:
        case ScriptOp::Release:
        case ScriptOp::Click: {
            GameObject o;
            const auto at = pressPoint(c.path, why, &o);
            if (!at) return actionFailed(c, why);
            if (c.op == ScriptOp::Release) {
                input.setPointer(*at);
                input.releasePointer();
                step();
                return true;
            }
            if (!pressAt(c, o, *at)) return false;
            if (c.op == ScriptOp::Click) {
                input.releasePointer();
                step(2);  // the release frame, then one more for what it sets off
            }
            return true;
        }
        case ScriptOp::Drag: {
            // As a hand would: press, move a little every frame (so that trigger contacts
            // begin and end on the way, after each frame's movement), release a frame later.
            GameObject o;
            const auto from = pressPoint(c.path, why, &o);
            if (!from) return actionFailed(c, why);
            const auto to = c.toPoint ? std::optional<Vec2>(worldToScreen(c.point)) : pressPoint(c.path2, why);
            if (!to) return actionFailed(c, why);
            if (!pressAt(c, o, *from)) return false;
            for (int i = 1; i <= c.steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(c.steps);
                input.setPointer(*from + (*to - *from) * t);
                step();
            }
            input.releasePointer();
            step();
            return true;
        }
        case ScriptOp::Pointer:
            input.setPointer(c.point);
            step();
            return true;
        case ScriptOp::Down:
            input.pressPointer();
            step();
            return true;
        case ScriptOp::Up:
            input.releasePointer();
            step();
            return true;
        case ScriptOp::Key:
            input.pressKey(c.key);
            step();
            return true;
        case ScriptOp::Wait:
        case ScriptOp::Frames:
            step(c.frames);
            return true;
        case ScriptOp::Screenshot: {
            std::error_code ec;
            const auto file = std::filesystem::path(outDir_) / (c.text + ".png");
            std::filesystem::create_directories(file.parent_path(), ec);
            std::string error;
            if (!backend_.saveScreenshot(file.generic_string(), &error, shotScale_))
                return actionFailed(c, "screenshot not written to " + file.generic_string() + ": " + error);
            return true;
        }
        case ScriptOp::GotoRoom: {
            if (!hooks_.gotoRoom) return actionFailed(c, "this game has no rooms to go to");
            if (const std::string failed = hooks_.gotoRoom(engine_, c.room, c.zoom); !failed.empty())
                return actionFailed(c, failed);
            step();
            return true;
        }
        case ScriptOp::ExpectActive:
        case ScriptOp::ExpectInactive: {
            const bool wantActive = c.op == ScriptOp::ExpectActive;
            const GameObject o = findScriptObject(engine_.scene(), c.path);
            const std::string got = !o.valid() ? "no such object" : o.activeInHierarchy() ? "active" : "inactive";
            check(c, o.valid() && o.activeInHierarchy() == wantActive,
                  c.path + (wantActive ? " active" : " inactive"), got);
            return true;
        }
        case ScriptOp::ExpectField:
            expectField(c);
            return true;
        case ScriptOp::ExpectGlobal: {
            const auto v = hooks_.readGlobal ? hooks_.readGlobal(c.text) : std::nullopt;
            check(c, v && *v == c.value, "global " + c.text + " == " + c.value, v ? *v : "no such global");
            return true;
        }
        case ScriptOp::ExpectText: {
            const GameObject o = findScriptObject(engine_.scene(), c.path);
            const Text* text = o.text();
            const std::string got = !o.valid() ? "no such object" : !text ? "no text on " + c.path : quoted(text->text);
            check(c, text && text->text == c.value, "text of " + c.path + " == " + quoted(c.value), got);
            return true;
        }
        case ScriptOp::ExpectLog:
            expectEntry(c, engine_.log().lines(), logCursor_, "log line", "log ");
            return true;
        case ScriptOp::ExpectNoLog: {
            const auto& lines = engine_.log().lines();
            check(c, !anyContains(lines, c.text), "no log line containing " + quoted(c.text), "it logged");
            return true;
        }
        case ScriptOp::ExpectSound:
        case ScriptOp::ExpectNoSound:
            expectSound(c, c.op == ScriptOp::ExpectSound);
            return true;
        case ScriptOp::ExpectUrl: {
            const auto& urls = backend_.openedUrls();
            check(c, anyContains(urls, c.text), "an opened address containing " + quoted(c.text),
                  "opened " + recent(urls));
            return true;
        }
        case ScriptOp::ExpectPosition:
        case ScriptOp::ExpectScale:
            expectVector(c);
            return true;
        case ScriptOp::ExpectChildren: {
            const GameObject o = findScriptObject(engine_.scene(), c.path);
            const std::string got = o.valid() ? std::to_string(o.childCount()) : "no such object";
            check(c, o.valid() && std::to_string(o.childCount()) == c.value, c.path + " with " + c.value + " children", got);
            return true;
        }
        case ScriptOp::ExpectCollider: {
            const GameObject o = findScriptObject(engine_.scene(), c.path);
            const BoxCollider2D* box = o.collider();
            const std::string got = !o.valid() ? "no such object" : !box ? "none" : box->enabled ? "on" : "off";
            check(c, o.valid() && got == c.value, "collider of " + c.path + " " + c.value, got);
            return true;
        }
        case ScriptOp::ExpectPlaying:
        case ScriptOp::ExpectNotPlaying: {
            const bool want = c.op == ScriptOp::ExpectPlaying;
            const bool playing = engine_.isSoundPlaying(c.text);
            check(c, playing == want, c.text + (want ? " playing" : " not playing"), playing ? "playing" : "not playing");
            return true;
        }
        case ScriptOp::ExpectPage:
            expectEntry(c, backend_.pageCalls(), pageCursor_, "page call", "calls ");
            return true;
    }
    return true;
}

void ScenarioPlayer::expectField(const ScriptCommand& c) {
    const std::string expected = "field " + c.path + " " + c.component + " " + c.field + " == " + c.value;
    const GameObject o = findScriptObject(engine_.scene(), c.path);
    const Component* comp = o.valid() ? findComponent(o, c.component) : nullptr;
    const FieldDesc* field = comp ? comp->type().field(c.field) : nullptr;
    if (!field) {
        check(c, false, expected, !o.valid() ? "no such object" : "no " + c.component + " on " + c.path);
        return;
    }
    const std::string shown = field->show(*comp);
    check(c, shown == c.value, expected, shown);
}

namespace {

// The scale an object is drawn at: its own times every ancestor's, axis by axis.
Vec3 worldScale(GameObject o) {
    Vec3 s{1, 1, 1};
    for (; o.valid(); o = o.parent()) {
        const Vec3 l = o.localScale();
        s = {s.x * l.x, s.y * l.y, s.z * l.z};
    }
    return s;
}

std::string showVector(Vec3 v, bool withZ) {
    return "(" + FieldCodec<float>::show(v.x) + ", " + FieldCodec<float>::show(v.y) +
           (withZ ? ", " + FieldCodec<float>::show(v.z) : std::string()) + ")";
}

}  // namespace

void ScenarioPlayer::expectVector(const ScriptCommand& c) {
    const bool position = c.op == ScriptOp::ExpectPosition;
    const std::string what = std::string(c.world ? "world " : "") + (position ? "position" : "scale");
    const std::string expected = what + " of " + c.path + " " + showVector(c.vector, c.hasZ) +
                                 (c.tolerance != kDefaultTolerance ? " within " + FieldCodec<float>::show(c.tolerance) : "");
    const GameObject o = findScriptObject(engine_.scene(), c.path);
    if (!o.valid()) {
        check(c, false, expected, "no such object");
        return;
    }
    const Vec3 got = position ? (c.world ? o.position() : o.localPosition()) : (c.world ? worldScale(o) : o.localScale());
    auto near = [&](float a, float b) { return std::fabs(a - b) <= c.tolerance; };
    const bool ok = near(got.x, c.vector.x) && near(got.y, c.vector.y) && (!c.hasZ || near(got.z, c.vector.z));
    check(c, ok, expected, showVector(got, c.hasZ));
}

// Some entry containing the text (and the match is where `expect next` goes on from), exactly
// `count` of them, or one after the entry matched last.
void ScenarioPlayer::expectEntry(const ScriptCommand& c, const std::vector<std::string>& entries, size_t& cursor,
                                 const std::string& noun, const std::string& shown) {
    if (c.count >= 0) {
        const size_t n = countContaining(entries, c.text);
        check(c, n == static_cast<size_t>(c.count),
              std::to_string(c.count) + " " + noun + (c.count == 1 ? "" : "s") + " containing " + quoted(c.text),
              std::to_string(n));
        return;
    }
    const size_t from = c.next ? std::min(cursor, entries.size()) : 0;
    const size_t found = findFrom(entries, from, c.text);
    const bool hit = found < entries.size();
    if (hit) cursor = found + 1;
    check(c, hit, (c.next ? "another " : "a ") + noun + " containing " + quoted(c.text) +
                      (c.next ? " after the one matched last" : ""),
          shown + recent(entries, from));
}

// Sounds played since the last sound this command matched; a match moves past it, so a
// series of `expect sound` lines checks the order of the sounds too.
void ScenarioPlayer::expectSound(const ScriptCommand& c, bool played) {
    const auto& log = engine_.soundLog();
    size_t found = log.size();
    for (size_t i = soundCursor_; i < log.size() && found == log.size(); ++i)
        if (log[i] == c.text) found = i;
    const bool hit = found < log.size();
    if (played && hit) soundCursor_ = found + 1;
    check(c, hit == played, (played ? "sound " : "no sound ") + c.text + " since the last matched sound",
          played ? "played " + recent(log, soundCursor_) : c.text + " played");
}

}  // namespace eng
