// The reader: what it accepts (every state we write; records in any order, resolved by id;
// every way of writing empty elements) and what it refuses, with what and where.
#include <gtest/gtest.h>

#include "state/savefile/nrbf_reader.h"
#include "tests/save/bytes_support.h"
#include "tests/save/save_support.h"

namespace {

using namespace savetest;
using save::Bytes;


save::ReadResult read(const Bytes& b) { return save::readSaveFile(b); }

TEST(SaveReader, ReadsBackEveryStateItWrites) {
    for (const auto& spec : interopStates()) {
        const save::SaveData d = build(spec);
        const auto r = read(save::writeSaveFile(d));
        ASSERT_TRUE(r.ok()) << spec.name << ": " << r.error->describe();
        EXPECT_EQ(describe(r.data), describe(d)) << spec.name;
        EXPECT_EQ(r.data, d) << spec.name;
    }
}

// A state with something in every member, so that a mix-up shows.
save::SaveData sample() {
    return build({.name = "s", .set = {{{1}, {2}, {3}, {4}, {5}, {6}}}, .ops = {"add:7", "add:3", "add:12"}, .resume = true});
}

TEST(SaveReader, ResolvesReferencesByIdNotByPosition) {
    const save::SaveData d = sample();
    const Bytes b = save::writeSaveFile(d);
    // Give the first two arrays each other's id: hit_arr now names the second array.
    const size_t first = find(b, cat({{0x0F}, le32(3), le32(105)}));
    const size_t second = find(b, cat({{0x0F}, le32(4), le32(105)}));
    Bytes swapped = splice(splice(b, first + 1, 4, le32(4)), second + 1, 4, le32(3));
    const auto r = read(swapped);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    EXPECT_EQ(r.data.hit_arr, d.obj_eff_arr1);
    EXPECT_EQ(r.data.obj_eff_arr1, d.hit_arr);
    EXPECT_EQ(r.data.obj_arr, d.obj_arr);
}

TEST(SaveReader, AcceptsRecordsInAnyOrder) {
    const save::SaveData d = sample();
    const Bytes b = save::writeSaveFile(d);
    // Move the list and its items (from the list record to the end record) before the arrays.
    const size_t list = find(b, cat({{0x04}, le32(9)}));
    const size_t arrays = find(b, cat({{0x0F}, le32(3)}));
    const Bytes tail(b.begin() + static_cast<std::ptrdiff_t>(list), b.end() - 1);
    Bytes moved = splice(b, list, tail.size(), {});
    moved = splice(moved, arrays, 0, tail);
    ASSERT_EQ(moved.size(), b.size());
    const auto r = read(moved);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    EXPECT_EQ(r.data, d);
}

TEST(SaveReader, AcceptsEveryWayOfWritingEmptyElements) {
    save::SaveData d = save::SaveData::initial();
    d.inv_arr.add(7);  // capacity 8: three empty elements, written as 0D 03
    const Bytes b = save::writeSaveFile(d);
    const size_t run = b.size() - 3;
    ASSERT_EQ(Bytes(b.begin() + static_cast<std::ptrdiff_t>(run), b.end()), (Bytes{0x0D, 0x03, 0x0B}));
    const Bytes forms[] = {
        {0x0A, 0x0A, 0x0A},
        cat({{0x0E}, le32(3)}),
        {0x0D, 0x01, 0x0D, 0x02},
        {0x0A, 0x0D, 0x02},
        cat({{0x0D, 0x00, 0x0E}, le32(0), {0x0D, 0x03}}),  // empty runs are nothing
    };
    for (const auto& form : forms) {
        const auto r = read(splice(b, run, 2, form));
        ASSERT_TRUE(r.ok()) << r.error->describe();
        EXPECT_EQ(r.data, d);
    }
}

TEST(SaveReader, TakesSizeEntriesAndIgnoresWhatLiesBeyond) {
    save::SaveData d = save::SaveData::initial();
    d.inv_arr.add(7);
    const Bytes b = save::writeSaveFile(d);
    // Values in the spare capacity (a runtime never leaves them, but they mean nothing).
    const Bytes filled = splice(b, b.size() - 3, 2, cat({{0x08, 0x08}, le32(9), {0x0A, 0x08, 0x08}, le32(1)}));
    const auto r = read(filled);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    EXPECT_EQ(r.data, d);
    // Bytes after the end record are not part of the graph.
    const auto trailing = read(cat({b, {0xFF, 0x00}}));
    ASSERT_TRUE(trailing.ok());
    EXPECT_EQ(trailing.data, d);
}

TEST(SaveReader, AnyNonZeroByteIsTrue) {
    const Bytes b = save::writeSaveFile(save::SaveData::initial());
    const size_t hit = find(b, cat({{0x0F}, le32(3), le32(105), {0x01}})) + 10;
    const auto r = read(splice(b, hit + 2, 1, {0x02}));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.data.hit_arr[2]);
}

