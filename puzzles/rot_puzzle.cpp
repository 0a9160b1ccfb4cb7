#include "puzzles/rot_puzzle.h"

#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/puzzle_util.h"
#include "state/Global.h"
#include "state/whole_number.h"

const eng::ComponentType& rot_puzzle::Type() {
    static const eng::ComponentType t = describe_puzzle<rot_puzzle>("rot_puzzle")
        .about("The dial puzzle: one button turns the dial round_mc by 45 degrees, another enters its angle; the angles entered must spell the answer.")
        .field("answer", &rot_puzzle::answer, "the angles to enter, each followed by a comma (\"270,180,225,\")")
        .field("mclip", &rot_puzzle::mclip, "when set, leaving the view turns the dial back")
        .field("round_mc", &rot_puzzle::round_mc, "the dial (its Property.val is its angle)")
        .op("rot_fun", &rot_puzzle::rot_fun, "turns the dial one step (its button)");
    return t;
}

rot_puzzle::rot_puzzle() : PuzzleBase(kRow) {}

void rot_puzzle::set_up() {
    if (!round_mc) engine().log().write("rot_puzzle " + gameObject().path() + ": no dial (round_mc)");
    puzzle::ensure_property(round_mc);
}

void rot_puzzle::rot_fun() {
    if (!rot_clk) return;
    rot_clk = false;
    const float a = round_mc.localRotation() + (clock_rot ? rot_angle : -rot_angle);
    int c = puzzle::round_half_even(a);
    if (c >= 360) c = 0;
    if (c == 135) clock_rot = true;
    else if (c == 0) clock_rot = false;
    if (Property* p = round_mc.get<Property>()) p->val = c;
    engine().tweens().rotate(round_mc, static_cast<float>(c), 0.2f);
    invoke("move_enab_fun", 0.2f);
}

void rot_puzzle::ok_fun() {
    if (solved()) return;  // an entry after the solving one turns nothing back
    rot_clk = false;
    Property* p = round_mc.get<Property>();
    clk_str += std::to_string(p ? p->val : 0) + ",";
    if (answer.compare(0, clk_str.size(), clk_str) == 0 && clue_holds()) {
        if (clk_str.size() < answer.size()) {
            rot_clk = true;  // right so far: go on
            return;
        }
        succeed();
        return;
    }
    // Wrong, past the end of the answer, or the clue not seen: start again from 0.
    clk_str.clear();
    engine().tweens().rotate(round_mc, 0, 0.2f);
    if (p) p->val = 0;
    clock_rot = false;
    invoke("move_enab_fun", 0.2f);
}

void rot_puzzle::onDisable() {
    PuzzleBase::onDisable();
    clock_rot = false;
}

void rot_puzzle::reset_pieces() {
    if (!mclip) return;
    rot_clk = true;
    clk_str.clear();
    engine().tweens().killAll(round_mc);
    round_mc.setLocalRotation(0);
    // The dial's value follows it back to 0, so that an entry after coming back enters
    // the angle the player sees.
    if (Property* p = round_mc.get<Property>()) p->val = 0;
}

void rot_puzzle::check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const {
    PuzzleBase::check_scene(self, report);
    std::string why;
    const auto entries = puzzle::comma_terminated(answer, &why);
    if (!entries) {
        report("answer", why + ": \"" + answer + "\"");
        return;
    }
    for (const std::string& e : *entries)
        if (!game::readWholeNumber(e, game::kWrittenNumber)) report("answer", "'" + e + "' is not a whole angle as the dial reports one");
}
