#include "puzzles/NumberLock.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/puzzle_util.h"
#include "scenes/Click_fun.h"
#include "state/Global.h"
#include "state/scene_util.h"
#include "state/whole_number.h"


const eng::ComponentType& NumberLock::Type() {
    static const eng::ComponentType t = describe_puzzle<NumberLock>("NumberLock")
        .castsTo<WheelLock>()
        .about("The lock: a row of wheels or buttons (its children) set to a code; picture wheels, turning dials, counted buttons or buttons pressed in order. It always needs its view's clue.")
        .field("answer", &NumberLock::answer, "the code, one value per wheel each followed by a comma (\"4,0,7,\"); in order mode the press sequence")
        .field("saw_another_hint", &PuzzleBase::saw_another_hint, puzzle_about::kSawAnotherHint)
        .field("background_available", &NumberLock::background_available, "child 0 is a background: the wheels start at child 1")
        .field("iobj_remove", &PuzzleBase::iobj_remove, puzzle_about::kIobjRemove)
        .field("iobj_conditions", &PuzzleBase::iobj_conditions, puzzle_about::kIobjConditions)
        .field("rot_angle", &NumberLock::rot_angle, "not 0: turning dials, each click turns one this many degrees")
        .field("order_click", &NumberLock::order_click, "buttons pressed in order (a button's value is its name after the first character)")
        .field("click_count", &NumberLock::click_count, "counted buttons: each press counts for the button's number")
        .field("click_eff", &NumberLock::click_eff, "a short pulse on the clicked wheel")
        .field("Skip", &PuzzleBase::Skip, puzzle_about::kSkip);
    return t;
}

NumberLock::NumberLock() : PuzzleBase(kRow) { Skip = false; }

NumberLock::Mode NumberLock::mode() const {
    if (order_click) return Mode::Order;
    if (click_count) return Mode::Count;
    if (rot_angle != 0) return Mode::Rotation;
    return Mode::Step;
}

int NumberLock::turned(float rotation, float rot_angle, int wrap_at) {
    const float sum = rotation + rot_angle;
    if (!(std::fabs(sum) < 1e6f)) return 0;  // never a turn of the scene's (its check refuses it)
    int a = puzzle::round_half_even(sum);
    if (wrap_at != 0 && a >= wrap_at) a = 0;
    if (a >= 360) a = 0;
    return a;
}

int NumberLock::count_index(const std::string& name) const {
    const auto n = name.size() > 1 ? game::readWholeNumber(std::string_view(name).substr(1), game::kWrittenNumber) : std::nullopt;
    if (!n || *n < 1) return -1;
    const int i = background_available ? *n : *n - 1;
    return i < kValues ? i : -1;
}

void NumberLock::set_up() {
    eng::GameObject self = gameObject();
    for (int i = first_wheel(); i < self.childCount(); ++i) {
        eng::GameObject wheel = self.child(i);
        if (!wheel.get<Click_fun>()) wheel.add<Click_fun>();
        puzzle::ensure_collider(wheel);
    }
}

bool NumberLock::pick_open() const { return Global::mouse_enabled && Global::zoom && !Global::menu_open; }

void NumberLock::on_skip_click() {
    // The skip button is a button of the lock: input waits for the answer test.
    if (!skip_open()) return;
    Global::mouse_enabled = false;
    skip_fun();
}

void NumberLock::click_fun(eng::GameObject node) {
    ::Global* g = global();
    if (!g || solved()) return;
    Global::mouse_enabled = false;
    g->Play_Sound("Clk_snd");
    eng::Tweens& tw = engine().tweens();
    const int i = node.siblingIndex();
    switch (mode()) {
    case Mode::Order:
        if (Global::current_zoom == 0) {
            tw.killAll(node);
            tw.sequence().append(tw.fadeSprite(node, 1, 0.1f)).appendInterval(0.1f).append(tw.fadeSprite(node, 0, 0.1f));
        }
        game::hide(node.find("top"));
        game::show(node.find("bot"));
        val_get_arr.push_back(node.name().substr(std::min<size_t>(1, node.name().size())));
        break;
    case Mode::Count:
        if (const int k = count_index(node.name()); k >= 0) ++val_arr[static_cast<size_t>(k)];
        else engine().log().write("NumberLock: button " + node.path() + " has no number in its name");
        break;
    case Mode::Rotation: {
        const Property* p = node.get<Property>();
        const int a = turned(node.localRotation(), rot_angle, p ? p->pos : 0);
        if (i >= 0 && i < kValues) val_arr[static_cast<size_t>(i)] = a;
        tw.rotate(node, static_cast<float>(a), 0.2f);
        break;
    }
    case Mode::Step:
        if (i >= 0 && i < kValues) {
            int& v = val_arr[static_cast<size_t>(i)];
            const int was = v;
            v = v + 1 >= node.childCount() ? 0 : v + 1;
            roll(node, was, v);
        }
        break;
    }
    if (click_eff) {
        const eng::Vec3 s = node.localScale();
        tw.sequence().append(tw.scale(node, {s.x * 0.8f, s.y * 0.8f, s.z}, 0.1f)).append(tw.scale(node, s, 0.1f));
    }
    schedule_check(0.2f);
}

