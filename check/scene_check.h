// `escape-room --check`: whether a scene can be finished, from what its components declare
// they need and give (state/play_facts.h). It checks references (rooms, views and items that
// must exist, the pictures of every collectable), numbers used twice, and, from a fresh
// start, what a player can reach as a fixed point over the facts: whatever can never be
// reached is named, and so is whatever the end does not need.
//
// A finding is one line `FILE:LINE: OBJECT/PATH: message`, at the line where the object
// starts in its file; a finding that does not stop the game being finished is a warning
// (`FILE:LINE: OBJECT/PATH: warning: message`).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/loader/scene_loader.h"

namespace check {

struct Finding {
    std::string file;
    int line = 0;
    std::string object;
    std::string message;
    bool warning = false;

    std::string text() const;
};

struct Report {
    std::vector<Finding> findings;  // by file and line

    bool ok() const;  // no finding but warnings
    std::string text() const;  // one line per finding
};

// Checks a loaded scene that has not started; `sources` as the loader gave them.
Report checkScene(eng::Engine& engine, const std::vector<eng::ObjectSource>& sources);

// Loads `sceneDir` on the headless backend with the components `registerComponents` adds
// (the game's) and checks it; a scene that does not load gives its load problems, each one
// a finding.
// (and warns of each text table that lacks keys of English, which it then shows in English,
// or holds keys that English does not, naming the keys).
Report checkSceneFolder(const std::string& sceneDir, const std::function<void(eng::ComponentRegistry&)>& registerComponents);

// The warnings about the tables (lang/TAG.json in `sceneDir`), added to `report`.
void textTableFindings(Report& report, const std::string& sceneDir, const eng::TextTables& tables);

}  // namespace check
