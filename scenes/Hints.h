// Hints for the player, given from the settings menu.
//
// `Hints` holds, for one room ("BgN"), zoom view ("zoomN") or inner view ("innerK"), up to
// three hints in the order they are given: a nudge, where the clue lies, the answer.
// `Hint_Panel` is the panel that gives them: `show_hint` finds the place the player is in
// (the open inner view, else the open zoom view, else the room shown) and shows the first
// hint of it not yet given, or the last one once all are out; `more` gives the next one of
// the same place, `close` hides the panel. A place with no hints says so. How far each
// place has got is kept for the run only (hints are help: the save file does not hold them,
// and `--check` knows nothing of them since they change nothing a player can reach).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/field_table.h"

class Hints : public eng::Component {
    ENG_COMPONENT(Hints)
public:
    static constexpr size_t max_hints = 3;
    eng::GameObject place;           // the room or view these hints are for
    std::vector<eng::TextKey> hints;  // 1 to 3: nudge, where the clue is, the answer
};

class Hint_Panel : public eng::Component {
    ENG_COMPONENT(Hint_Panel)
public:
    eng::GameObject places;   // its children carry the Hints
    eng::GameObject title;    // a text part: "Hint 2 of 3"
    eng::GameObject text;     // a text part: the hint
    eng::GameObject more_btn; // shown while the place has another hint
    eng::TextKey none_text{"ui.hints.none"};

    void show_hint();  // opens the panel on the player's place
    void more();
    void close();

    // The object of the place the player is in now (none before the game starts).
    eng::GameObject current_place() const;
    // The Hints of `place`, or null.
    const Hints* hints_for(eng::GameObject place) const;
    // How many hints of `place` have been given this run.
    int given(eng::GameObject place) const;

private:
    void show_current();
    eng::GameObject shown_place_;
    std::map<std::string, int> given_;  // by the place's path
};
