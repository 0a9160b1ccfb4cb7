// Writing a dragged object's numbers back into its scene file: only that array's numbers
// change, in the object named on its line, never a nested object's or a comment's member of
// the same key; everything else in the text stays byte for byte.
#include <gtest/gtest.h>

#include "platform/loader/json_number_edit.h"

namespace number_edit_test {

// One edit and the text it must give. The object is picked by line and name together: one line may
// hold two objects, as in TheNamedOneOfTwoOnALine, so the line alone would not decide.
struct EditCase {
    const char* name;
    std::string text;
    // Counted from 1: in SpreadOverLines object b opens on the third line, after two newlines.
    int line;
    const char* object;
    // The path of members from the object down to its array. A missing last member is added, but a
    // missing one on the way, as the collider in NoColliderIsRefused, makes the edit fail.
    std::vector<std::string_view> keys;
    // Two numbers in these cases. A longer array keeps its further entries, so [1, 2, 7] given -3
    // and 0.5 becomes [-3, 0.5, 7], while the shorter [1] is replaced by both numbers.
    std::vector<double> values;
    std::string expected;  // empty: the edit is refused and says why
};

class NumberEditCase : public testing::TestWithParam<EditCase> {};

TEST_P(NumberEditCase, ChangesOnlyThatArray) {
    const EditCase& c = GetParam();
    const eng::NumberEdit edit = eng::editObjectNumbers(c.text, c.line, c.object, c.keys, c.values);
    if (c.expected.empty()) {
        // The streamed text is evaluated only when the check fails, which is just when there is a
        // text to dereference.
        EXPECT_FALSE(edit.text) << *edit.text;
        EXPECT_FALSE(edit.why.empty());
        return;
    }
    // Ends the test on a refusal, since the next check dereferences the text.
    ASSERT_TRUE(edit.text) << edit.why;
    EXPECT_EQ(*edit.text, c.expected);
}

// Both paths must stand above kNumberEdits, which copies them while it is initialised at start-up;
// below it they would not be built yet.
const std::vector<std::string_view> kPosition{"position"};
const std::vector<std::string_view> kSize{"collider", "size"};

// Expected texts are written out whole, so a lost blank or newline fails the case. An absent array
// goes right after the name, or first in the collider, and is followed by a comma only where
// another member comes next.
const EditCase kNumberEdits[] = {
    {"PresentOnOneLine", R"({"name": "a", "position": [1.5, -2], "rotation": 3})", 1, "a", kPosition, {4, 5.25},
     R"({"name": "a", "position": [4, 5.25], "rotation": 3})"},
    {"KeepsTheZ", R"({"name": "a", "position": [1, 2, 7]})", 1, "a", kPosition, {-3, 0.5},
     R"({"name": "a", "position": [-3, 0.5, 7]})"},
    {"SpreadOverLines", "{\n  \"children\": [\n    {\"name\": \"b\",\n     \"position\": [\n  10.0 ,\n  20.0\n ]}\n  ]\n}",
     3, "b", kPosition, {11, 22}, "{\n  \"children\": [\n    {\"name\": \"b\",\n     \"position\": [\n  11 ,\n  22\n ]}\n  ]\n}"},
    {"AbsentIsAddedAfterTheName", "{\"name\": \"a\",\n \"sprite\": {}}", 1, "a", kPosition, {1, 2},
     "{\"name\": \"a\", \"position\": [1, 2],\n \"sprite\": {}}"},
    {"CommentKeysAreNotTheMember",
     R"({"//": "position: [0, 0]", "//position": [9, 9], "name": "a", "position": [1, 2]})", 1, "a", kPosition, {3, 4},
     R"({"//": "position: [0, 0]", "//position": [9, 9], "name": "a", "position": [3, 4]})"},
    {"ACommentKeyAloneIsNoPosition", R"({"name": "a", "//position": [9, 9]})", 1, "a", kPosition, {3, 4},
     R"({"name": "a", "position": [3, 4], "//position": [9, 9]})"},
    {"NestedObjectWithTheSameKey",
     R"({"name": "a", "sprite": {"position": [5, 5]}, "children": [{"name": "c", "position": [6, 6]}]})", 1, "a",
     kPosition, {1, 2},
     R"({"name": "a", "position": [1, 2], "sprite": {"position": [5, 5]}, "children": [{"name": "c", "position": [6, 6]}]})"},
    {"TheNamedOneOfTwoOnALine", R"([{"name": "a", "position": [1, 1]}, {"name": "b", "position": [2, 2]}])", 1, "b",
     kPosition, {7, 8}, R"([{"name": "a", "position": [1, 1]}, {"name": "b", "position": [7, 8]}])"},
    {"ANameInAStringIsNoObject", "[\"{\\\"name\\\": \\\"a\\\"}\",\n {\"name\": \"a\", \"position\": [1, 1]}]", 2, "a",
     kPosition, {0, -0.0001}, "[\"{\\\"name\\\": \\\"a\\\"}\",\n {\"name\": \"a\", \"position\": [0, 0]}]"},
    {"ShortArrayIsWrittenWhole", R"({"name": "a", "position": [1]})", 1, "a", kPosition, {2, 3},
     R"({"name": "a", "position": [2, 3]})"},
    {"ColliderSizePresent", "{\"name\": \"h\",\n \"collider\": {\"size\": [0.6, 0.4], \"trigger\": true}}", 1, "h", kSize,
     {1.2, 0.8}, "{\"name\": \"h\",\n \"collider\": {\"size\": [1.2, 0.8], \"trigger\": true}}"},
    {"ColliderSizeAbsent", R"({"name": "h", "collider": {}})", 1, "h", kSize, {2, 1},
     R"({"name": "h", "collider": {"size": [2, 1]}})"},
    {"ColliderSizeAbsentBesideOthers", R"({"name": "h", "collider": {"trigger": true}})", 1, "h", kSize, {2, 1},
     R"({"name": "h", "collider": {"size": [2, 1], "trigger": true}})"},
    {"NoColliderIsRefused", R"({"name": "h"})", 1, "h", kSize, {2, 1}, ""},
    {"WrongLineIsRefused", "{\"name\": \"a\"}\n", 2, "a", kPosition, {1, 1}, ""},
    {"WrongNameIsRefused", R"({"name": "a", "position": [1, 1]})", 1, "b", kPosition, {1, 1}, ""},
    {"MalformedIsRefused", R"({"name": "a", "position": [1, 1})", 1, "a", kPosition, {1, 1}, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, NumberEditCase, testing::ValuesIn(kNumberEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumberText, RoundsToThousandthsAndReadsBack) {
    // 1.23456 goes to the nearest thousandth, 1.235, and whole numbers get no point. -0.0001
    // rounds to zero and must lose its sign too, giving 0 and not -0.
    const std::pair<double, const char*> cases[] = {{-100.0, "-100"}, {5.6, "5.6"}, {1.23456, "1.235"}, {-0.0001, "0"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(eng::numberText(v), text) << v;
}

}  // namespace number_edit_test
