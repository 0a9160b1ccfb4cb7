// Delayed calls of component operations by name, run at the frame's delayed-calls stage.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/field_table.h"

namespace eng {

class Scheduler {
public:
    // `period` >= 0 repeats the call every `period` seconds after the first one.
    void add(Component& c, const OpDesc& op, double due, float period, uint64_t frame);
    // Runs the calls due at `now` that were scheduled before frame `frame`, by due time
    // and then by order of scheduling. Calls scheduled while they run wait for a later frame.
    void runDue(double now, uint64_t frame);
    size_t pending() const;

private:
    struct Call {
        GameObject owner;  // guards `target`: a component goes only with its object
        Component* target;
        const OpDesc* op;
        double due;
        float period;
        uint64_t frame;  // the frame in which it was (re)scheduled
        uint64_t seq;
    };
    std::vector<Call> calls_;
    uint64_t nextSeq_ = 0;
};

}  // namespace eng
