#include "items/items_area.h"

#include "items/HitScript.h"
#include "items/Door_script.h"
#include "items/Inventory_Script.h"
#include "items/Object_Collect.h"
#include "items/Property.h"
#include "items/Timed_Destroy.h"
#include "items/box_add.h"
#include "items/end_screens.h"
#include "state/Global.h"

void register_items(eng::ComponentRegistry& registry) {
    for (const eng::ComponentType* t :
         {&Property::Type(), &Object_Collect::Type(), &box_add::Type(), &Inventory_Script::Type(), &HitScript::Type(),
          &Door_script::Type(), &AndroidComplete::Type(), &GameComplete::Type(), &Timed_Destroy::Type()})
        registry.add(*t);
    // Global's item operations (obj_col_eff_fun) take an object, so none is scheduled by name.
    Global::addPart({.area = "items",
                     .needs = {{"box_add", "Object_Collect", "the inventory column that collected items go to"}}});
}
