#include "tests/loader/loader_support.h"

namespace loader_test {

const eng::ComponentType& Probe::Type() {
    static const eng::ComponentType t = eng::describe<Probe>("Probe")
        .provides<Switchable>("Switchable")
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("line", &Probe::line)
        .field("lines", &Probe::lines)
        .field("offset", &Probe::offset)
        .field("target", &Probe::target)
        .field("pic", &Probe::pic)
        .field("snd", &Probe::snd)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("peers", &Probe::peers)
        .field("switcher", &Probe::switcher)
        .field("elsewhere", &Probe::elsewhere)
        .field("list", &Probe::list)
        .field("numbers", &Probe::numbers)
        .field("entries", &Probe::entries);
    return t;
}

std::string scenePath(const std::string& name) { return std::string(ESCAPE_SOURCE_DIR) + "/tests/scenes/" + name; }

}  // namespace loader_test