TEST(SaveReader, HugeSpareCapacityCostsNothing) {
    // Capacity 2^31-1 in ten bytes: read as a number, nothing is allocated for it.
    const Bytes b = save::writeSaveFile(save::SaveData::initial());
    const size_t items = find(b, cat({{0x10}, le32(10), le32(4)}));
    Bytes big = splice(b, items + 5, 4, le32(0x7FFFFFFF));
    big = splice(big, big.size() - 1, 0, cat({{0x0E}, le32(0x7FFFFFFF - 4)}));
    const auto r = read(big);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    EXPECT_EQ(r.data.inv_arr.capacity(), 0x7FFFFFFF);
    EXPECT_EQ(r.data.inv_arr.size(), 4);
}

Bytes lenPrefixAt(const Bytes& b, size_t at, int32_t v) { return splice(b, at, 4, le32(v)); }
size_t arrayAt(const Bytes& b, int id) { return find(b, cat({{0x0F}, le32(id), le32(105)})); }
size_t refAt(const Bytes& b, int id) { return find(b, cat({{0x09}, le32(id)})); }
size_t listAt(const Bytes& b) { return find(b, cat({{0x04}, le32(9)})); }
size_t itemsAt(const Bytes& b) { return find(b, cat({{0x10}, le32(10)})); }

// Seven members: the name, type, additional information and value of resume dropped.
Bytes withoutResume(const Bytes& b) {
    Bytes c = splice(b, find(b, lpstr("Global+SaveData")) + 16, 4, le32(7));
    c = splice(c, find(c, lpstr("resume")), 7, {});
    const size_t types = find(c, {0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x03, 0x00});
    c = splice(c, types + 7, 1, {});
    const size_t extra = find(c, lpstr("System.Collections.ArrayList")) + 29;
    c = splice(c, extra, 1, {});
    return splice(c, find(c, cat({{0x09}, le32(9)})) + 5, 1, {});
}

// Damage that the reference serializer reads past, and what it then holds: the header's
// record type and minor version go unread; a member is matched by name and a name it does
// not know is dropped (a dropped or missing primitive member is 0 or false); a member held
// by reference takes the object its reference names whatever type the record declares; a
// primitive member takes the bytes of any value of its size; an end record may stand in
// for the last element of the list's array; a string that ends inside a character loses it.
struct Leniency {
    const char* what;
    Bytes (*make)(const Bytes& good);
    void (*expect)(save::SaveData& want);  // from the undamaged state
};

void same(save::SaveData&) {}
size_t typesAt(const Bytes& b) { return find(b, lpstr("resume")) + 7; }  // the eight binary types
size_t listTypesAt(const Bytes& b) { return find(b, lpstr("_version")) + 9; }

