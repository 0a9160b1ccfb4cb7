// The writer lays the graph out as the reference serializer does: checked here against
// the layout the file format prescribes; the interop tests compare with the real thing.
#include <gtest/gtest.h>

#include "state/savefile/nrbf_writer.h"
#include "tests/save/bytes_support.h"
#include "tests/save/save_support.h"

namespace {

using namespace savetest;
using save::Bytes;


// The list's records from the ArraySingleObject onwards: its header, the entries, the
// empty spare capacity and the end record.
Bytes listTail(int capacity, std::initializer_list<int> entries, const Bytes& spare) {
    Bytes b = cat({{0x10}, le32(10), le32(capacity)});
    for (int v : entries) b = cat({b, {0x08, 0x08}, le32(v)});
    return cat({b, spare, {0x0B}});
}

bool endsWith(const Bytes& b, const Bytes& tail) {
    return b.size() >= tail.size() && std::equal(tail.begin(), tail.end(), b.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

TEST(SaveWriter, FreshStateHoldsSixEmptyArraysAndFourEmptySlots) {
    const Bytes b = save::writeSaveFile(save::SaveData::initial());
    EXPECT_EQ(find(b, cat({{0x00}, le32(1), le32(-1), le32(1), le32(0)})), 0u) << "header";
    EXPECT_EQ(find(b, cat({{0x0C}, le32(2), lpstr(save::kGameLibraryName)})), 17u) << "library";
    for (int id = 3; id <= 8; ++id) {
        const size_t at = find(b, cat({{0x0F}, le32(id), le32(105), {0x01}}));
        ASSERT_NE(at, std::string_view::npos) << "array " << id;
        const size_t values = at + 10;
        EXPECT_TRUE(std::all_of(b.begin() + values, b.begin() + values + 105, [](uint8_t v) { return v == 0; }));
        EXPECT_EQ(b[values + 105], id < 8 ? 0x0F : 0x04) << "array " << id << " is 105 bytes long";
    }
    // The class record's values: references to 3..9 in member order, then resume.
    Bytes refs;
    for (int id = 3; id <= 9; ++id) refs = cat({refs, {0x09}, le32(id)});
    const size_t at = find(b, refs);
    ASSERT_NE(at, std::string_view::npos);
    EXPECT_EQ(b[at + refs.size()], 0) << "resume";
    EXPECT_NE(find(b, cat({{0x09}, le32(10), le32(4), le32(4)})), std::string_view::npos) << "_size 4, _version 4";
    EXPECT_TRUE(endsWith(b, listTail(4, {0, 0, 0, 0}, {})));
}

TEST(SaveWriter, SpareCapacityIsWrittenAsRunsOfEmptyElements) {
    struct Case {
        int adds, removes;
        Bytes spare;
    };
    const Case cases[] = {
        {1, 0, {0x0D, 0x03}},                    // five entries, capacity 8
        {3, 0, {0x0A}},                          // seven: one empty element
        {4, 0, {}},                              // eight: full
        {0, 2, {0x0D, 0x02}},                    // two removed
        {296, 43, {0x0D, 0xFF}},                 // 257 of 512: a run of 255
        {296, 44, cat({{0x0E}, le32(256)})},     // 256 of 512: a run of 256
        {296, 300, cat({{0x0E}, le32(512)})},    // all removed
    };
    for (const auto& c : cases) {
        save::SaveData d = save::SaveData::initial();
        for (int i = 0; i < c.adds; ++i) d.inv_arr.add(i + 1);
        for (int i = 0; i < c.removes; ++i) d.inv_arr.removeAt(0);
        const Bytes b = save::writeSaveFile(d);
        const int used = d.inv_arr.size();
        EXPECT_NE(find(b, cat({{0x09}, le32(10), le32(used), le32(4 + c.adds + c.removes)})), std::string_view::npos) << c.adds << "/" << c.removes;
        EXPECT_TRUE(endsWith(b, cat({c.spare, {0x0B}}))) << c.adds << "/" << c.removes;
        EXPECT_NE(find(b, cat({{0x10}, le32(10), le32(d.inv_arr.capacity())})), std::string_view::npos);
    }
}

TEST(SaveWriter, FifthItemMakesCapacityEight) {
    save::SaveData d = save::SaveData::initial();
    d.inv_arr.add(7);
    EXPECT_TRUE(endsWith(save::writeSaveFile(d), listTail(8, {0, 0, 0, 0, 7}, {0x0D, 0x03})));
}

TEST(SaveWriter, FlagsAndResumeAreOneByteEach) {
    StateSpec s{.name = "x", .lengths = {105, 105, 105, 105, 105, 3}, .set = {{{0}, {}, {}, {}, {104}, {2}}}, .resume = true};
    const Bytes b = save::writeSaveFile(build(s));
    EXPECT_EQ(b[find(b, cat({{0x0F}, le32(3), le32(105), {0x01}})) + 10], 1) << "hit_arr[0]";
    EXPECT_EQ(b[find(b, cat({{0x0F}, le32(7), le32(105), {0x01}})) + 10 + 104], 1) << "code_arr[104]";
    const size_t door = find(b, cat({{0x0F}, le32(8), le32(3), {0x01}}));
    ASSERT_NE(door, std::string_view::npos) << "door_arr keeps its length";
    EXPECT_EQ(Bytes(b.begin() + door + 10, b.begin() + door + 13), (Bytes{0, 0, 1}));
    EXPECT_EQ(b[find(b, cat({{0x09}, le32(9)})) + 5], 1) << "resume";
}

TEST(SaveWriter, LibraryNameChangesOnlyTheLibraryRecord) {
    const save::SaveData d = build(interopStates()[2]);
    const Bytes a = save::writeSaveFile(d, "A, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    const Bytes b = save::writeSaveFile(d, "Longer.Name, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    const size_t lenAt = 22;  // header (17), record type, library id
    ASSERT_EQ(a.size() - a[lenAt], b.size() - b[lenAt]);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + lenAt, b.begin()));
    EXPECT_TRUE(std::equal(a.begin() + lenAt + 1 + a[lenAt], a.end(), b.begin() + lenAt + 1 + b[lenAt], b.end()));
}

}  // namespace