void NumberLock::roll(eng::GameObject wheel, int from, int to) {
    // Drawing only: the value is already `to`. The drum turns upward, as its arrow shows: the
    // old picture rises out of the window, squeezed, while the new one rises in from below.
    const int i = wheel.siblingIndex();
    if (i < 0 || i >= kValues) return;
    eng::Tween& r = rolls_[static_cast<size_t>(i)];
    r.kill(true);  // a roll under way ends first, its pictures back in place
    eng::GameObject out = wheel.child(from), in = wheel.child(to);
    game::show(in);
    if (out == in) return;
    eng::Tweens& tw = engine().tweens();
    const eng::Vec3 home = in.localPosition(), size = in.localScale(), out_home = out.localPosition(),
                    out_size = out.localScale();
    in.setLocalPosition({home.x, home.y - kRollRise, home.z});
    in.setLocalScale({size.x, 0, size.z});
    r = tw.sequence()
            .append(tw.moveLocalY(in, home.y, kRollTime))
            .join(tw.scale(in, size, kRollTime))
            .join(tw.moveLocalY(out, out_home.y + kRollRise, kRollTime))
            .join(tw.scale(out, {out_size.x, 0, out_size.z}, kRollTime))
            .onComplete([out, out_home, out_size]() mutable {
                game::hide(out);
                out.setLocalPosition(out_home);
                out.setLocalScale(out_size);
            });
}

void NumberLock::end_rolls() {
    for (eng::Tween& r : rolls_) r.kill(true);
}

void NumberLock::buttons_up() {
    eng::GameObject self = gameObject();
    for (int i = first_wheel(); i < self.childCount(); ++i) {
        game::show(self.child(i).find("top"));
        game::hide(self.child(i).find("bot"));
    }
}

bool NumberLock::sums_of_view_101() const {
    auto d = [this](int k) { return val_arr[static_cast<size_t>(k)]; };
    return d(1) + d(2) + d(3) == 6 && d(4) + d(5) + d(6) == 7 && d(7) + d(8) + d(9) == 8 &&
           d(1) + d(4) + d(10) == 8 && d(2) + d(5) + d(7) == 9 && d(3) + d(8) + d(11) == 7 &&
           d(6) + d(9) + d(12) == 6;
}

void NumberLock::check_fun() {
    std::string s;
    if (mode() == Mode::Order) {
        for (const std::string& v : val_get_arr) s += v + ",";
        if (answer.compare(0, s.size(), s) != 0) {  // not the beginning of the answer: start over
            val_get_arr.clear();
            buttons_up();
            game::rattle(gameObject(), wrong_shake_);  // the buttons spring back with a shake
            Global::mouse_enabled = true;
            return;
        }
    } else {
        const int wheels = std::min(gameObject().childCount(), kValues);
        for (int i = first_wheel(); i < wheels; ++i) s += std::to_string(val_arr[static_cast<size_t>(i)]) + ",";
    }
    if (view() == 101 && sums_of_view_101()) skip_val = true;
    if (s == answer || skip_val) {
        if (game::flagAt(Global::seen_arr, view())) {
            succeed();
            return;
        }
        val_get_arr.clear();
        hint_not_seen();
    }
    Global::mouse_enabled = true;
}

