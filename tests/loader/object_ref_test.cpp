// The object path syntax of scene data.
#include <gtest/gtest.h>

#include "platform/loader/object_ref.h"

namespace {

struct RefCase {
    const char* text;
    bool ok;
    bool isTemplate;
    const char* templateName;
    std::vector<std::string> steps;
};

TEST(ObjectRef, ParsesEveryForm) {
    const RefCase cases[] = {
        {"Canvas", true, false, "", {"Canvas"}},
        {"Canvas/Bg1/obj3", true, false, "", {"Canvas", "Bg1", "obj3"}},
        {"#root", true, false, "", {}},
        {"#templates/Box", true, true, "Box", {}},
        {"#templates/Box/lid/knob", true, true, "Box", {"lid", "knob"}},
        {"", false, false, "", {}},
        {"Canvas/", false, false, "", {}},
        {"/Canvas", false, false, "", {}},
        {"A//B", false, false, "", {}},
        {"#templates/", false, false, "", {}},
        {"#templates/Box/", false, false, "", {}},
        {"#rooty", false, false, "", {}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto ref = eng::parseObjectRef(c.text, error);
        ASSERT_EQ(ref.has_value(), c.ok) << "'" << c.text << "': " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(ref->isTemplate, c.isTemplate) << c.text;
        EXPECT_EQ(ref->templateName, c.templateName) << c.text;
        EXPECT_EQ(ref->steps, c.steps) << c.text;
    }
}

TEST(ObjectRef, ChildPathsStartBelowTheRoot) {
    EXPECT_EQ(eng::childPath("#root", "Canvas"), "Canvas");
    EXPECT_EQ(eng::childPath("Canvas", "Bg1"), "Canvas/Bg1");
    EXPECT_EQ(eng::childPath("#templates/Box", "lid"), "#templates/Box/lid");
}

}  // namespace
