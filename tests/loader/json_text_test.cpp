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

// A file that is no JSON may be a link to any file: its problem says where reading stopped
// and what went wrong, and never quotes what the file holds.
TEST(JsonSyntaxError, QuotesNoBytesOfTheText) {
    struct Case {
        const char* text;
        const char* held;     // what must not appear in the message
        const char* message;  // what it says instead ("" when the library's words are kept)
        int column;
    };
    const Case cases[] = {
        {"secret: hunter2\n", "s", "not JSON text", 1},
        {"  \n#!/bin/sh\nrm -rf x\n", "#", "not JSON text", 1},
        {"\x7f" "ELF\x02\x01", "ELF", "not JSON text", 1},
        {"{\"a\": secret}", "secret", "", 7},
        {"[1, 2, hunter2]", "hunter2", "", 8},
        {"[\"ok\", \"pass\x01word\"]", "pass", "", 13},
    };
    for (const auto& c : cases) {
        std::vector<eng::LoadProblem> problems;
        EXPECT_FALSE(eng::parseJsonText(c.text, "f.json", problems).has_value()) << c.text;
        ASSERT_EQ(problems.size(), 1u) << c.text;
        const std::string& m = problems[0].message;
        EXPECT_EQ(m.find(c.held), std::string::npos) << m;
        EXPECT_EQ(m.find("last read"), std::string::npos) << m;
        if (*c.message) EXPECT_EQ(m, c.message);
        else EXPECT_FALSE(m.empty());
        EXPECT_EQ(problems[0].column, c.column) << m;
    }
}

TEST(JsonSyntaxError, NumberTooLargeIsNotQuoted) {
    std::vector<eng::LoadProblem> problems;
    EXPECT_FALSE(eng::parseJsonText("{\"a\": 31337e999}", "f.json", problems).has_value());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, "a number too large for a double");
}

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
