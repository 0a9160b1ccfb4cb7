// Helpers of the save-file tests: states described as text lines that both this side and
// the reference serializer's program (interop/SaveInterop.cs) build the same way, a
// canonical one-line description of a state, temporary folders and child processes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "state/savefile/nrbf_writer.h"
#include "state/savefile/save_data.h"

namespace savetest {

// The reference serializer's program under mono, when both are installed (the build
// defines where; without them the interop tests skip).
#if defined(ESCAPE_MONO) && defined(SAVE_INTEROP_EXE)
inline constexpr bool kHaveMono = true;
inline const char* const kMono = ESCAPE_MONO;
inline const char* const kInteropExe = SAVE_INTEROP_EXE;
#else
inline constexpr bool kHaveMono = false;
inline const char* const kMono = "";
inline const char* const kInteropExe = "";
#endif

// A state as a sequence of steps from the fresh install (see SaveInterop.cs for the line form).
struct StateSpec {
    std::string name;
    std::array<int, 6> lengths{105, 105, 105, 105, 105, 105};
    std::array<std::vector<int>, 6> set{};  // indexes set true, per flag array in file order
    std::vector<std::string> ops{};       // "add:N", "remove:N", "removeat:I", "new"
    bool resume = false;
};

std::string specLine(const StateSpec& s);
// Applies the described steps to our list class, as the other program does to the runtime's.
save::SaveData build(const StateSpec& s);
// "hit_arr=0101... inv_arr=0,0,7 capacity=4 version=5 resume=1", the other program's form.
std::string describe(const save::SaveData& d);

// The states that the interop tests and the fuzz corpus use.
std::vector<StateSpec> interopStates();

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct RunResult {
    int exitCode = -1;      // -1 when the process did not exit normally
    int signal = 0;         // the signal that ended it, if any
    std::string out, err;
};
// Runs a program (argv[0] is its path) with the given standard input and waits for it.
RunResult run(const std::vector<std::string>& argv, const std::string& input = "");

save::Bytes readBytes(const std::string& path);
void writeBytes(const std::string& path, const save::Bytes& bytes);

}  // namespace savetest
