#include "services/small_components.h"

const eng::ComponentType& try_script::Type() {
    static const eng::ComponentType t = eng::describe<try_script>("try_script")
        .about("No behaviour: a marker that scene objects may carry.");
    return t;
}
