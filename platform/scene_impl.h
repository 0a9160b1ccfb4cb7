// Internal state of the scene, shared by the scene's source files (hierarchy and events in
// scene.cpp, instantiate and destruction in scene_lifetime.cpp).
#pragma once

#include <memory>
#include <vector>

#include "platform/scene.h"

namespace eng {

struct Scene::Impl {
    std::vector<uint32_t> freeSlots;
    ObjectId root;
    std::vector<ObjectId> templates;
    // Components of released objects, freed at the end of the frame.
    std::vector<std::unique_ptr<Component>> graveyard;

    // Components whose onEnable ran and that have not started yet. The owner handle guards
    // the pointer: components only go with their object.
    struct PendingStart {
        ObjectId owner;
        Component* component;
    };
    std::vector<PendingStart> pendingStarts;

    std::vector<ObjectId> pendingDestroy;
    struct DelayedDestroy {
        ObjectId id;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroy;

    // The active list as last walked (see Scene::activeObjects), and the versions it has.
    std::vector<ActiveObject> active;
    ActiveParts parts;
    // The every-frame steps due in this pass (storage kept from frame to frame).
    std::vector<std::pair<ObjectId, Component*>> updateList;
    uint64_t activeVersion = 0, transformsVersion = 0;
    uint32_t worldPass = 0;
};

// Seconds of tolerance when comparing due times with the clock, so that float delays and
// frame times that add up to the same instant count as due.
constexpr double kDueTolerance = 1e-6;

}  // namespace eng
