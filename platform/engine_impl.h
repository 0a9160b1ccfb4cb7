// Internal state of the engine: the frame's systems.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/draw_list_builder.h"
#include "platform/engine.h"
#include "platform/pointer_router.h"
#include "platform/scheduler.h"
#include "platform/trigger_contacts.h"

namespace eng {

struct Engine::Impl {
    Scheduler scheduler;
    PointerRouter pointer;
    TriggerContacts triggers;
    // The colliders' world boxes, shared by the pointer and the trigger contacts.
    ColliderBoxes colliders;
    // The frame on screen (presented last), brought up to date in place each step; its
    // storage is reused from frame to frame.
    DrawList frame;
    uint64_t framesPresented = 0;
    // Builds the frames' draw lists; keeps what it wrote into `frame`.
    DrawListBuilder drawing;
    // The transition in progress, if any: what it lays over the frames and from when.
    struct RunningTransition {
        Transition settings;
        double start = 0;
        std::shared_ptr<const DrawList> previous;
    };
    std::optional<RunningTransition> transition;
    // Whether texts are drawn for a phone's screen (Engine::phoneScreen), asked once.
    std::optional<bool> phoneScreen;
    // Web-request continuations hold it weakly: a reply that arrives after the engine is
    // gone is dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Time limits of web requests in flight, in game time.
    struct Deadline {
        double due;
        std::function<void()> expire;
        std::shared_ptr<bool> settled;  // answered (or expired): the entry goes
    };
    std::vector<Deadline> deadlines;
    // Frame captures asked for in this step, and those taken, waiting for the next step.
    struct CaptureRequest {
        std::vector<std::pair<int, int>> sizes;
        std::function<void(std::vector<FrameCapture>)> done;
    };
    std::vector<CaptureRequest> captureRequests;
    std::vector<std::pair<std::vector<FrameCapture>, std::function<void(std::vector<FrameCapture>)>>> capturesDone;
    // The last capture taken at each size: a frame that draws the same (and whose pictures
    // made at run time have the same pixels) is captured as that one again, not drawn anew.
    struct LastCapture {
        int width = 0, height = 0;
        DrawList frame;
        uint64_t pixels = 0;  // the run-time pictures' revisions, summed
        std::vector<uint8_t> rgba;
    };
    std::vector<LastCapture> lastCaptures;
};

}  // namespace eng
