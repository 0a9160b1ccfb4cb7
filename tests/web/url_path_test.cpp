#include "platform/web/url_path.h"

#include <gtest/gtest.h>

namespace eng::web {
namespace {

TEST(EncodeUrlPath, KeepsPlainNamesAndEscapesTheRest) {
    const std::pair<const char*, const char*> cases[] = {
        {"pictures/room_1/door-2.png", "pictures/room_1/door-2.png"},
        {"pictures/big door.svg", "pictures/big%20door.svg"},
        {"a#b?c%d.png", "a%23b%3Fc%25d.png"},
        {"caf\xC3\xA9.png", "caf%C3%A9.png"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(encodeUrlPath(in), out) << in;
}

}  // namespace
}  // namespace eng::web
