// Scene text: syntax errors are placed by line and column, and nesting is limited before
// parsing so that deep input cannot exhaust the stack.
#include <gtest/gtest.h>

#include "platform/loader/json_text.h"

namespace {

struct PositionCase {
    const char* name;
    std::string text;
    int line, column;
};

class JsonSyntaxError : public testing::TestWithParam<PositionCase> {};

TEST_P(JsonSyntaxError, IsPlacedAtTheOffendingCharacter) {
    const auto& c = GetParam();
    std::vector<eng::LoadProblem> problems;
    EXPECT_FALSE(eng::parseJsonText(c.text, "f.json", problems).has_value());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "f.json");
    EXPECT_EQ(problems[0].line, c.line) << problems[0].text();
    EXPECT_EQ(problems[0].column, c.column) << problems[0].text();
    EXPECT_FALSE(problems[0].message.empty());
    EXPECT_EQ(problems[0].message.find("json.exception"), std::string::npos) << problems[0].message;
}

const PositionCase kPositionCases[] = {
    {"TrailingComma", "{\n  \"a\": 1,\n}", 3, 1},
    {"MissingColon", "{\"a\" 1}", 1, 6},
    {"BadLiteral", "[\n\n   tru ]", 3, 7},  // where reading stopped: the blank after "tru"
    {"UnclosedString", "{\"a\": \"abc", 1, 11},
    {"Empty", "", 1, 1},
    {"TooDeep", "{\"a\": " + std::string(eng::kMaxJsonDepth, '['), 1, 6 + eng::kMaxJsonDepth},
};

INSTANTIATE_TEST_SUITE_P(Cases, JsonSyntaxError, testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonDepth, TheLimitItselfIsAllowed) {
    const int d = eng::kMaxJsonDepth;
    std::vector<eng::LoadProblem> problems;
    const std::string atLimit = std::string(d, '[') + std::string(d, ']');
    EXPECT_TRUE(eng::parseJsonText(atLimit, "f", problems).has_value());
    const std::string over = std::string(d + 1, '[') + std::string(d + 1, ']');
    EXPECT_FALSE(eng::parseJsonText(over, "f", problems).has_value());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("nesting deeper"), std::string::npos);
}

TEST(JsonDepth, BracketsInsideStringsDoNotCount) {
    const std::string brackets(2 * eng::kMaxJsonDepth, '[');
    const std::string text = "{\"a\": \"" + brackets + "\\\"" + brackets + "\"}";
    std::vector<eng::LoadProblem> problems;
    const auto v = eng::parseJsonText(text, "f", problems);
    ASSERT_TRUE(v.has_value()) << (problems.empty() ? "" : problems[0].text());
    EXPECT_EQ((*v)["a"].get<std::string>().size(), 4 * eng::kMaxJsonDepth + 1);
}

TEST(JsonDepth, HundredThousandNestedArraysAreRefusedQuickly) {
    std::vector<eng::LoadProblem> problems;
    EXPECT_FALSE(eng::parseJsonText(std::string(100000, '[') + std::string(100000, ']'), "f", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].column, eng::kMaxJsonDepth + 1);
}

}  // namespace
