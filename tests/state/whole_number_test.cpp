// The whole numbers the game reads from texts, in the four forms its callers use: names'
// numbers (digits only, at most nine: "obj12"), the signed numbers of names and board texts,
// the scene data's typed numbers (blanks around and a sign allowed) and the numbers the
// puzzles write themselves (exactly as printed). One table of texts pins every form.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "items/numbers.h"
#include "state/whole_number.h"

namespace {

constexpr std::optional<int> no = std::nullopt;

TEST(WholeNumber, EachFormOverOneTableOfTexts) {
    struct Case {
        const char* text;
        std::optional<int> name, signed_, typed, written;
    };
    const Case cases[] = {
        // text                    name   signed     typed      written
        {"", no, no, no, no},
        {"0", 0, 0, 0, 0},
        {"7", 7, 7, 7, 7},
        {"007", 7, 7, 7, no},
        {"-0", no, 0, 0, no},
        {"-7", no, -7, -7, -7},
        {"-007", no, -7, -7, no},
        {"+7", no, 7, 7, no},
        {"+0", no, 0, 0, no},
        {"+-5", no, no, no, no},  // two signs: no form takes them
        {"-+5", no, no, no, no},
        {"--5", no, no, no, no},
        {"++5", no, no, no, no},
        {"-", no, no, no, no},
        {"+", no, no, no, no},
        {" ", no, no, no, no},
        {" 7", no, no, 7, no},
        {"7 ", no, no, 7, no},
        {" -7 ", no, no, -7, no},
        {"\t+7\r\n", no, no, 7, no},
        {"- 7", no, no, no, no},
        {"1 2", no, no, no, no},
        {"7a", no, no, no, no},
        {"a7", no, no, no, no},
        {"1.5", no, no, no, no},
        {"0x10", no, no, no, no},
        {"1e3", no, no, no, no},
        {"999999999", 999999999, 999999999, 999999999, 999999999},
        {"1000000000", no, 1000000000, 1000000000, 1000000000},
        {"0000000001", no, 1, 1, no},
        {"00000000000000000007", no, 7, 7, no},
        {"2147483647", no, INT_MAX, INT_MAX, INT_MAX},
        {"2147483648", no, no, no, no},
        {"-2147483648", no, INT_MIN, INT_MIN, INT_MIN},
        {"-2147483649", no, no, no, no},
        {"99999999999999999999", no, no, no, no},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::readWholeNumber(c.text, game::kNameNumber), c.name) << "name: '" << c.text << "'";
        EXPECT_EQ(items::numberInName(c.text), c.name) << "name: '" << c.text << "'";
        EXPECT_EQ(game::readWholeNumber(c.text, game::kSignedNumber), c.signed_) << "signed: '" << c.text << "'";
        EXPECT_EQ(game::readWholeNumber(c.text, game::kTypedNumber), c.typed) << "typed: '" << c.text << "'";
        EXPECT_EQ(game::readWholeNumber(c.text, game::kWrittenNumber), c.written) << "written: '" << c.text << "'";
    }
}

TEST(WholeNumber, NameNumbersAfterTheirPrefix) {
    struct Case {
        const char* name;
        size_t prefix;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"obj12", 3, 12}, {"obj012", 3, 12}, {"Obj12", 3, 12},  // the prefix's characters are not read
        {"obj", 3, no},   {"ob", 3, no},     {"obj1x", 3, no},  {"obj-1", 3, no},
        {"door104", 4, 104}, {"obj123456789", 3, 123456789}, {"obj1234567890", 3, no},
    };
    for (const Case& c : cases) EXPECT_EQ(items::numberInName(c.name, c.prefix), c.number) << c.name;
}

}  // namespace
