// Damaged saves, read by this reader and by the reference serializer (the runtime's binary
// formatter under mono): the same files are read or refused by both, and where both read
// one, the values are the same. The damaged files are made from one mid-game save by a
// seeded generator (cuts, flipped and replaced bytes, changed numbers and record types,
// bytes taken out or put in), so every run checks the same set; mono starts once for all.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>

#include "state/savefile/nrbf_reader.h"
#include "tests/save/bytes_support.h"
#include "tests/save/save_support.h"

namespace {

using namespace savetest;
using save::Bytes;

struct Variant {
    std::string name;  // what was done, and where
    Bytes bytes;
};

// A mid-game state: a few flags in every array, items collected and one used up, so the
// list has grown to capacity 16 with spare elements, and the game is resumable.
save::SaveData midGame() {
    return build({.name = "mid",
                  .set = {{{0, 3, 4, 17}, {2, 5, 9}, {2, 5}, {1, 2, 3, 4, 6}, {1}, {3, 104}}},
                  .ops = {"add:3", "add:7", "add:12", "add:15", "add:21", "remove:3"},
                  .resume = true});
}

// Uniform enough for a test corpus, and the same on every standard library (the
// distributions of <random> are not).
class Dice {
public:
    explicit Dice(uint32_t seed) : gen_(seed) {}
    uint32_t below(size_t n) { return static_cast<uint32_t>(gen_() % n); }
    template <class T>
    const T& pick(const std::vector<T>& v) { return v[below(v.size())]; }

private:
    std::mt19937 gen_;
};

std::string hex(uint32_t v) {
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

// Where the file's records start and where its 32-bit numbers and string lengths are,
// found from the writer's layout of the mid-game save.
struct Layout {
    std::vector<size_t> records, numbers, strings;
};

Layout layoutOf(const Bytes& b) {
    Layout l;
    auto add = [](std::vector<size_t>& v, size_t at) {
        if (at == std::string_view::npos) throw std::logic_error("layout: pattern not found");
        v.push_back(at);
    };
    l.records = {0, 17};
    l.numbers = {1, 5, 9, 13, 18};
    const size_t cls = find(b, cat({{0x05}, le32(1)}));
    add(l.records, cls);
    add(l.numbers, cls + 1);
    add(l.numbers, find(b, lpstr("Global+SaveData")) + 16);  // member count
    add(l.numbers, find(b, cat({{0x09}, le32(3)})) - 4);     // library id
    for (int id = 3; id <= 10; ++id) {
        const size_t ref = find(b, cat({{0x09}, le32(id)}));
        add(l.records, ref);
        add(l.numbers, ref + 1);
    }
    for (int id = 3; id <= 8; ++id) {
        const size_t arr = find(b, cat({{0x0F}, le32(id)}));
        add(l.records, arr);
        add(l.numbers, arr + 1);
        add(l.numbers, arr + 5);
    }
    const size_t list = find(b, cat({{0x04}, le32(9)}));
    add(l.records, list);
    add(l.numbers, list + 1);
    add(l.numbers, find(b, lpstr("System.Collections.ArrayList"), 1) + 29);  // member count
    const size_t size = find(b, cat({{0x09}, le32(10)})) + 5;
    add(l.numbers, size);
    add(l.numbers, size + 4);
    const size_t items = find(b, cat({{0x10}, le32(10)}));
    add(l.records, items);
    add(l.numbers, items + 1);
    add(l.numbers, items + 5);
    size_t e = items + 9;
    for (; b.at(e) == 0x08; e += 6) {
        l.records.push_back(e);
        l.numbers.push_back(e + 2);
    }
    l.records.push_back(e);  // the run of empty elements
    l.records.push_back(b.size() - 1);
    for (std::string_view s : {"Global+SaveData", "hit_arr", "obj_eff_arr1", "obj_arr", "seen_arr", "code_arr", "door_arr",
                               "inv_arr", "resume", "_items", "_size", "_version"})
        add(l.strings, find(b, lpstr(s)));
    add(l.strings, find(b, lpstr("System.Collections.ArrayList")));
    add(l.strings, find(b, lpstr("System.Collections.ArrayList"), 1));
    add(l.strings, 22);  // the library name
    return l;
}

int32_t le32At(const Bytes& b, size_t at) {
    return static_cast<int32_t>(uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24);
}

std::vector<Variant> variantsOf(const Bytes& good, uint32_t seed) {
    Dice dice(seed);
    const Layout l = layoutOf(good);
    std::vector<Variant> out;
    auto put = [&](std::string name, Bytes b) { out.push_back({std::move(name), std::move(b)}); };

    for (int i = 0; i < 60; ++i) {
        const size_t n = dice.below(good.size());
        put("cut to " + std::to_string(n), Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
    }
    for (int i = 0; i < 100; ++i) {
        const size_t at = dice.below(good.size());
        const int bit = static_cast<int>(dice.below(8));
        Bytes b = good;
        b[at] ^= static_cast<uint8_t>(1u << bit);
        put("bit " + std::to_string(bit) + " of byte " + std::to_string(at) + " flipped", std::move(b));
    }
    for (int i = 0; i < 40; ++i) {
        const size_t at = dice.below(good.size());
        const auto v = static_cast<uint8_t>(dice.below(256));
        if (v == good[at]) continue;
        Bytes b = good;
        b[at] = v;
        put("byte " + std::to_string(at) + " set to 0x" + hex(v), std::move(b));
    }
    for (int i = 0; i < 100; ++i) {
        const size_t at = dice.pick(l.numbers);
        const int32_t was = le32At(good, at);
        const std::vector<int32_t> values{0, 1, -1, was + 1, was - 1, was * 2, was + 256, INT32_MAX, INT32_MIN, 104, 106, 3, 10};
        const int32_t v = dice.pick(values);
        if (v == was) continue;
        put("number at " + std::to_string(at) + " set to " + std::to_string(v), splice(good, at, 4, le32(v)));
    }
    for (int i = 0; i < 60; ++i) {
        const size_t at = dice.pick(l.records);
        const auto v = static_cast<uint8_t>(dice.below(24) == 23 ? 0xFF : dice.below(23));
        if (v == good[at]) continue;
        Bytes b = good;
        b[at] = v;
        put("record at " + std::to_string(at) + " set to type " + std::to_string(v), std::move(b));
    }
    for (int i = 0; i < 20; ++i) {
        const size_t at = dice.pick(l.strings);
        const auto v = static_cast<uint8_t>(good[at] + (dice.below(2) ? 1 : -1));
        Bytes b = good;
        b[at] = v;
        put("string length at " + std::to_string(at) + " set to " + std::to_string(v), std::move(b));
    }
    for (int i = 0; i < 30; ++i) {
        const size_t at = dice.below(good.size());
        const size_t n = 1 + dice.below(4);
        if (i % 2) {
            Bytes ins;
            for (size_t k = 0; k < n; ++k) ins.push_back(static_cast<uint8_t>(dice.below(256)));
            put(std::to_string(n) + " bytes put in at " + std::to_string(at), splice(good, at, 0, ins));
        } else if (at + n <= good.size()) {
            put(std::to_string(n) + " bytes taken out at " + std::to_string(at), splice(good, at, n, {}));
        }
    }
    return out;
}

TEST(SaveReferenceAgreement, DamagedSavesReadAsTheReferenceReadsThem) {
    if (!kHaveMono) GTEST_SKIP() << "mono and mcs are not installed (tools/setup.sh installs them)";
    const Bytes good = save::writeSaveFile(midGame());
    const std::vector<Variant> variants = variantsOf(good, 20240611);
    TempDir dir;
    // Some damaged lengths make the reference allocate gigabytes before it refuses; with its
    // heap capped it refuses them at once, out of memory.
    std::vector<std::string> args{"/usr/bin/env", "MONO_GC_PARAMS=max-heap-size=256m", kMono, kInteropExe, "read"};
    for (size_t i = 0; i < variants.size(); ++i) {
        args.push_back(dir.file(std::to_string(i) + ".txt"));
        writeBytes(args.back(), variants[i].bytes);
    }
    const auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << "signal " << r.signal << "\n" << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    std::istringstream lines(r.out);
    int theyReadWeRefuse = 0, weReadTheyRefuse = 0, differentValues = 0;
    for (size_t i = 0; i < variants.size(); ++i) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << "no answer for " << variants[i].name;
        const std::string prefix = "file=" + args[5 + i];
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        const std::string theirs = line.substr(prefix.size() + 1);
        const bool theyRead = theirs.rfind("error=", 0) != 0;
        const auto ours = save::readSaveFile(variants[i].bytes);
        if (theyRead && !ours.ok()) {
            ++theyReadWeRefuse;
            ADD_FAILURE() << variants[i].name << ": the reference reads " << theirs << "\n  we refuse: " << ours.error->describe();
        } else if (!theyRead && ours.ok()) {
            ++weReadTheyRefuse;
            ADD_FAILURE() << variants[i].name << ": the reference refuses (" << theirs << ")\n  we read " << describe(ours.data);
        } else if (theyRead && describe(ours.data) != theirs) {
            ++differentValues;
            ADD_FAILURE() << variants[i].name << ": the reference reads " << theirs << "\n  we read " << describe(ours.data);
        }
    }
    std::cout << variants.size() << " damaged saves: " << theyReadWeRefuse << " read by the reference only, " << weReadTheyRefuse
              << " read by us only, " << differentValues << " read with other values\n";
}

}  // namespace
