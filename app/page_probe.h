// The browser test's window into the running game on the web build. The page calls the
// game's page function "escape_probe" with a question; the answer comes back as one debug
// line "probe: QUESTION = ANSWER" (the page keeps the log). It only reads: nothing asked
// changes the game. Questions:
//   time            the game clock, seconds
//   locate PATH     "active ACTIVE collider STATE X Y": ACTIVE 1 when the object is active in
//                   the hierarchy, else 0; STATE on, off or none; X Y the centre of its
//                   collider (or its position) in world units; "missing" when there is none
//   global NAME     a game global as scenario scripts read it (readGameGlobal)
//   children PATH   the object's number of children
//   picture PATH    the name of the picture its sprite (or else its image) shows: the file
//                   in the scene, or the name given to one made at run time (a downloaded
//                   icon); "none"
//   text PATH       the text its text part shows; "missing" when it has none
//   language        the language the game shows (a table's tag)
#pragma once

#include <string>
#include <string_view>

namespace eng {
class Engine;
}

std::string answerProbe(eng::Engine& engine, std::string_view question);

// Exposes "escape_probe" to the page.
void exposeProbe(eng::Engine& engine);
