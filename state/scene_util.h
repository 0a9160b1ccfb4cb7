// Small helpers shared by the game's components of every area.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/tween.h"

namespace game {


// Splits at ",": "3,7" gives {"3", "7"}; "" gives {}.
std::vector<std::string> splitCommas(std::string_view s);

// Sets the seen flag of every number in a comma-separated list ("3,7"), in order, and runs
// `after` after each one (rooms and triggers save there). A piece that is not a flag number
// is skipped with a debug-log line naming `owner`.
void setSeenFlags(eng::Engine& engine, std::string_view list, const std::string& owner,
                  const std::function<void()>& after = {});

// Sets an object active or inactive when it exists.
inline void show(eng::GameObject o) { o.setActive(true); }
inline void hide(eng::GameObject o) { o.setActive(false); }

// A short shake of `o` about where it stands, sideways by `reach` of the picture's height each
// way: drawing only, it ends where it began. `keep` holds the shake, so that a new one first
// ends the last one in place (a shake started mid-shake would take the shaken place as home).
constexpr float kRattleReach = 0.009f, kRattleTime = 0.3f;
void rattle(eng::GameObject o, eng::Tween& keep, float reach = kRattleReach, float seconds = kRattleTime);

// Flag n of a flag array; false when the array has no entry n (a loaded file may hold
// shorter arrays, and scene numbers may be wrong).
bool flagAt(const std::vector<bool>& flags, int n);
// Sets flag n; false, and nothing changes, when the array has no entry n.
bool setFlagAt(std::vector<bool>& flags, int n);

// An object's animation, when it has one with at least one clip; playAnimation starts its
// default clip (or its first one) and does nothing without one.
bool hasAnimation(eng::GameObject o);
void playAnimation(eng::GameObject o);

}  // namespace game