void NumberLock::reset_pieces() {
    end_rolls();  // the pictures back in their places before the wheels are set back
    val_get_arr.clear();
    eng::GameObject self = gameObject();
    const int wheels = std::min(self.childCount(), kValues);
    switch (mode()) {
    case Mode::Order: buttons_up(); break;
    case Mode::Rotation:
        for (int i = first_wheel(); i < wheels; ++i) {
            engine().tweens().killAll(self.child(i), true);  // a turn still under way ends first
            self.child(i).setLocalRotation(0);
        }
        break;
    case Mode::Step:
        for (int i = first_wheel(); i < wheels; ++i) {
            game::hide(self.child(i).child(val_arr[static_cast<size_t>(i)]));
            game::show(self.child(i).child(0));
        }
        break;
    case Mode::Count: break;
    }
    val_arr.fill(0);
}

// ---- Scene check ----

namespace {

std::string values_text(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += (s.empty() ? "" : ", ") + e;
    return s;
}

// The angles a dial shows from 0 on, click after click, until they repeat (each angle
// decides the next one).
std::set<int> dial_angles(float rot_angle, int wrap_at) {
    std::set<int> seen{0};
    for (int a = 0;;) {
        float r = std::fmod(static_cast<float>(a), 360.0f);
        if (r < 0) r += 360.0f;
        a = NumberLock::turned(r, rot_angle, wrap_at);
        if (!seen.insert(a).second) return seen;
    }
}

}  // namespace

void NumberLock::check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const {
    PuzzleBase::check_scene(self, report);
    const size_t first = static_cast<size_t>(first_wheel());
    const size_t children = self.childCount();
    const char* what = order_click || click_count ? "buttons" : "wheels";
    if (children <= first) {
        report("", std::string("no ") + what + " under the lock");
        return;
    }
    if (children > static_cast<size_t>(kValues)) {
        report("", "more than " + std::to_string(kValues) + " children: the lock keeps " + std::to_string(kValues) +
                       " values");
        return;
    }
    if (mode() == Mode::Rotation && !(std::fabs(rot_angle) < 360)) {
        report("rot_angle", "a turn of a full circle or more: " + std::to_string(rot_angle));
        return;
    }
    std::string why;
    const auto entries = puzzle::comma_terminated(answer, &why);
    if (!entries) {
        report("answer", why + ": \"" + answer + "\"");
        return;
    }

    if (mode() == Mode::Order) {
        std::vector<std::string> values;
        for (size_t i = first; i < children; ++i) {
            const std::string& name = self.childAt(i).nodeName();
            if (name.size() < 2) report("", "button '" + name + "' has no value after its first character");
            else values.push_back(name.substr(1));
        }
        for (const std::string& e : *entries)
            if (std::find(values.begin(), values.end(), e) == values.end())
                report("answer", "'" + e + "' is no button's value (the buttons give " + values_text(values) + ")");
        return;
    }

    const size_t wheels = children - first;
    if (entries->size() != wheels) {
        report("answer", std::to_string(entries->size()) + " values for " + std::to_string(wheels) + " " + what + ": \"" +
                             answer + "\"");
        return;
    }
    for (size_t k = 0; k < wheels; ++k) {
        const eng::StagedNode& wheel = self.childAt(first + k);
        const std::string& e = (*entries)[k];
        const auto v = game::readWholeNumber(e, game::kWrittenNumber);
        if (!v) {
            report("answer", "'" + e + "' is not a whole number as the lock writes one");
            continue;
        }
        switch (mode()) {
        case Mode::Count:
            if (count_index(wheel.nodeName()) < 0)
                report("", "button '" + wheel.nodeName() + "' has no number from 1 after its first character");
            if (*v < 0) report("answer", "a count below 0: " + e);
            break;
        case Mode::Step:
            if (wheel.childCount() == 0) report("", "wheel '" + wheel.nodeName() + "' has no pictures");
            else if (*v < 0 || static_cast<size_t>(*v) >= wheel.childCount())
                report("answer", "value " + e + " for wheel '" + wheel.nodeName() + "', which has " +
                                     std::to_string(wheel.childCount()) + " pictures");
            break;
        case Mode::Rotation: {
            const Property* p = wheel.get<Property>();
            const std::set<int> angles = dial_angles(rot_angle, p ? p->pos : 0);
            if (!angles.count(*v)) {
                std::string shown;
                for (int a : angles) shown += (shown.empty() ? "" : ", ") + std::to_string(a);
                report("answer", "dial '" + wheel.nodeName() + "' never stands at " + e + " (it shows " + shown + ")");
            }
            break;
        }
        case Mode::Order: break;
        }
    }
}
