#include "state/scene_util.h"

#include <cmath>

#include "platform/engine.h"
#include "state/Global.h"
#include "state/condition.h"
#include "state/whole_number.h"

namespace game {

std::vector<std::string> splitCommas(std::string_view s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(',', start);
        out.emplace_back(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

void setSeenFlags(eng::Engine& engine, std::string_view list, const std::string& owner,
                  const std::function<void()>& after) {
    for (const std::string& piece : splitCommas(list)) {
        const auto n = game::readWholeNumber(piece, game::kTypedNumber);
        if (!n || *n < 0 || *n >= static_cast<int>(Global::seen_arr.size())) {
            engine.log().write(owner + ": not a seen flag number: '" + piece + "'");
            continue;
        }
        Global::seen_arr[static_cast<size_t>(*n)] = true;
        if (after) after();
    }
}

}  // namespace game

namespace game {

void rattle(eng::GameObject o, eng::Tween& keep, float reach, float seconds) {
    keep.kill(true);
    if (!o || !o.scene()) return;
    // The shake moves the local position: the reach in the parent's units.
    float scale = 1;
    if (const eng::GameObject parent = o.parent()) {
        const eng::Affine2 m = parent.worldMatrix();
        scale = std::sqrt(m.a * m.a + m.b * m.b);
    }
    eng::Engine& e = o.scene()->engine();
    const float world = reach * e.camera().height;
    const float r = scale > 0 ? world / scale : world;
    keep = e.tweens().shakePosition(o, seconds, {r, r * 0.3f, 0}, 30, 20, false, true);
}

bool flagAt(const std::vector<bool>& flags, int n) {
    return n >= 0 && static_cast<size_t>(n) < flags.size() && flags[static_cast<size_t>(n)];
}

bool setFlagAt(std::vector<bool>& flags, int n) {
    if (n < 0 || static_cast<size_t>(n) >= flags.size()) return false;
    flags[static_cast<size_t>(n)] = true;
    return true;
}

bool hasAnimation(eng::GameObject o) {
    const eng::Animation* a = o.animation();
    return a && !a->clips.empty();
}

void playAnimation(eng::GameObject o) {
    eng::Animation* a = o.animation();
    if (!a || a->clips.empty()) return;
    a->play(a->clips.count(a->defaultClip) ? a->defaultClip : a->clips.begin()->first);
}

}  // namespace game
