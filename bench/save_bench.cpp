// Save-file speed: serialise and parse in memory, a whole save (serialise plus the atomic
// replace with its flush) and a whole load, for the fresh state and for an inventory of
// 300 entries; and, in the same run, the reference serializer doing the same in-memory
// work (its own timing, under mono). Targets: serialise plus parse at least 20 times
// faster than the reference; a whole save under 1 ms median.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "state/savefile/nrbf_reader.h"
#include "state/savefile/nrbf_writer.h"
#include "state/savefile/save_file.h"

namespace {

namespace fs = std::filesystem;

save::SaveData makeState(int entries) {
    save::SaveData d = save::SaveData::initial();
    for (int i = d.inv_arr.size(); i < entries; ++i) d.inv_arr.add(i);
    d.hit_arr[10] = d.code_arr[3] = d.seen_arr[12] = true;
    d.resume = entries > 4;
    return d;
}

const char* stateName(int entries) { return entries == 4 ? "fresh" : "inv300"; }

// A scratch folder for the benchmark's files, removed at exit.
const std::string& scratch() {
    static const std::string dir = [] {
        std::string pattern = (fs::temp_directory_path() / "save-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] { fs::remove_all(scratch()); });
        return pattern;
    }();
    return dir;
}

// The reference serializer's in-memory times per state ("fresh", "inv300"), in ns:
// serialise and deserialise. Empty when mono is missing.
struct ReferenceTimes {
    double serialize = 0, deserialize = 0;
};
const std::map<std::string, ReferenceTimes>& referenceTimes() {
    static const std::map<std::string, ReferenceTimes> times = [] {
        std::map<std::string, ReferenceTimes> out;
        const std::string exe = scratch() + "/SaveInterop.exe";
        const std::string src = std::string(ESCAPE_SOURCE_DIR) + "/tests/save/interop/SaveInterop.cs";
        if (std::system(("mcs -nologo -out:" + exe + " " + src + " >/dev/null 2>&1").c_str()) != 0) return out;
        std::ofstream spec(scratch() + "/spec.txt");
        spec << "name=fresh hit_arr=10 code_arr=3 seen_arr=12\n";
        spec << "name=inv300 hit_arr=10 code_arr=3 seen_arr=12 resume=1 ops=";
        for (int i = 4; i < 300; ++i) spec << (i > 4 ? "," : "") << "add:" << i;
        spec << "\n";
        spec.close();
        FILE* p = ::popen(("mono " + exe + " bench 2000 " + scratch() + "/spec.txt").c_str(), "r");
        if (!p) return out;
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            char name[64];
            ReferenceTimes t;
            if (std::sscanf(line, "name=%63s serialize_ns=%lf deserialize_ns=%lf", name, &t.serialize, &t.deserialize) == 3)
                out[name] = t;
        }
        ::pclose(p);
        return out;
    }();
    return times;
}

void reportAgainstReference(benchmark::State& state, double ourNs, double referenceNs) {
    state.counters["reference_ns"] = referenceNs;
    state.counters["times_faster"] = ourNs > 0 ? referenceNs / ourNs : 0;
}

void BM_Serialize(benchmark::State& state) {
    const save::SaveData d = makeState(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(save::writeSaveFile(d));
    state.SetLabel(stateName(static_cast<int>(state.range(0))));
}

void BM_Parse(benchmark::State& state) {
    const save::Bytes b = save::writeSaveFile(makeState(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(save::readSaveFile(b));
    state.SetLabel(stateName(static_cast<int>(state.range(0))));
}

// The comparison with the reference: the same in-memory work, serialise then parse.
void BM_SerializeAndParse(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const save::SaveData d = makeState(entries);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(save::readSaveFile(save::writeSaveFile(d)));
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.SetLabel(stateName(entries));
    const auto& ref = referenceTimes();
    if (const auto it = ref.find(stateName(entries)); it != ref.end())
        reportAgainstReference(state, ns, it->second.serialize + it->second.deserialize);
}

// The reference serializer's own times for the same work, shown as this benchmark's time.
void BM_ReferenceSerializeAndParse(benchmark::State& state) {
    const auto& ref = referenceTimes();
    const auto it = ref.find(stateName(static_cast<int>(state.range(0))));
    if (it == ref.end()) {
        state.SkipWithError("mono and mcs are not installed");
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state) state.SetIterationTime((it->second.serialize + it->second.deserialize) * 1e-9);
    state.counters["serialize_ns"] = it->second.serialize;
    state.counters["deserialize_ns"] = it->second.deserialize;
    state.SetLabel(stateName(static_cast<int>(state.range(0))));
}

// A whole save as the game does it: serialise, write a temporary file, flush, rename.
void BM_Save(benchmark::State& state) {
    const save::SaveData d = makeState(static_cast<int>(state.range(0)));
    const std::string path = save::saveFilePath(scratch(), "bench_save");
    for (auto _ : state)
        if (save::replaceFile(path, save::writeSaveFile(d))) state.SkipWithError("save failed");
    state.SetLabel(stateName(static_cast<int>(state.range(0))));
}

// A whole load: read the file and parse it.
void BM_Load(benchmark::State& state) {
    const std::string path = save::saveFilePath(scratch(), "bench_load");
    save::replaceFile(path, save::writeSaveFile(makeState(static_cast<int>(state.range(0)))));
    for (auto _ : state) benchmark::DoNotOptimize(save::loadSaveFile(path));
    state.SetLabel(stateName(static_cast<int>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_Serialize)->Arg(4)->Arg(300);
BENCHMARK(BM_Parse)->Arg(4)->Arg(300);
BENCHMARK(BM_SerializeAndParse)->Arg(4)->Arg(300);
BENCHMARK(BM_ReferenceSerializeAndParse)->Arg(4)->Arg(300)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Save)->Arg(4)->Arg(300)->Repetitions(5)->ReportAggregatesOnly(true);  // median: the target
BENCHMARK(BM_Load)->Arg(4)->Arg(300);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    referenceTimes();  // mono runs first, on its own, not in the middle of a measurement
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
