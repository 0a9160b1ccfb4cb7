#include "check/scene_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

#include "platform/headless/headless_backend.h"
#include "platform/loader/text_tables.h"
#include "state/Global.h"
#include "state/play_facts.h"

namespace check {

namespace {

using facts::Fact;
using facts::Kind;

uint64_t key(eng::GameObject o) { return (uint64_t{o.id().index} << 32) | o.id().generation; }

// A fact as a set key: Shown facts by their object, the others by number.
using FactKey = std::tuple<int, int, uint64_t>;
FactKey factKey(const Fact& f) {
    return {static_cast<int>(f.kind), f.kind == Kind::Shown ? 0 : f.number, f.kind == Kind::Shown ? key(f.object) : 0};
}

struct Declared {
    eng::GameObject object;
    std::string type;
    std::unique_ptr<facts::Declaration> decl;
};

class Checker {
public:
    Checker(eng::Engine& engine, const std::vector<eng::ObjectSource>& sources) : engine_(engine) {
        for (const auto& s : sources)
            if (s.object) sources_[key(s.object)] = {s.file, s.line};
    }

    Report run() {
        const eng::GameObject root = engine_.scene().root();
        global_ = root.get<Global>();
        collect(root);
        if (global_) placeFacts();
        checkDeclarations();
        reachability();
        std::stable_sort(report_.findings.begin(), report_.findings.end(), [](const Finding& a, const Finding& b) {
            return std::tie(a.file, a.line) < std::tie(b.file, b.line);
        });
        return std::move(report_);
    }

private:
    void collect(eng::GameObject o) {
        if (const auto* list = o.components())
            for (const auto& c : *list)
                if (const facts::DeclareFn* fn = facts::declarationFor(*c)) {
                    auto d = std::make_unique<facts::Declaration>(*c, global_);
                    (*fn)(*c, *d);
                    declared_.push_back({o, c->type().name, std::move(d)});
                }
        for (int i = 0; i < o.childCount(); ++i) collect(o.child(i));
    }

    // The objects that a room, view or inner view fact shows.
    void placeFacts() {
        for (const Declared& d : declared_)
            for (const Fact& f : d.decl->owned()) {
                eng::GameObject place;
                if (f.kind == Kind::Room) place = facts::roomObject(*global_, f.number);
                else if (f.kind == Kind::View) place = facts::viewObject(*global_, f.number);
                else if (f.kind == Kind::Inner) place = facts::innerObject(*global_, f.number);
                if (place) places_.emplace(key(place), f);
            }
    }

    void add(eng::GameObject o, const std::string& type, std::string message, bool warning) {
        Finding f;
        if (const auto it = sources_.find(key(o)); it != sources_.end()) {
            f.file = it->second.first;
            f.line = it->second.second;
        }
        f.object = o.path().empty() ? "#root" : o.path();
        f.message = (type.empty() ? "" : type + ": ") + std::move(message);
        f.warning = warning;
        report_.findings.push_back(std::move(f));
    }

    static bool numbered(Kind k) { return k != Kind::Shown && k != Kind::End && k != Kind::Solved; }

    void checkDeclarations() {
        std::map<FactKey, const Declared*> owners;
        for (const Declared& d : declared_) {
            for (const std::string& p : d.decl->problems()) add(d.object, d.type, p, false);
            for (const Fact& f : d.decl->owned()) {
                if (!numbered(f.kind)) continue;
                const auto [it, fresh] = owners.emplace(factKey(f), &d);
                if (!fresh && it->second->object != d.object)
                    add(d.object, d.type, facts::describe(f) + " is also " + it->second->object.path() + "'s", false);
            }
        }
        for (const Declared& d : declared_)
            for (const auto& r : d.decl->references())
                if (!owners.count(factKey(r.fact))) {
                    const char* missing = r.fact.kind == Kind::Item   ? "no collectable is that item"
                                          : r.fact.kind == Kind::Room ? "there is no such room"
                                                                      : "there is no such view";
                    add(d.object, d.type, r.why + ", but " + missing, false);
                }
    }

    bool holds(const Fact& f) const { return known_.count(factKey(f)) > 0; }

    // The outermost object between the root and `o` that is hidden and shown by no fact yet.
    eng::GameObject blocker(eng::GameObject o) const {
        eng::GameObject blocked;
        for (eng::GameObject x = o; x; x = x.parent()) {
            if (x.activeSelf() || holds(facts::shown(x))) continue;
            const auto place = places_.find(key(x));
            if (place != places_.end() && holds(place->second)) continue;
            blocked = x;
        }
        return blocked;
    }

    // The fixed point from a fresh start with the rules of `left_out` (an index into
    // declared_, or none) taken away; fills known_ and fired_.
    void fixedPoint(size_t left_out) {
        known_.clear();
        fired_.assign(declared_.size(), {});
        for (size_t i = 0; i < declared_.size(); ++i) fired_[i].assign(declared_[i].decl->rules().size(), false);
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < declared_.size(); ++i) {
                if (i == left_out) continue;
                const Declared& d = declared_[i];
                const auto& rules = d.decl->rules();
                for (size_t r = 0; r < rules.size(); ++r) {
                    if (fired_[i][r] || blocker(d.object)) continue;
                    const auto& needs = rules[r].needs;
                    if (!std::all_of(needs.begin(), needs.end(), [this](const Fact& f) { return holds(f); })) continue;
                    fired_[i][r] = true;
                    changed = true;
                    for (const Fact& f : rules[r].gives) known_.insert(factKey(f));
                }
            }
        }
    }

    std::string describeBlocker(eng::GameObject b) const {
        const auto place = places_.find(key(b));
        return b.path() + (place != places_.end() ? " (" + facts::describe(place->second) + ")" : "") + " is never shown";
    }

