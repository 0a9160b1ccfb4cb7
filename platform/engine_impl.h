// Internal state of the engine: the frame's systems.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/pointer_router.h"
#include "platform/scheduler.h"
#include "platform/trigger_contacts.h"

namespace eng {

struct Engine::Impl {
    Scheduler scheduler;
    PointerRouter pointer;
    TriggerContacts triggers;
    std::vector<ActiveObject> active;  // reused every frame
    // Web-request continuations hold it weakly: a reply that arrives after the engine is
    // gone is dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace eng
