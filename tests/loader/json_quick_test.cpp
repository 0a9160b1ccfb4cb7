// The quick JSON reader gives exactly the library's value (the same kinds of numbers, the
// same strings, the last of equal keys), and gives none for whatever it leaves to the
// library, so that problems are still reported in the library's words.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/loader/file_bytes.h"
#include "platform/loader/json_quick.h"

namespace {

using Json = nlohmann::json;

// Equal values of equal kinds all the way down (the library's == takes 1 and 1u as equal).
::testing::AssertionResult sameValue(const Json& a, const Json& b, const std::string& at = "") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " " << a.dump() << " vs "
                                             << b.type_name() << " " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": object sizes differ";
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return ::testing::AssertionFailure() << at << ": key " << ia.key() << " vs " << ib.key();
            if (auto r = sameValue(ia.value(), ib.value(), at + "." + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": array sizes differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = sameValue(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << at << ": " << x << " vs " << y;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

struct Case {
    const char* name;
    std::string text;
    bool quick;  // read by the quick reader; else left to the library
};

class QuickJson : public testing::TestWithParam<Case> {};

TEST_P(QuickJson, GivesTheLibrarysValueOrLeavesTheText) {
    const auto& c = GetParam();
    const auto quick = eng::quickParseJson(c.text, 256);
    EXPECT_EQ(quick.has_value(), c.quick);
    if (!quick) return;
    const Json library = Json::parse(c.text);
    EXPECT_TRUE(sameValue(*quick, library));
}

const Case kCases[] = {
    {"Scalars", R"([true, false, null, "", "a b", 0, -0, 7, -7, 0.5, -1.25e3, 1E-2, 1e+2, 2.0])", true},
    {"Objects", R"({"b": {"x": [1, {"y": []}]}, "a": {}, "": 1, "c": [[], [[]]]})", true},
    {"LastOfEqualKeysWins", R"({"a": 1, "b": 2, "a": "three"})", true},
    {"Whitespace", " \t\r\n{ \"a\" :\n[ 1 ,\t2 ] }\n ", true},
    {"SimpleEscapes", R"(["\"\\\/\b\f\n\r\t", "x\ny"])", true},
    {"Utf8", "[\"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x94\x91 \xEF\xBF\xBF \xED\x9F\xBF\"]", true},
    {"IntegerLimits", "[18446744073709551615, -9223372036854775808, 9223372036854775807]", true},
    {"IntegersBeyondTheirRangeAreDoubles", "[18446744073709551616, -9223372036854775809, 123456789012345678901234]", true},
    {"ExponentsAndFractions", "[1e308, 4.9e-324, 1e-400, 0.1, 3.141592653589793238462643]", true},
    {"DeepWithinTheLimit", std::string(256, '[') + std::string(256, ']'), true},
    // Left to the library: it reads them, or reports them in its own words.
    {"UnicodeEscape", R"(["\u00e9"])", false},
    {"BadEscape", R"(["\x"])", false},
    {"ByteOrderMark", "\xEF\xBB\xBF{}", false},
    {"NumberBeyondADouble", "[1e400]", false},
    {"DeeperThanTheLimit", std::string(257, '[') + std::string(257, ']'), false},
    {"Empty", "", false},
    {"TrailingComma", "[1, 2,]", false},
    {"TrailingText", "{} x", false},
    {"TwoValues", "1 2", false},
    {"LeadingZero", "[01]", false},
    {"BareFraction", "[.5]", false},
    {"BadExponent", "[1e]", false},
    {"PlusSign", "[+1]", false},
    {"ControlInString", "[\"a\tb\"]", false},
    {"Unterminated", "[\"abc", false},
    {"BadUtf8", "[\"\xC3\x28\"]", false},
    {"OverlongUtf8", "[\"\xC0\xAF\"]", false},
    {"Surrogate", "[\"\xED\xA0\x80\"]", false},
    {"BeyondUnicode", "[\"\xF4\x90\x80\x80\"]", false},
    {"CutUtf8", "[\"\xE2\x80", false},
    {"BadLiteral", "[tru]", false},
    {"Comment", "/* c */ {}", false},
    {"KeyNotString", "{1: 2}", false},
    {"MissingColon", R"({"a" 1})", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuickJson, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every JSON file of the bundled game and of the test scenes reads to the library's value.
TEST(QuickJsonFiles, GiveTheLibrarysValue) {
    int files = 0;
    for (const char* folder : {"/content", "/tests/scenes", "/web/tests"}) {
        const std::filesystem::path root = std::string(ESCAPE_SOURCE_DIR) + folder;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            if (entry.path().string().find("node_modules") != std::string::npos) continue;
            const auto text = eng::readFileBytes(entry.path().string());
            ASSERT_TRUE(text.has_value()) << entry.path();
            const Json library = Json::parse(*text, nullptr, false);
            const auto quick = eng::quickParseJson(*text, 256);
            if (library.is_discarded()) {
                EXPECT_FALSE(quick.has_value()) << entry.path();
                continue;
            }
            if (!quick) continue;  // left to the library (an escape it does not read, say)
            EXPECT_TRUE(sameValue(*quick, library)) << entry.path();
            ++files;
        }
    }
    EXPECT_GT(files, 0) << "no scene files were compared";
}

}  // namespace