const Leniency kLeniency[] = {
    {"header record type 5", [](const Bytes& b) { return splice(b, 0, 1, {0x05}); }, same},
    {"header record type 255", [](const Bytes& b) { return splice(b, 0, 1, {0xFF}); }, same},
    {"major version 0", [](const Bytes& b) { return splice(b, 9, 4, le32(0)); }, same},
    {"major version negative", [](const Bytes& b) { return splice(b, 9, 4, le32(INT32_MIN + 1)); }, same},
    {"minor version 7", [](const Bytes& b) { return splice(b, 13, 4, le32(7)); }, same},
    {"inv_arr declared of another system class",
     [](const Bytes& b) { return splice(b, find(b, lpstr("System.Collections.ArrayList")) + 7, 1, {'a'}); }, same},
    {"hit_arr declared an Int64 array", [](const Bytes& b) { return splice(b, typesAt(b) + 8, 1, {0x09}); }, same},
    {"door_arr declared an array of primitive type 0", [](const Bytes& b) { return splice(b, typesAt(b) + 13, 1, {0x00}); }, same},
    {"_items declared a string", [](const Bytes& b) { return splice(b, listTypesAt(b), 1, {0x01}); }, same},
    {"_items declared an object", [](const Bytes& b) { return splice(b, listTypesAt(b), 1, {0x02}); }, same},
    {"_items declared a string array", [](const Bytes& b) { return splice(b, listTypesAt(b), 1, {0x06}); }, same},
    {"resume declared Byte", [](const Bytes& b) { return splice(b, typesAt(b) + 14 + 29, 1, {0x02}); }, same},
    {"resume declared SByte, value 0x80", [](const Bytes& b) {
         const Bytes c = splice(b, typesAt(b) + 14 + 29, 1, {0x0A});
         return splice(c, refAt(c, 9) + 5, 1, {0x80});
     }, same},
    {"resume declared Char, value 0", [](const Bytes& b) {
         const Bytes c = splice(b, typesAt(b) + 14 + 29, 1, {0x03});
         return splice(c, refAt(c, 9) + 5, 1, {0x00});
     }, [](save::SaveData& d) { d.resume = false; }},
    {"_size declared UInt32", [](const Bytes& b) { return splice(b, listTypesAt(b) + 3, 1, {0x0F}); }, same},
    {"_version declared Single", [](const Bytes& b) { return splice(b, listTypesAt(b) + 4, 1, {0x0B}); }, same},
    {"resume renamed", [](const Bytes& b) { return splice(b, find(b, lpstr("resume")), 7, lpstr("Resume")); },
     [](save::SaveData& d) { d.resume = false; }},
    {"resume left out", withoutResume, [](save::SaveData& d) { d.resume = false; }},
    {"_size renamed", [](const Bytes& b) { return splice(b, find(b, lpstr("_size")), 6, lpstr("_sizf")); },
     [](save::SaveData& d) { d.inv_arr = save::ArrayList::restore({}, d.inv_arr.capacity(), d.inv_arr.version()); }},
    {"_version ends inside a character",
     [](const Bytes& b) { return splice(b, find(b, lpstr("_version")) + 8, 1, {0xEE}); },
     [](save::SaveData& d) { d.inv_arr = save::ArrayList::restore(d.inv_arr.items(), d.inv_arr.capacity(), 0); }},
    {"an end record for the last element", [](const Bytes& b) { return splice(b, b.size() - 2, 1, {}); }, same},
    {"array one longer, ended by the end record", [](const Bytes& b) { return lenPrefixAt(b, itemsAt(b) + 5, 9); },
     [](save::SaveData& d) { d.inv_arr = save::ArrayList::restore(d.inv_arr.items(), 9, d.inv_arr.version()); }},
    {"library name with a four-byte character", [](const Bytes& b) { return splice(b, 30, 4, {0xF0, 0x9F, 0x98, 0x80}); }, same},
};

TEST(SaveReader, ReadsDamageThatTheReferenceReadsWithItsValues) {
    const Bytes good = save::writeSaveFile(sample());
    for (const auto& c : kLeniency) {
        save::SaveData want = sample();
        c.expect(want);
        const auto r = read(c.make(good));
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error->describe();
        EXPECT_EQ(describe(r.data), describe(want)) << c.what;
    }
}

