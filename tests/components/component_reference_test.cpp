// The components reference: read from the game's component tables and facts declarations.
#include <gtest/gtest.h>

#include <string>

#include "app/game_hooks.h"
#include "check/component_reference.h"

namespace {

std::vector<check::TypeReference> gameReference() {
    eng::ComponentRegistry registry;
    registerGameComponents(registry);
    return check::componentReference(registry);
}

const check::TypeReference* typeNamed(const std::vector<check::TypeReference>& all, const std::string& name) {
    for (const auto& t : all)
        if (t.name == name) return &t;
    return nullptr;
}

// A field or operation added to a table without its line shows here by name.
TEST(ComponentReference, EveryTypeFieldAndOperationHasItsLine) {
    const auto all = gameReference();
    ASSERT_FALSE(all.empty());
    for (const auto& t : all) {
        EXPECT_FALSE(t.about.empty()) << t.name;
        for (const auto& f : t.fields) EXPECT_FALSE(f.about.empty()) << t.name << "." << f.name;
        for (const auto& o : t.ops) EXPECT_FALSE(o.about.empty()) << t.name << " operation " << o.name;
    }
}

// Kinds name a list's element, an enumeration's values and a record's members; defaults are
// a default-made component's, so a class's own default of a shared field shows.
TEST(ComponentReference, KindsAndDefaultsComeFromTheTables) {
    struct Case {
        const char* type;
        const char* field;
        const char* kind;
        const char* defaultValue;
    };
    const Case cases[] = {
        {"HitScript", "Hit_move_type", "enum None|Top|Bottom|Left|Right", "None"},
        {"HitScript", "hit_arr", "list of int", "[]"},
        {"AudioManager", "sounds", "list of record {name, clip, volume, pitch, loop}", "[]"},
        {"Zoom_Touch", "show_arr", "list of object", "[]"},
        {"Zoom_Touch", "seen_true", "string", "\"\""},
        {"NumberLock", "Skip", "bool", "false"},       // the lock's own default
        {"Swap_All_in_One", "Skip", "bool", "true"},   // the shared one
        {"Press_Look", "tint", "vec3", "(0.72, 0.72, 0.72)"},
        {"Global", "zoom_container", "object", "none"},
        {"EMP_Script", "dialog", "component", "none"},
    };
    const auto all = gameReference();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const check::TypeReference* t = typeNamed(all, c.type);
        ASSERT_NE(t, nullptr);
        const check::FieldReference* f = nullptr;
        for (const auto& candidate : t->fields)
            if (candidate.name == c.field) f = &candidate;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind, c.kind);
        EXPECT_EQ(f->defaultValue, c.defaultValue);
    }
}

// What --check takes from a type: its own declaration, a base class's (the puzzles share
// one) or none.
TEST(ComponentReference, NamesTheDeclarationCheckUses) {
    struct Case {
        const char* type;
        const char* checkedAs;
    };
    const Case cases[] = {
        {"Door_script", "Door_script"}, {"NumberLock", "PuzzleBase"}, {"FindSame", "PuzzleBase"},
        {"Global", "Global"},           {"AudioManager", ""},         {"UiButton", ""},
    };
    const auto all = gameReference();
    for (const Case& c : cases) {
        const check::TypeReference* t = typeNamed(all, c.type);
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_EQ(t->checkedAs, c.checkedAs) << c.type;
        EXPECT_EQ(t->checkSummary.empty(), t->checkedAs.empty()) << c.type << ": a declaration without its line";
    }
}

// In the Markdown table a bar of an enumeration's kind is escaped, or the row would split.
TEST(ComponentReference, MarkdownKeepsEachFieldOnOneRow) {
    check::TypeReference t{"Sample", "a sample", {"named sample1"}, {{"mode", "enum A|B", "A", "which | way"}}, {{"go", "runs"}}, "", ""};
    const std::string md = check::formatReference({t}, check::ReferenceFormat::Markdown);
    EXPECT_NE(md.find("| `mode` | enum A\\|B | `A` | which \\| way |"), std::string::npos) << md;
    EXPECT_NE(md.find("- **Rule:** named sample1"), std::string::npos) << md;
    EXPECT_NE(md.find("- `go`: runs"), std::string::npos) << md;
    const std::string text = check::formatReference({t}, check::ReferenceFormat::Text);
    EXPECT_NE(text.find("  field mode (enum A|B, default A): which | way"), std::string::npos) << text;
}

}  // namespace
