// The condition language and removal lists, on their own.
#include <gtest/gtest.h>

#include <algorithm>

#include "state/condition.h"
#include "state/whole_number.h"

namespace {

struct Flags {
    std::vector<bool> obj = std::vector<bool>(105), seen = std::vector<bool>(105), code = std::vector<bool>(105),
                      door = std::vector<bool>(105);
    ConditionFlags view() const { return {obj, seen, code, door}; }
};

TEST(Condition, HoldsWhenEveryNamedFlagIsSet) {
    struct Case {
        const char* cond;
        std::vector<std::pair<char, int>> set;  // o, s, c, d
        bool holds;
    };
    const Case cases[] = {
        {"", {}, true},
        {"0", {}, true},
        {"obj3,seen12", {{'o', 3}}, false},
        {"obj3,seen12", {{'s', 12}}, false},
        {"obj3,seen12", {{'o', 3}, {'s', 12}}, true},
        {"door2", {{'d', 2}}, true},
        {"door2", {{'c', 2}}, false},
        {"obj1,seen2,code3,door4", {{'o', 1}, {'s', 2}, {'c', 3}, {'d', 4}}, true},
        {"obj1,seen2,code3,door4", {{'o', 1}, {'s', 2}, {'c', 3}}, false},
        {"code0,code104", {{'c', 0}, {'c', 104}}, true},
        {"obj3 , seen12", {{'o', 3}, {'s', 12}}, true},  // blanks are not digits
        {"obj03", {{'o', 3}}, true},
    };
    for (const auto& c : cases) {
        Flags f;
        for (auto [word, n] : c.set) {
            auto& arr = word == 'o' ? f.obj : word == 's' ? f.seen : word == 'c' ? f.code : f.door;
            arr[static_cast<size_t>(n)] = true;
        }
        std::vector<std::string> problems;
        EXPECT_EQ(conditionHolds(c.cond, f.view(), &problems), c.holds) << c.cond;
        EXPECT_TRUE(problems.empty()) << c.cond << ": " << (problems.empty() ? "" : problems[0]);
    }
}

TEST(Condition, OddTermsReadByPositionAndAreReported) {
    struct Case {
        const char* cond;
        std::vector<std::pair<char, int>> set;  // o, s, c, d
        bool holds;
        const char* reported;  // the term that the log names
    };
    const Case cases[] = {
        // A term is read by the words it contains: either flag satisfies it.
        {"objseen5", {{'s', 5}}, true, "\"objseen5\""},
        // Numbers pair with terms by position among all digit runs, so a second number in
        // one term gives the next term a number that is not its own.
        {"obj3x4,seen5", {{'o', 3}, {'s', 4}}, true, "\"obj3x4\""},
        {"obj3x4,seen5", {{'o', 3}, {'s', 5}}, false, "\"obj3x4\""},
        {"3obj,seen4", {{'o', 4}}, false, "\"3obj\""},
    };
    for (const auto& c : cases) {
        Flags f;
        for (auto [word, n] : c.set) {
            auto& arr = word == 'o' ? f.obj : word == 's' ? f.seen : word == 'c' ? f.code : f.door;
            arr[static_cast<size_t>(n)] = true;
        }
        std::vector<std::string> problems;
        EXPECT_EQ(conditionHolds(c.cond, f.view(), &problems), c.holds) << c.cond;
        const bool said = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(c.reported) != std::string::npos && p.find("not one word and one number") != std::string::npos;
        });
        EXPECT_TRUE(said) << c.cond;
    }
}

TEST(Condition, MalformedTermsAreNotSatisfiedAndReported) {
    Flags all;
    for (auto* arr : {&all.obj, &all.seen, &all.code, &all.door}) arr->assign(300, true);
    struct Case {
        const char* cond;
        const char* problem;
    };
    const Case cases[] = {
        {"lamp3", "none of the words"},
        {"obj", "no flag number"},
        {"obj3,seen", "\"seen\" has no flag number"},
        {"obj3,", "\"\" has no flag number"},
        {"3obj", "no flag number"},
        {"obj105", "names flag 105, outside 0 to 104"},
        {"door99999999999", "no flag number"},  // too large to be a number at all
        {",", "no flag number"},
        {"obj1,,seen2", "no flag number"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        EXPECT_FALSE(conditionHolds(c.cond, all.view(), &problems)) << c.cond;
        ASSERT_FALSE(problems.empty()) << c.cond;
        const bool said = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(c.problem) != std::string::npos; });
        EXPECT_TRUE(said) << c.cond << ": " << problems[0];
    }
}

TEST(Condition, ShortFlagArraysReadAsUnset) {
    Flags f;
    f.obj.assign(3, true);
    EXPECT_TRUE(conditionHolds("obj2", f.view()));
    EXPECT_FALSE(conditionHolds("obj50", f.view()));
}

TEST(RemovalList, FirstTwoWholeNumbers) {
    struct Case {
        const char* list;
        std::optional<std::vector<int>> items;
    };
    const Case cases[] = {
        {"5", std::vector<int>{5}},
        {"5,8", std::vector<int>{5, 8}},
        {"5,8,9", std::vector<int>{5, 8}},
        {"5,8,x", std::vector<int>{5, 8}},  // only two count
        {" 5 , 8", std::vector<int>{5, 8}},
        {"-3", std::vector<int>{-3}},
        {"+4", std::vector<int>{4}},
        {"x", std::nullopt},
        {"5,x", std::nullopt},
        {"5,", std::nullopt},
        {"5x", std::nullopt},
        {"99999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseRemovalList(c.list), c.items) << c.list;
}

TEST(WholeNumber, LimitsOfThirtyTwoBits) {
    EXPECT_EQ(game::readWholeNumber("2147483647", game::kTypedNumber), 2147483647);
    EXPECT_EQ(game::readWholeNumber("-2147483648", game::kTypedNumber), INT32_MIN);
    EXPECT_EQ(game::readWholeNumber("2147483648", game::kTypedNumber), std::nullopt);
    EXPECT_EQ(game::readWholeNumber("-2147483649", game::kTypedNumber), std::nullopt);
    EXPECT_EQ(game::readWholeNumber("00000000000000000007", game::kTypedNumber), 7);
}

}  // namespace