struct Damage {
    const char* what;
    Bytes (*make)(const Bytes& good);
    const char* message;  // a part of the error text
    // Where the error must point, in the damaged file.
    size_t (*at)(const Bytes& bad) = nullptr;
};


const Damage kDamage[] = {
    {"empty file", [](const Bytes&) { return Bytes{}; }, "empty file"},
    {"format version 2.0", [](const Bytes& b) { return splice(b, 9, 4, le32(2)); }, "unsupported format version 2, expected 1 or below"},
    {"unknown record", [](const Bytes& b) { return splice(b, b.size() - 1, 0, {0x63}); }, "unknown record type 99",
     [](const Bytes& bad) { return bad.size() - 2; }},
    {"string record", [](const Bytes& b) { return splice(b, b.size() - 1, 0, cat({{0x06}, le32(11), lpstr("x")})); },
     "unexpected BinaryObjectString record", [](const Bytes& bad) { return find(bad, cat({{0x06}, le32(11)})); }},
    {"second header", [](const Bytes& b) { return splice(b, b.size() - 1, 0, Bytes(b.begin(), b.begin() + 17)); },
     "unexpected SerializedStreamHeader"},
    {"no end record", [](const Bytes& b) { return Bytes(b.begin(), b.end() - 1); }, "no MessageEnd record"},
    {"cut inside an array", [](const Bytes& b) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(arrayAt(b, 5) + 50)); },
     "array length 105 is larger than the file"},
    {"array longer than the file", [](const Bytes& b) { return lenPrefixAt(b, arrayAt(b, 4) + 5, 0x7FFFFFFF); },
     "array length 2147483647 is larger than the file"},
    {"negative array length", [](const Bytes& b) { return lenPrefixAt(b, arrayAt(b, 4) + 5, -1); }, "array length is negative"},
    {"member count larger than the file", [](const Bytes& b) { return lenPrefixAt(b, find(b, lpstr("Global+SaveData")) + 16, 1 << 30); },
     "member count 1073741824 is larger than the file"},
    {"string longer than the file", [](const Bytes& b) { return splice(b, find(b, lpstr("hit_arr")), 1, {0xFF, 0xFF, 0x7F}); },
     "length 2097151 of a member name is larger than the file"},
    {"list array two longer than its elements", [](const Bytes& b) { return lenPrefixAt(b, itemsAt(b) + 5, 10); },
     "unexpected MessageEnd record (type 11) inside the list's object array", [](const Bytes& bad) { return bad.size() - 1; }},
    {"missing id", [](const Bytes& b) { return lenPrefixAt(b, refAt(b, 5) + 1, 77); },
     "member obj_arr refers to object id 77, which the file does not define", [](const Bytes& bad) { return find(bad, cat({{0x09}, le32(77)})); }},
    {"repeated id", [](const Bytes& b) { return lenPrefixAt(b, arrayAt(b, 4) + 1, 3); }, "object id 3 is defined twice",
     [](const Bytes& bad) { return find(bad, cat({{0x0F}, le32(3)}), 1); }},
    {"member refers to the wrong kind", [](const Bytes& b) { return lenPrefixAt(b, refAt(b, 3) + 1, 9); },
     "wrong member type: hit_arr refers to a system class"},
    {"list refers to a flag array", [](const Bytes& b) { return lenPrefixAt(b, refAt(b, 10) + 1, 4); },
     "wrong member type: inv_arr._items refers to a Boolean array"},
    {"resume declared as Int32", [](const Bytes& b) { return splice(b, find(b, lpstr("System.Collections.ArrayList")) + 29, 1, {0x08}); },
     "wrong member type: Global+SaveData.resume is primitive of Int32, expected primitive of Boolean"},
    {"hit_arr declared as a primitive", [](const Bytes& b) { return splice(b, find(b, lpstr("resume")) + 7, 1, {0x00}); },
     "wrong member type: Global+SaveData.hit_arr is primitive of Boolean, expected primitive array of Boolean"},
    {"resume declared as Int16", [](const Bytes& b) { return splice(b, find(b, lpstr("System.Collections.ArrayList")) + 29, 1, {0x07}); },
     "wrong member type: Global+SaveData.resume is primitive of primitive type 7"},
    {"array member of primitive type 17", [](const Bytes& b) { return splice(b, find(b, lpstr("resume")) + 15, 1, {0x11}); },
     "unknown primitive type 17", [](const Bytes& bad) { return find(bad, lpstr("resume")) + 15; }},
    {"_size declared as a string", [](const Bytes& b) { return splice(b, find(b, lpstr("_version")) + 10, 1, {0x01}); },
     "wrong member type: System.Collections.ArrayList._size is string"},
    {"Int64 entry", [](const Bytes& b) { return splice(b, itemsAt(b) + 9, 6, cat({{0x08, 0x09}, le32(0), le32(0)})); },
     "wrong member type: element 0 of the list is of primitive type 9, expected Int32"},
    {"entry refers to an object", [](const Bytes& b) { return splice(b, itemsAt(b) + 9, 6, cat({{0x09}, le32(3)})); },
     "wrong member type: element 0 of the list refers to another object"},
    {"string inside the list", [](const Bytes& b) { return splice(b, itemsAt(b) + 9, 6, cat({{0x06}, le32(12), lpstr("7")})); },
     "unexpected BinaryObjectString record (type 6) inside the list's object array"},
    {"boolean array of Int32", [](const Bytes& b) { return splice(b, arrayAt(b, 6) + 9, 1, {0x08}); },
     "array of primitive type 8"},
    {"class renamed", [](const Bytes& b) { return splice(b, find(b, lpstr("Global+SaveData")), 16, lpstr("Global+SaveDatb")); },
     "unexpected class 'Global+SaveDatb'"},
    {"list class renamed", [](const Bytes& b) { return splice(b, listAt(b) + 5, 29, lpstr("System.Collections.ArrayLisz")); },
     "unexpected system class 'System.Collections.ArrayLisz'"},
    {"array member renamed", [](const Bytes& b) { return splice(b, find(b, lpstr("hit_arr")), 8, lpstr("hit_arx")); },
     "member 'hit_arr' is missing from Global+SaveData"},
    {"list items renamed", [](const Bytes& b) { return splice(b, find(b, lpstr("_items")), 7, lpstr("_itemz")); },
     "member '_items' is missing from System.Collections.ArrayList"},
    {"library name not UTF-8", [](const Bytes& b) { return splice(b, 30, 1, {0xC0}); }, "the library name is not valid UTF-8",
     [](const Bytes&) { return size_t{30}; }},
    {"library name ends inside a character", [](const Bytes& b) { return splice(b, 22 + b[22], 1, {0xE2}); },
     "the class name is not valid UTF-8 (it follows an unfinished character)"},
    {"resume as a Char that is not UTF-8", [](const Bytes& b) {
         const Bytes c = splice(b, find(b, lpstr("System.Collections.ArrayList")) + 29, 1, {0x03});
         return splice(c, refAt(c, 9) + 5, 1, {0x80});
     },
     "a member value is not a valid UTF-8 character"},
    {"member twice", [](const Bytes& b) { return splice(b, find(b, lpstr("obj_arr")), 8, lpstr("hit_arr")); },
     "member 'hit_arr' appears twice"},
    {"unknown binary type", [](const Bytes& b) { return splice(b, find(b, lpstr("resume")) + 7, 1, {0x08}); }, "unknown binary type 8"},
    {"library not defined", [](const Bytes& b) { return lenPrefixAt(b, refAt(b, 3) - 4, 5); }, "names library id 5"},
    {"library defined twice", [](const Bytes& b) { return splice(b, b.size() - 1, 0, cat({{0x0C}, le32(2), lpstr("x")})); },
     "library id 2 is defined twice"},
    {"root missing", [](const Bytes& b) { return lenPrefixAt(b, 1, 55); }, "root object 55, which the file does not define"},
    {"root of the wrong kind", [](const Bytes& b) { return lenPrefixAt(b, 1, 3); }, "root object 3 is a Boolean array"},
    {"null array member", [](const Bytes& b) { return splice(b, refAt(b, 6), 5, {0x0A}); }, "member seen_arr is null"},
    {"null list member", [](const Bytes& b) { return splice(b, refAt(b, 9), 5, {0x0A}); }, "member inv_arr is null"},
    {"inline array as member value", [](const Bytes& b) { return splice(b, refAt(b, 3), 5, cat({{0x0F}, le32(20), le32(0), {0x01}})); },
     "unexpected ArraySinglePrimitive record (type 15) as the value of Global+SaveData.hit_arr"},
    {"size beyond the array", [](const Bytes& b) { return lenPrefixAt(b, refAt(b, 10) + 5, 9); }, "list size 9 does not fit its 8-element array"},
    {"negative size", [](const Bytes& b) { return lenPrefixAt(b, refAt(b, 10) + 5, -1); }, "list size -1 does not fit"},
    {"empty entry below the size", [](const Bytes& b) { return lenPrefixAt(b, refAt(b, 10) + 5, 8); }, "list entry 7 of 8 is empty",
     [](const Bytes& bad) { return bad.size() - 2; }},
    {"run past the array's end", [](const Bytes& b) { return splice(b, b.size() - 2, 1, {0x0D, 0x02}); },
     "run of 2 empty elements goes past the end of the 8-element array", [](const Bytes& bad) { return bad.size() - 3; }},
    {"negative run", [](const Bytes& b) { return splice(b, b.size() - 2, 1, cat({{0x0E}, le32(-2)})); }, "run of empty elements is negative"},
    {"bad string length prefix", [](const Bytes& b) { return splice(b, find(b, lpstr("hit_arr")), 1, {0x80, 0x80, 0x80, 0x80, 0x10}); },
     "bad length prefix of a member name"},
};

