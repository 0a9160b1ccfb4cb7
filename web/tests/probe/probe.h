// Components of the browser test's check scene. They exercise the web backend the way the
// game does (files and SyncFiles, page calls both ways, web requests, sound, addresses,
// the Escape key) and write what happened to the debug log, which the test reads through
// the page. Log lines start with "probe: ".
#pragma once

#include <string>

#include "platform/engine.h"

namespace probe {

// On the scene root: reads the save at start, answers vesta_call, fetches, watches keys
// and the probe sound.
class Probe : public eng::Component {
    ENG_COMPONENT(Probe)
public:
    eng::GameObject badge;   // gets the downloaded picture
    eng::GameObject pixels;  // gets a picture made at run time from pixels
    eng::Sound click;
    eng::Sprite cursor;

    void onCreate() override;
    void onUpdate() override;

    // Writes the save file (the room shown) and asks the page to flush it.
    static void save(eng::Engine& engine, const std::string& room);
    static std::string savePath(eng::Engine& engine);

private:
    bool soundWasPlaying_ = false;
};

// On a clickable object: logs press and release, then does its `action`.
class ProbeButton : public eng::Component {
    ENG_COMPONENT(ProbeButton)
public:
    // "show": hide `hide`, show `show`, save `room`; "link"; "sound"; "mute" (global pause)
    std::string action;
    eng::GameObject show, hide;
    std::string room;
    std::string address;          // for "link"

    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerUp(const eng::PointerEvent& e) override;
};

void registerProbeTypes(eng::ComponentRegistry& registry);

}  // namespace probe
