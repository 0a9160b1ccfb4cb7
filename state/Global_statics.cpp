// The class-wide fields of Global, defined and given their program-start values from their
// one list (state/Global.h): resetStatics runs once during static initialisation and again
// whenever tests ask.
#include "state/Global.h"

#include "escape_version.h"
#include "platform/engine.h"

#define GLOBAL_DEFINE_CLASS_WIDE(type, name, initial) type Global::name;
GLOBAL_CLASS_WIDE_FIELDS(GLOBAL_DEFINE_CLASS_WIDE)
GLOBAL_PRIVATE_CLASS_WIDE_FIELDS(GLOBAL_DEFINE_CLASS_WIDE)
#undef GLOBAL_DEFINE_CLASS_WIDE

void Global::resetStatics() {
#define GLOBAL_RESET_CLASS_WIDE(type, name, initial) name = initial;
    GLOBAL_CLASS_WIDE_FIELDS(GLOBAL_RESET_CLASS_WIDE)
    GLOBAL_PRIVATE_CLASS_WIDE_FIELDS(GLOBAL_RESET_CLASS_WIDE)
#undef GLOBAL_RESET_CLASS_WIDE
}

Global::SaveData Global::saveData() {
    return {hit_arr, obj_eff_arr1, obj_arr, seen_arr, code_arr, door_arr, inv_arr, resume};
}

void Global::applySaveData(SaveData d) {
    hit_arr = std::move(d.hit_arr);
    obj_eff_arr1 = std::move(d.obj_eff_arr1);
    obj_arr = std::move(d.obj_arr);
    seen_arr = std::move(d.seen_arr);
    code_arr = std::move(d.code_arr);
    door_arr = std::move(d.door_arr);
    inv_arr = std::move(d.inv_arr);
    resume = d.resume;
}

namespace {
// Program start: the definitions above are initialised before this line runs.
const bool kStaticsReady = (Global::resetStatics(), eng::registerStaticsReset(&Global::resetStatics), true);
}  // namespace
