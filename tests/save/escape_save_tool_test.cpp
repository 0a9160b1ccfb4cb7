// The escape-save tool: dump shows exactly the file's state as one JSON object in the
// fixed key order, write makes the file the game would write, and no damaged file
// crashes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "state/savefile/nrbf_reader.h"
#include "tests/save/save_support.h"

namespace {

using namespace savetest;
using save::Bytes;
using Json = nlohmann::ordered_json;

#ifdef ESCAPE_SAVE_TOOL
const char* const kTool = ESCAPE_SAVE_TOOL;
#else
const char* const kTool = "";
#endif

class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!*kTool) GTEST_SKIP() << "the escape-save tool is not built";
        // A sanitizer report must not pass for the tool's own "unreadable" status.
        ::setenv("ASAN_OPTIONS", "exitcode=86", 1);
        ::setenv("UBSAN_OPTIONS", "exitcode=86", 1);
    }
    TempDir dir;
};

// The JSON that a state must dump to, built here from the state itself.
Json expected(const save::SaveData& d) {
    Json j = Json::object();
    for (const auto& m : save::kFlagMembers) {
        Json flags = Json::array();
        for (bool b : d.*m.array) flags.push_back(b);
        j[std::string(m.name)] = flags;
    }
    j["inv_arr"] = Json(std::vector<int>(d.inv_arr.begin(), d.inv_arr.end()));
    j["resume"] = d.resume;
    return j;
}

const std::vector<std::string> kKeys{"hit_arr", "obj_eff_arr1", "obj_arr", "seen_arr", "code_arr", "door_arr", "inv_arr", "resume"};

TEST_F(Tool, DumpShowsTheStateInKeyOrder) {
    for (const auto& spec : interopStates()) {
        const save::SaveData d = build(spec);
        writeBytes(dir.file("s.txt"), save::writeSaveFile(d));
        const auto r = run({kTool, "dump", dir.file("s.txt")});
        ASSERT_EQ(r.exitCode, 0) << spec.name << r.err;
        ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line";
        const Json shown = Json::parse(r.out);
        std::vector<std::string> keys;
        for (const auto& [k, v] : shown.items()) keys.push_back(k);
        EXPECT_EQ(keys, kKeys) << spec.name;
        EXPECT_EQ(shown, expected(d)) << spec.name;
    }
}

TEST_F(Tool, ReferenceSerializerFilesDumpToExactlyTheirState) {
#if defined(ESCAPE_MONO) && defined(SAVE_INTEROP_EXE)
    const auto states = interopStates();
    std::ofstream spec(dir.file("spec.txt"));
    for (const auto& s : states) spec << specLine(s) << "\n";
    spec.close();
    const auto made = run({ESCAPE_MONO, SAVE_INTEROP_EXE, "write", dir.file("spec.txt"), dir.path()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    for (const auto& s : states) {
        const auto r = run({kTool, "dump", dir.file(s.name + ".bin")});
        ASSERT_EQ(r.exitCode, 0) << s.name << ": " << r.err;
        EXPECT_EQ(Json::parse(r.out), expected(build(s))) << s.name;
    }
#else
    GTEST_SKIP() << "mono and mcs are not installed (tools/setup.sh installs them)";
#endif
}

TEST_F(Tool, WriteMakesTheFileOfAListGrownEntryByEntry) {
    const std::string json =
        expected(build({.name = "w", .set = {{{1}, {}, {}, {}, {104}, {2}}}, .ops = {"add:7", "add:3"}, .resume = true})).dump();
    ASSERT_EQ(run({kTool, "write", json, dir.file("w.txt")}).exitCode, 0);

    // The game's list after adding 0, 0, 0, 0, 7, 3 one by one: six changes, capacity 8.
    const auto read = save::readSaveFile(readBytes(dir.file("w.txt")));
    ASSERT_TRUE(read.ok()) << read.error->describe();
    EXPECT_EQ(read.data.inv_arr.capacity(), 8);
    EXPECT_EQ(read.data.inv_arr.version(), 6);
    EXPECT_EQ(readBytes(dir.file("w.txt")), save::writeSaveFile(read.data));

    // From a file and from standard input the same; and it dumps back to the same JSON.
    std::ofstream(dir.file("w.json")) << json;
    ASSERT_EQ(run({kTool, "write", dir.file("w.json"), dir.file("f.txt")}).exitCode, 0);
    ASSERT_EQ(run({kTool, "write", "-", dir.file("i.txt")}, json).exitCode, 0);
    EXPECT_EQ(readBytes(dir.file("f.txt")), readBytes(dir.file("w.txt")));
    EXPECT_EQ(readBytes(dir.file("i.txt")), readBytes(dir.file("w.txt")));
    EXPECT_EQ(Json::parse(run({kTool, "dump", dir.file("w.txt")}).out), Json::parse(json));
}

TEST_F(Tool, RefusesBadJsonAndBadUsage) {
    Json good = expected(save::SaveData::initial());
    const auto with = [&](const char* key, Json value) {
        Json j = good;
        j[key] = std::move(value);
        return j.dump();
    };
    Json missing = good;
    missing.erase("resume");
    struct Case {
        std::string json;
        const char* message;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {"[1, 2]", "expected a JSON object"},
        {with("hit_arr", Json::array({1, 0})), "\"hit_arr\" must hold only true/false"},
        {with("door_arr", 5), "\"door_arr\" must be an array"},
        {with("inv_arr", Json::array({1, 2147483648LL})), "32-bit integers"},
        {with("inv_arr", Json::array({1.5})), "32-bit integers"},
        {with("resume", 1), "\"resume\" must be true or false"},
        {with("extra", true), "unknown key \"extra\""},
        {missing.dump(), "\"resume\" must be true or false"},
    };
    for (const auto& c : cases) {
        const auto r = run({kTool, "write", c.json, dir.file("x.txt")});
        EXPECT_EQ(r.exitCode, 1) << c.json;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.json << ": " << r.err;
    }
    EXPECT_EQ(run({kTool, "write", "{}", dir.file("missing/x.txt")}).exitCode, 1);
    EXPECT_EQ(run({kTool, "dump", dir.file("none.txt")}).exitCode, 1);
    for (std::vector<std::string> args : {std::vector<std::string>{kTool}, {kTool, "dump"}, {kTool, "show", "x"}, {kTool, "write", "x"}}) {
        const auto r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.size();
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
}

TEST_F(Tool, NoDamagedFileCrashesDump) {
    const Bytes good = save::writeSaveFile(build(interopStates()[2]));
    std::vector<Bytes> damaged;
    for (size_t n = 0; n < good.size(); n += 23) damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    std::mt19937 rng(7);
    for (int i = 0; i < 100; ++i) {
        Bytes b = good;
        for (int flips = 1 + i % 3; flips > 0; --flips) b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        damaged.push_back(b);
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        writeBytes(dir.file("d.txt"), damaged[i]);
        const auto r = run({kTool, "dump", dir.file("d.txt")});
        ASSERT_EQ(r.signal, 0) << "case " << i;
        ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << "case " << i << " exit " << r.exitCode << ": " << r.err;
        if (r.exitCode == 1) {
            EXPECT_NE(r.err.find("offset"), std::string::npos) << "case " << i << " says where: " << r.err;
        } else {
            EXPECT_TRUE(save::readSaveFile(damaged[i]).ok());
            Json shown;
            EXPECT_NO_THROW(shown = Json::parse(r.out));
        }
    }
}

}  // namespace
