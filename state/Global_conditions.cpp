// Condition strings and the removal of used inventory objects.
#include "platform/engine.h"
#include "state/Global.h"
#include "state/condition.h"

namespace {

// Child k of `parent`, counting only children that are not about to be destroyed: two
// removals in one frame must not both find the first slot, which leaves only at frame end.
eng::GameObject liveChild(eng::GameObject parent, int k) {
    eng::Scene* scene = parent.scene();
    if (!scene) return {};
    for (int i = 0; i < parent.childCount(); ++i) {
        const eng::GameObject c = parent.child(i);
        if (scene->isBeingDestroyed(c.id())) continue;
        if (k-- == 0) return c;
    }
    return {};
}

}  // namespace

void Global::iobj_remove_conditions(const std::string& cond_str, const std::string& iobj_str) {
    if (iobj_str.empty() || iobj_str == "0") return;
    const auto items = parseRemovalList(iobj_str);
    if (!items) {
        engine().log().write("Removal list \"" + iobj_str + "\" is not a list of item numbers; nothing removed");
        return;
    }
    if (!cond_str.empty() && cond_str != "0") {
        std::vector<std::string> problems;
        const bool holds = conditionHolds(cond_str, {obj_arr, seen_arr, code_arr, door_arr}, &problems);
        for (auto& p : problems) engine().log().write(std::move(p));
        engine().log().write("Removal condition \"" + cond_str + "\" " + (holds ? "holds" : "does not hold"));
        if (!holds) return;
    }
    // One pending delayed removal: a later request within the delay overwrites the number.
    remove_iobj = (*items)[0];
    if (items->size() > 1) iobj_remove_fun((*items)[1]);
    invoke("iobj_remove_global", 0.5f);
}

void Global::iobj_remove_global() { iobj_remove_fun(remove_iobj); }

void Global::iobj_remove_fun(int remove_val) {
    const int k = inv_arr.indexOf(remove_val);
    if (k < 0) {
        engine().log().write("inventry obj remove problem...." + std::to_string(remove_val));
        return;
    }
    Play_Sound("iobj_remove_snd");
    // The slot is found by the entry's position, so it goes before the entry does.
    const eng::GameObject slot = liveChild(Boxes, k);
    if (auto* slots = box_add.gameObject().get<InventorySlots>()) {
        slots->i_remove(slot);
    } else if (slot) {
        engine().scene().destroy(slot);
    }
    inv_arr.removeAt(k);
    SaveGame();
}

bool Global::condition_check(int val1, int val2) {
    for (int64_t i = val1; i < int64_t{val1} + val2; ++i) {
        if (i < 0 || i >= static_cast<int64_t>(hit_arr.size())) {
            engine().log().write("condition_check: hit_arr has no entry " + std::to_string(i));
            return false;
        }
        if (!hit_arr[static_cast<size_t>(i)]) return false;
    }
    return true;
}
