// Interop with the reference serializer (the runtime's binary formatter, run under mono):
// for a table of states, its files read back to exactly the state, ours read back in it,
// and the bytes are the same except for the library name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "state/savefile/nrbf_reader.h"
#include "tests/save/save_support.h"

namespace {

using namespace savetest;
using save::Bytes;

// The reference program's own library, as its files name it.
constexpr std::string_view kInteropLibrary = "SaveInterop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

class Interop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kHaveMono) GTEST_SKIP() << "mono and mcs are not installed (tools/setup.sh installs them)";
    }
    TempDir dir;
};

// The file with its library record's name replaced.
Bytes withLibrary(const Bytes& b, std::string_view name) {
    const size_t lenAt = 22;  // header (17), record type, library id
    Bytes out(b.begin(), b.begin() + lenAt);
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), b.begin() + lenAt + 1 + b.at(lenAt), b.end());
    return out;
}

TEST_F(Interop, ReferenceFilesReadAsTheirStateAndMatchOurBytes) {
    const auto states = interopStates();
    std::ofstream spec(dir.file("spec.txt"));
    for (const auto& s : states) spec << specLine(s) << "\n";
    spec.close();
    const auto r = run({kMono, kInteropExe, "write", dir.file("spec.txt"), dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        const Bytes theirs = readBytes(dir.file(s.name + ".bin"));
        const save::SaveData want = build(s);
        const auto read = save::readSaveFile(theirs);
        ASSERT_TRUE(read.ok()) << read.error->describe();
        EXPECT_EQ(describe(read.data), describe(want));

        EXPECT_EQ(save::writeSaveFile(want, kInteropLibrary), theirs);
        EXPECT_EQ(save::writeSaveFile(want), withLibrary(theirs, save::kGameLibraryName));
    }
}

TEST_F(Interop, OurFilesReadBackInTheReferenceSerializer) {
    const auto states = interopStates();
    std::vector<std::string> args{kMono, kInteropExe, "read"};
    for (const auto& s : states) {
        args.push_back(dir.file(s.name + ".txt"));
        writeBytes(args.back(), save::writeSaveFile(build(s)));
    }
    const auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    for (const auto& s : states) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << s.name;
        EXPECT_EQ(line, "file=" + dir.file(s.name + ".txt") + " " + describe(build(s))) << s.name;
    }
}

}  // namespace