TEST(SaveReader, RefusesDamagedFilesSayingWhatAndWhere) {
    // Seven entries of capacity 8: one empty element (0A) before the end record.
    const Bytes good = save::writeSaveFile(sample());
    ASSERT_TRUE(read(good).ok());
    for (const auto& d : kDamage) {
        const Bytes bad = d.make(good);
        const auto r = read(bad);
        ASSERT_FALSE(r.ok()) << d.what;
        EXPECT_NE(r.error->message.find(d.message), std::string::npos) << d.what << ": " << r.error->describe();
        EXPECT_LE(r.error->offset, bad.size()) << d.what;
        if (d.at) {
            EXPECT_EQ(r.error->offset, d.at(bad)) << d.what << ": " << r.error->describe();
        }
    }
}

TEST(SaveReader, EveryCutOfAFileIsRefused) {
    const Bytes good = save::writeSaveFile(sample());
    for (size_t n = 0; n < good.size(); ++n) {
        const auto r = read(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
        ASSERT_FALSE(r.ok()) << n;
        const std::string& m = r.error->message;
        EXPECT_TRUE(m.find("truncated") != std::string::npos || m.find("larger than the file") != std::string::npos ||
                    m.find("empty file") != std::string::npos)
            << n << ": " << r.error->describe();
        EXPECT_LE(r.error->offset, n);
    }
}

TEST(SaveReader, SurvivesEverySingleByteChange) {
    // Whatever one byte becomes, the reader answers (under the sanitizers: without a bad read).
    const Bytes good = save::writeSaveFile(sample());
    int refused = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        for (uint8_t v : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}, static_cast<uint8_t>(good[i] + 1)}) {
            if (v == good[i]) continue;
            Bytes bad = good;
            bad[i] = v;
            const auto r = read(bad);
            if (!r.ok()) {
                ++refused;
                EXPECT_FALSE(r.error->message.empty());
                EXPECT_LE(r.error->offset, bad.size());
            }
        }
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