    void reachability() {
        const size_t none = declared_.size();
        fixedPoint(none);
        const bool ends = holds(facts::end());
        const auto full = known_;
        const auto fired = fired_;
        bool anyEnd = false;
        std::set<FactKey> needed;  // every fact some rule needs
        for (const Declared& d : declared_)
            for (const auto& rule : d.decl->rules()) {
                for (const Fact& f : rule.needs) needed.insert(factKey(f));
                for (const Fact& f : rule.gives) anyEnd = anyEnd || f.kind == Kind::End;
            }
        if (!anyEnd && global_) add(global_->gameObject(), "", "nothing in the scene ends the game", false);

        for (size_t i = 0; i < declared_.size(); ++i) {
            const Declared& d = declared_[i];
            const auto& rules = d.decl->rules();
            if (rules.empty()) continue;
            const bool any = std::find(fired[i].begin(), fired[i].end(), true) != fired[i].end();
            bool givesEnd = false;
            for (const auto& rule : rules)
                for (const Fact& f : rule.gives) givesEnd = givesEnd || f.kind == Kind::End;
            if (givesEnd && !ends) add(d.object, d.type, "the end cannot be reached from a fresh start", false);
            if (any) continue;
            known_ = full;
            std::string why;
            if (const eng::GameObject b = blocker(d.object)) {
                why = "never reachable: " + describeBlocker(b);
            } else {
                const facts::Rule& rule = rules.front();
                std::string unmet;
                for (const Fact& f : rule.needs)
                    if (!holds(f)) unmet += (unmet.empty() ? "" : ", ") + facts::describe(f);
                why = "never " + rule.what + ": needs " + unmet;
            }
            add(d.object, d.type, why, ends);
        }

        // Whatever the end does not need: the end is still reached without it.
        if (ends) {
            for (size_t i = 0; i < declared_.size(); ++i) {
                const Declared& d = declared_[i];
                if (d.decl->isPassage() || std::find(fired[i].begin(), fired[i].end(), true) == fired[i].end()) continue;
                fixedPoint(i);
                if (holds(facts::end())) add(d.object, d.type, "not needed for the end", true);
            }
        }
        // Clues that no puzzle asks for.
        for (size_t i = 0; i < declared_.size(); ++i) {
            const Declared& d = declared_[i];
            for (const auto& rule : d.decl->rules())
                for (const Fact& f : rule.gives)
                    if (f.kind == Kind::Seen && !needed.count(factKey(f)))
                        add(d.object, d.type, facts::describe(f) + " is set but no puzzle needs it", true);
        }
        known_ = full;
    }

    eng::Engine& engine_;
    Global* global_ = nullptr;
    std::unordered_map<uint64_t, std::pair<std::string, int>> sources_;
    std::vector<Declared> declared_;
    std::unordered_map<uint64_t, Fact> places_;
    std::set<FactKey> known_;
    std::vector<std::vector<bool>> fired_;
    Report report_;
};

}  // namespace

std::string Finding::text() const {
    const std::string place = line > 0 ? file + ":" + std::to_string(line) : file;
    return place + ": " + (object.empty() ? "" : object + ": ") + (warning ? "warning: " : "") + message;
}

bool Report::ok() const {
    return std::all_of(findings.begin(), findings.end(), [](const Finding& f) { return f.warning; });
}

std::string Report::text() const {
    std::string out;
    for (const Finding& f : findings) out += f.text() + "\n";
    return out;
}

Report checkScene(eng::Engine& engine, const std::vector<eng::ObjectSource>& sources) {
    return Checker(engine, sources).run();
}

Report checkSceneFolder(const std::string& sceneDir,
                        const std::function<void(eng::ComponentRegistry&)>& registerComponents) {
    eng::HeadlessBackend backend(eng::PlatformKind::Desktop, "");
    eng::Engine engine(backend);
    registerComponents(engine.registry());
    std::vector<eng::ObjectSource> sources;
    const eng::LoadResult loaded = eng::loadScene(engine, sceneDir, &sources);
    if (!loaded.ok()) {
        Report report;
        for (const eng::LoadProblem& p : loaded.problems) {
            Finding f;
            f.file = p.file;
            f.line = p.line;
            f.object = p.object;
            f.message = (p.field.empty() ? "" : p.field + ": ") + p.message;
            report.findings.push_back(std::move(f));
        }
        return report;
    }
    Report report = checkScene(engine, sources);
    textTableFindings(report, sceneDir, engine.texts().tables());
    return report;
}

void textTableFindings(Report& report, const std::string& sceneDir, const eng::TextTables& tables) {
    const auto en = tables.find(eng::kFallbackLanguage);
    if (en == tables.end()) return;
    const auto list = [](const std::vector<std::string>& keys) {
        std::string s;
        for (const std::string& k : keys) s += (s.empty() ? "" : ", ") + k;
        return s;
    };
    for (const auto& [tag, table] : tables) {
        if (tag == eng::kFallbackLanguage) continue;
        const eng::TableGaps gaps = eng::tableGaps(table, en->second);
        Finding f;
        f.file = (sceneDir.empty() ? std::string(".") : sceneDir) + "/lang/" + tag + ".json";
        f.line = 1;
        f.object = tag;
        f.warning = true;
        if (!gaps.missing.empty()) {
            f.message = std::to_string(gaps.missing.size()) + " keys of English missing, shown in English: " + list(gaps.missing);
            report.findings.push_back(f);
        }
        if (!gaps.unknown.empty()) {
            f.message = std::to_string(gaps.unknown.size()) + " keys that English does not have, never shown: " + list(gaps.unknown);
            report.findings.push_back(f);
        }
    }
}

}  // namespace check
