#include "items/Timed_Destroy.h"

#include "platform/engine.h"

const eng::ComponentType& Timed_Destroy::Type() {
    static const eng::ComponentType t = eng::describe<Timed_Destroy>("Timed_Destroy")
        .about("Ends its object life seconds after it is first shown: for copies of effect templates.")
        .field("life", &Timed_Destroy::life, "seconds the object lives (0 or more)")
        .check([](const Timed_Destroy& d, eng::ComponentCheck& c) {
            if (!(d.life >= 0)) c.problem("life", "a time of 0 s or more");
        });
    return t;
}

void Timed_Destroy::onCreate() { engine().scene().destroy(gameObject(), life); }
