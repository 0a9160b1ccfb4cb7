// Taking a kept SVG raster back, by the way it is stored: the cache's raw file (header,
// checksum, premultiplied pixels, read in one go) against a PNG of the same picture (what
// png_io writes: smaller, but inflated and premultiplied again on load), and both against
// rasterising the SVG afresh. The picture is the title's full-screen background at the
// reference width; the files are in the system's temporary folder (the page cache, as on a
// second start). Also the bytes each way takes on disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/render/band_pool.h"
#include "platform/render/image_decode.h"
#include "platform/render/png_io.h"
#include "platform/render/raster_store.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

constexpr int kWidth = 1280;

struct Kept {
    std::string svgPath = std::string(ESCAPE_SOURCE_DIR) + "/content/pictures/title_background.svg";
    std::string svg;
    fs::path dir = fs::temp_directory_path() / "escape-raster-store-bench";
    RasterKey key;
    std::string pngPath;
    bool ok = false;

    Kept() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!readSvgText(svgPath, svg)) return;
        Bitmap raster;
        if (!rasteriseSvgText(svg, svgPath, kWidth, raster)) return;
        key = RasterKey::of(svg, kWidth, svgRasteriserVersion(false));
        RasterStore(dir.string()).save(key, raster);
        pngPath = (dir / "title.png").string();
        ok = writePng(pngPath, raster);
    }
};

Kept& kept() {
    static Kept k;
    return k;
}

void LoadRaw(benchmark::State& state) {
    Kept& k = kept();
    if (!k.ok) return state.SkipWithError("cannot rasterise the title background");
    RasterStore store(k.dir.string());
    for (auto _ : state) {
        Bitmap b;
        if (!store.load(k.key, b)) return state.SkipWithError("the raw file did not load");
        benchmark::DoNotOptimize(b.pixels.data());
    }
    state.counters["file_KiB"] = double(fs::file_size(store.pathFor(k.key))) / 1024;
}
BENCHMARK(LoadRaw)->Unit(benchmark::kMillisecond);

void LoadPng(benchmark::State& state) {
    Kept& k = kept();
    if (!k.ok) return state.SkipWithError("cannot rasterise the title background");
    for (auto _ : state) {
        Bitmap b;
        if (!readPng(k.pngPath, b)) return state.SkipWithError("the PNG did not load");
        benchmark::DoNotOptimize(b.pixels.data());
    }
    state.counters["file_KiB"] = double(fs::file_size(k.pngPath)) / 1024;
}
BENCHMARK(LoadPng)->Unit(benchmark::kMillisecond);

void Rasterise(benchmark::State& state) {
    Kept& k = kept();
    if (!k.ok) return state.SkipWithError("cannot rasterise the title background");
    BandPool pool(4);
    for (auto _ : state) {
        Bitmap b;
        std::string text;
        readSvgText(k.svgPath, text);
        rasteriseSvgText(text, k.svgPath, kWidth, b, nullptr, state.range(0) ? &pool : nullptr);
        benchmark::DoNotOptimize(b.pixels.data());
    }
}
BENCHMARK(Rasterise)->Arg(0)->Arg(1)->ArgName("strips")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
