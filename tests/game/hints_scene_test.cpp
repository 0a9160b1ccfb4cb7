// What the loader reports about a scene's hints: a place holds one to three hints (keys of
// the text tables), none of them empty, and a scene with any other is refused with the
// object's path.
#include "tests/game/game_support.h"

namespace gametest {
namespace {

// `objects` beside an object "Bg1", the place the hints name.
std::vector<std::string> problemsOf(const std::string& objects) {
    return sceneProblems(R"({"name": "Bg1"}, )" + objects);
}

TEST(HintsScene, APlaceHoldsOneToThreeHintsNoneEmpty) {
    const struct {
        const char* what;
        std::string hints;
        std::vector<std::string> problems;
    } cases[] = {
        {"one", R"(["hints.bg1.1"])", {}},
        {"three", R"(["hints.bg1.1", "hints.bg1.2", "hints.bg1.3"])", {}},
        {"none", "[]", {"t.json: h: Hints.hints: 0 hints; a place has 1 to 3"}},
        {"four", R"(["hints.bg1.1", "hints.bg1.2", "hints.bg1.3", "hints.bg2.1"])",
         {"t.json: h: Hints.hints: 4 hints; a place has 1 to 3"}},
        {"an empty one", R"(["hints.bg1.1", ""])", {"t.json: h: Hints.hints[1]: an empty hint"}},
        {"a text, not its key", R"(["Look closer at the clock."])",
         {"t.json: h: Hints.hints[0]: no text 'Look closer at the clock.' in lang/en.json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(problemsOf(R"({"name": "h", "components": [{"type": "Hints", "place": "Bg1", "hints": )" + c.hints + "}]}"),
                  c.problems);
    }
}

}  // namespace
}  // namespace gametest
