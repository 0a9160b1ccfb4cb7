// Internal state of the scene, shared by the scene's source files (hierarchy and events in
// scene.cpp, instantiate and destruction in scene_lifetime.cpp).
#pragma once

#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/scene.h"

namespace eng {

struct Scene::Impl {
    // A deque keeps every slot at a fixed address while new slots are added, so a handler
    // creating objects never moves the data of the object whose event is running.
    std::deque<ObjectData> slots;
    std::vector<uint32_t> freeSlots;
    size_t liveCount = 0;
    ObjectId root;
    std::vector<ObjectId> templates;

    std::unordered_set<const Component*> liveComponents;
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

    std::vector<ActiveObject> scratch;  // reused by the every-frame steps
};

// Seconds of tolerance when comparing due times with the clock, so that float delays and
// frame times that add up to the same instant count as due.
constexpr double kDueTolerance = 1e-6;

}  // namespace eng
