// Small engine pieces: field text forms, the type registry, random numbers, input
// latching, static resets and the log.
#include <optional>
#include <set>

#include "tests/engine/engine_support.h"

namespace enginetest {
namespace {

TEST(FieldText, ShortestRoundTripText) {
    struct Case {
        float v;
        const char* text;
    };
    const Case cases[] = {{0.5f, "0.5"}, {1, "1"}, {0.1f, "0.1"}, {-2.25f, "-2.25"}, {1e-7f, "1e-07"}, {100, "100"}};
    for (const Case& c : cases) EXPECT_EQ(eng::FieldCodec<float>::show(c.v), c.text);
    EXPECT_EQ(eng::FieldCodec<eng::Vec2>::show({1, 2}), "(1, 2)");
    EXPECT_EQ(eng::FieldCodec<eng::Vec3>::show({1, 2.5f, -3}), "(1, 2.5, -3)");
}

TEST(FieldText, ComponentFieldsShowThroughTheTable) {
    RecordingBackend b;
    eng::Engine e(b);
    eng::GameObject a = e.scene().create("a");
    eng::GameObject inner = e.scene().create("inner", a);
    Probe p;
    p.target = inner;
    p.targets = {a, {}};
    p.counter = 3;
    const eng::ComponentType& t = Probe::Type();
    EXPECT_EQ(t.field("target")->show(p), "a/inner");
    EXPECT_EQ(t.field("targets")->show(p), "[a, none]");
    EXPECT_EQ(t.field("counter")->show(p), "3");
    EXPECT_EQ(t.field("missing"), nullptr);
    EXPECT_TRUE(t.field("target")->remap);
    EXPECT_FALSE(t.field("counter")->remap) << "plain values hold no references";
}

// The tables' functions keep their state by value: a table copied away from the one it was
// made from (as a stand-in's table is) reads, shows and calls through its own copy.
TEST(FieldText, ACopiedTableWorksOnItsOwn) {
    std::optional<eng::ComponentType> original = eng::ComponentType(eng::describe<Probe>("Copied")
                                                                         .field("label", &Probe::label)
                                                                         .field("counter", &Probe::counter)
                                                                         .op("tick", &Probe::tick));
    const eng::ComponentType copy = *original;
    original.reset();
    Journal journal;
    Probe p;
    p.journal = &journal;
    p.counter = 7;
    copy.op("tick")->call(p);
    EXPECT_EQ(journal, Journal{"probe:tick"});
    EXPECT_EQ(copy.field("counter")->show(p), "7");
    EXPECT_EQ(copy.field("label")->show(p), "probe");
    std::unique_ptr<eng::Component> made = copy.create();
    ASSERT_NE(dynamic_cast<Probe*>(made.get()), nullptr);
    std::unique_ptr<eng::Component> cloned = copy.clone(p);
    EXPECT_EQ(static_cast<Probe&>(*cloned).counter, 7);
    EXPECT_FALSE(eng::TableFn<void()>()) << "an empty function reads as none";
}

TEST(Registry, FindsTypesByName) {
    eng::ComponentRegistry r;
    EXPECT_EQ(r.find("Probe"), nullptr);
    r.add(Probe::Type());
    r.add(Probe::Type());
    EXPECT_EQ(r.find("Probe"), &Probe::Type());
    EXPECT_EQ(r.all().size(), 1u) << "a second registration replaces the first";
    EXPECT_EQ(r.find("probe"), nullptr);
}

TEST(RandomNumbers, SameSeedSameSequence) {
    eng::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomNumbers, IntegerRangeExcludesItsMaximum) {
    eng::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int v = r.range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 3), 5);
    for (int i = 0; i < 100; ++i) {
        const float f = r.range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
}

TEST(InputLatch, EdgesLastOneFrame) {
    eng::Input in;
    in.setPointer({10, 20});
    in.pressPointer();
    in.pressKey(eng::Key::Escape);
    EXPECT_FALSE(in.pointerWentDown()) << "nothing until the frame latches it";
    in.beginFrame();
    EXPECT_TRUE(in.pointerWentDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_TRUE(in.keyWentDown(eng::Key::Escape));
    EXPECT_FALSE(in.keyWentDown(eng::Key::F11));
    in.beginFrame();
    EXPECT_FALSE(in.pointerWentDown());
    EXPECT_FALSE(in.keyWentDown(eng::Key::Escape));
    EXPECT_TRUE(in.pointerHeld());
    in.releasePointer();
    in.beginFrame();
    EXPECT_TRUE(in.pointerWentUp());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.pointer(), (eng::Vec2{10, 20}));
}

int gCounter = 5;

TEST(Statics, ResetBringsRegisteredValuesBack) {
    eng::registerStaticsReset([] { gCounter = 5; });
    gCounter = 9;
    eng::resetAllStatics();
    EXPECT_EQ(gCounter, 5);
}

TEST(LogSink, KeepsLinesInOrder) {
    eng::Log log;
    log.write("first line");
    log.write("second");
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("st li"));
    EXPECT_FALSE(log.contains("third"));
    log.clear();
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace enginetest
