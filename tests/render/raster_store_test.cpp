// SVG rasters kept on disk between runs: a later run takes them from the store, a changed
// file or size is rasterised again, a damaged file is made again and rewritten, and a store
// that cannot be written leaves the pictures as they were.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "platform/render/band_pool.h"
#include "platform/render/image_decode.h"
#include "platform/render/picture_cache.h"
#include "platform/render/raster_store.h"
#include "render_support.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

const char kHalves[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
  <rect x="0" y="0" width="10" height="10" fill="#ff0000"/>
  <rect x="10" y="0" width="10" height="6" fill="#0000ff"/>
</svg>
)";
// The same picture with its halves' colours swapped.
const char kSwapped[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
  <rect x="0" y="0" width="10" height="10" fill="#0000ff"/>
  <rect x="10" y="0" width="10" height="6" fill="#ff0000"/>
</svg>
)";

constexpr uint32_t kRed = 0xFF0000FF, kBlue = 0xFFFF0000;  // R, G, B, A bytes in memory

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> filesIn(const std::string& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
    return out;
}

class RasterStoreTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = rt::scratchDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        svg_ = dir_ + "/halves.svg";
        store_ = dir_ + "/cache";
        writeText(svg_, kHalves);
    }

    // One run of the game as far as its pictures go: a fresh cache on the store, the picture
    // drawn `shownWidth` pixels wide (with strip threads, as the renderer has them).
    struct Run {
        Bitmap picture;
        int rasterisations = 0, storeLoads = 0;
        std::vector<std::string> logged;
    };
    Run run(float shownWidth, const std::string& storeDir, int pixelWidth = 20) {
        Run r;
        auto log = [&r](const std::string& m) { r.logged.push_back(m); };
        RasterStore store(storeDir, log);
        PictureCache pictures(log);
        BandPool pool(2);
        pictures.setStripThreads(&pool);
        pictures.setStore(&store);
        Assets assets;
        const Sprite sprite = rt::addFile(assets, svg_, pixelWidth, pixelWidth / 2);
        if (const Bitmap* b = pictures.get(assets, sprite, shownWidth, shownWidth / 2)) r.picture = *b;
        r.rasterisations = pictures.rasterisations();
        r.storeLoads = pictures.storeLoads();
        return r;
    }
    Run run(float shownWidth) { return run(shownWidth, store_); }

    std::string dir_, svg_, store_;
};

TEST_F(RasterStoreTest, ASecondRunTakesItsPicturesFromTheStore) {
    struct Case {
        const char* what;
        float shownWidth;
        int pixelWidth;  // 0: the file's own size
    };
    const Case cases[] = {
        {"small", 40, 20},
        {"large enough to be cut in strips", 1100, 200},
        {"no size in the scene data: the file's own", 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(store_);
        const Run first = run(c.shownWidth, store_, c.pixelWidth);
        ASSERT_FALSE(first.picture.empty());
        EXPECT_EQ(first.rasterisations, 1);
        EXPECT_EQ(first.storeLoads, 0);
        EXPECT_EQ(filesIn(store_).size(), 1u);

        const Run second = run(c.shownWidth, store_, c.pixelWidth);
        EXPECT_EQ(second.rasterisations, 0);
        EXPECT_EQ(second.storeLoads, 1);
        EXPECT_EQ(second.picture.width, first.picture.width);
        EXPECT_EQ(second.picture.height, first.picture.height);
        EXPECT_TRUE(second.picture.pixels == first.picture.pixels);
        EXPECT_EQ(second.picture.opaque, first.picture.opaque);
        EXPECT_TRUE(first.logged.empty() && second.logged.empty());
    }
}

TEST_F(RasterStoreTest, AChangedFileOrSizeIsRasterisedAgain) {
    struct Case {
        const char* what;
        const char* text;  // the file at the second run
        float shownWidth;  // ... and the width it is drawn at (the first run: 40)
        int rasterisations;
        uint32_t topLeft;  // the second run's picture there
    };
    const Case cases[] = {
        {"nothing changed", kHalves, 40, 0, kRed},
        {"the file's colours swapped", kSwapped, 40, 1, kBlue},
        {"drawn at twice the size", kHalves, 80, 1, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(store_);
        writeText(svg_, kHalves);
        ASSERT_EQ(run(40).rasterisations, 1);
        writeText(svg_, c.text);
        const Run second = run(c.shownWidth);
        EXPECT_EQ(second.rasterisations, c.rasterisations);
        EXPECT_EQ(second.storeLoads, 1 - c.rasterisations);
        ASSERT_FALSE(second.picture.empty());
        EXPECT_EQ(second.picture.at(1, 1), c.topLeft);
        // What was made is kept too: a third run rasterises nothing.
        EXPECT_EQ(run(c.shownWidth).rasterisations, 0);
    }
}

TEST_F(RasterStoreTest, ADamagedFileIsMadeAgainAndRewritten) {
    using Damage = std::function<void(std::string& bytes)>;
    struct Case {
        const char* what;
        Damage damage;
    };
    const Case cases[] = {
        {"truncated by a byte", [](std::string& b) { b.pop_back(); }},
        {"cut after the header", [](std::string& b) { b.resize(64); }},
        {"cut inside the header", [](std::string& b) { b.resize(20); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"a pixel's byte changed", [](std::string& b) { b[64 + 4 * 25 + 1] ^= 0x10; }},
        {"the height in the header changed", [](std::string& b) { b[48] ^= 1; }},
        {"the opaque mark changed", [](std::string& b) { b[12] ^= 1; }},
        {"bytes added at the end", [](std::string& b) { b += "more"; }},
        {"another file's header", [](std::string& b) { b.replace(0, 8, "PNGFILE!"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(store_);
        const Run first = run(40);
        ASSERT_EQ(filesIn(store_).size(), 1u);
        const fs::path file = filesIn(store_).front();
        std::string bytes = readBytes(file.string());
        c.damage(bytes);
        writeText(file.string(), bytes);

        const Run second = run(40);
        EXPECT_EQ(second.rasterisations, 1);
        EXPECT_EQ(second.storeLoads, 0);
        EXPECT_TRUE(second.picture.pixels == first.picture.pixels);
        EXPECT_TRUE(second.logged.empty());  // a damaged file is not worth a word
        const Run third = run(40);
        EXPECT_EQ(third.rasterisations, 0) << "the damaged file was not rewritten";
        EXPECT_EQ(third.storeLoads, 1);
    }
}

TEST_F(RasterStoreTest, AKeyOfAnotherRasteriserOrContentIsNotServed) {
    RasterStore store(store_);
    Bitmap picture(3, 2, 0xFF112233);
    picture.updateOpaque();
    const RasterKey key = RasterKey::of(kHalves, 3, 7);
    store.save(key, picture);
    Bitmap back;
    ASSERT_TRUE(store.load(key, back));
    EXPECT_TRUE(back.pixels == picture.pixels);
    EXPECT_TRUE(back.opaque);

    struct Case {
        const char* what;
        RasterKey key;
    };
    RasterKey sameNameOtherText = key;
    sameNameOtherText.contentSize += 1;  // a hash that collides: the length still differs
    const Case cases[] = {
        {"another rasteriser version", RasterKey::of(kHalves, 3, 8)},
        {"another document", RasterKey::of(kSwapped, 3, 7)},
        {"another width", RasterKey::of(kHalves, 4, 7)},
        {"the same hash, another length", sameNameOtherText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap none;
        EXPECT_FALSE(store.load(c.key, none));
        EXPECT_TRUE(none.empty());
    }
}

TEST_F(RasterStoreTest, AStoreThatCannotBeMadeStillDrawsAndSaysSoOnce) {
    writeText(dir_ + "/a-file", "not a folder");
    const std::string unusable = dir_ + "/a-file/cache";
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> logged;
        RasterStore loud(unusable, [&](const std::string& m) { logged.push_back(m); });
        PictureCache pictures;
        pictures.setStore(&loud);
        Assets assets;
        const Sprite sprite = rt::addFile(assets, svg_, 20, 10);
        // Three sizes, three rasters, each saved in vain.
        for (float width : {40.f, 80.f, 160.f}) {
            const Bitmap* b = pictures.get(assets, sprite, width, width / 2);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->at(1, 1), kRed);
        }
        EXPECT_EQ(pictures.rasterisations(), 3);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(unusable), std::string::npos) << logged[0];
        EXPECT_TRUE(loud.disabled());
    }
}

TEST_F(RasterStoreTest, AFullDiskLeavesNoPartFileBehind) {
    // A file size limit makes the write fail part-way, as a full disk does.
    fs::create_directories(store_);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<std::string> logged;
    RasterStore store(store_, [&](const std::string& m) { logged.push_back(m); });
    Bitmap picture(40, 20, 0xFF0000FF);
    store.save(RasterKey::of(kHalves, 40, 1), picture);
    store.save(RasterKey::of(kHalves, 41, 1), picture);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_TRUE(filesIn(store_).empty()) << filesIn(store_).front();
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_TRUE(store.disabled());
    Bitmap none;
    EXPECT_FALSE(store.load(RasterKey::of(kHalves, 40, 1), none));
}

TEST_F(RasterStoreTest, SavesLeaveOnlyWholeFiles) {
    RasterStore store(store_);
    Bitmap picture(40, 20, 0xFF0000FF);
    for (int width : {40, 41, 42}) store.save(RasterKey::of(kHalves, width, 1), picture);
    store.save(RasterKey::of(kHalves, 40, 1), picture);  // over an existing one
    const auto files = filesIn(store_);
    EXPECT_EQ(files.size(), 3u);
    for (const fs::path& f : files) {
        EXPECT_EQ(f.extension(), ".raster") << f;
        EXPECT_EQ(fs::file_size(f), 64u + 40 * 20 * 4) << f;
    }
}

TEST_F(RasterStoreTest, AStartReadsAheadWhatTheLastStartsFirstFrameUsed) {
    Bitmap title(30, 20, 0xFF0000FF), other(5, 5, 0xFFFF0000);
    const RasterKey titleKey = RasterKey::of(kHalves, 30, 1), otherKey = RasterKey::of(kSwapped, 5, 1);
    {
        RasterStore last(store_);
        last.save(titleKey, title);
        last.rememberStart();
        last.save(otherKey, other);  // after the first frame: not part of a start
        last.rememberStart();
    }
    EXPECT_EQ(readBytes(store_ + "/start.list"), fs::path(RasterStore(store_).pathFor(titleKey)).filename().string() + "\n");

    RasterStore next(store_);
    next.prefetchStart();
    EXPECT_EQ(next.prefetched(), 1u);
    fs::remove(next.pathFor(titleKey));  // what is in memory is served without the file
    Bitmap back;
    ASSERT_TRUE(next.load(titleKey, back));
    EXPECT_TRUE(back.pixels == title.pixels);
    EXPECT_FALSE(next.load(titleKey, back)) << "a read-ahead raster is served once";
    EXPECT_TRUE(next.load(otherKey, back));

    // Read ahead under another rasteriser version: the same file name, not served.
    RasterStore stale(store_);
    stale.save(titleKey, title);
    stale.prefetchStart();
    EXPECT_EQ(stale.prefetched(), 1u);
    EXPECT_FALSE(stale.load(RasterKey::of(kHalves, 30, 2), back));
    // Read ahead and not asked for: let go after the first frame.
    RasterStore unused(store_);
    unused.prefetchStart();
    unused.rememberStart();
    EXPECT_EQ(unused.prefetched(), 0u);
}

TEST_F(RasterStoreTest, AStartListOfOtherNamesReadsNothing) {
    fs::create_directories(store_);
    RasterStore(store_).save(RasterKey::of(kHalves, 30, 1), Bitmap(30, 20, 0xFF0000FF));
    writeText(dir_ + "/elsewhere.raster", readBytes(RasterStore(store_).pathFor(RasterKey::of(kHalves, 30, 1))));
    writeText(store_ + "/start.list",
              "../elsewhere.raster\nnot a name\n0123456789abcdef-12.raster\n0123456789abcdeg-1.raster\n\n");
    RasterStore store(store_);
    store.prefetchStart();
    EXPECT_EQ(store.prefetched(), 0u);
}

TEST_F(RasterStoreTest, TheFolderIsHeldToItsSizeLeastRecentlyUsedFirst) {
    // Four rasters of 1,064 bytes each, used (by their files' times) in the order a, b, c, d.
    const Bitmap picture(16, 16, 0xFF0000FF);
    const uint64_t fileBytes = 64 + 16 * 16 * 4;
    const RasterKey a = RasterKey::of("a", 16, 1), b = RasterKey::of("b", 16, 1), c = RasterKey::of("c", 16, 1),
                    d = RasterKey::of("d", 16, 1), e = RasterKey::of("e", 16, 1);
    {
        RasterStore fill(store_);
        for (const RasterKey& k : {a, b, c, d}) fill.save(k, picture);
    }
    const auto now = fs::file_time_type::clock::now();
    int age = 10;
    for (const RasterKey& k : {a, b, c, d}) fs::last_write_time(RasterStore(store_).pathFor(k), now - std::chrono::hours(age--));
    writeText(store_ + "/left.123.tmp", "half a file");
    fs::last_write_time(store_ + "/left.123.tmp", now - std::chrono::hours(48));

    // A run loads b, so b is the most recently used; with room for three, the next run
    // saves e and loads c before that (what a run uses stays).
    Bitmap back;
    ASSERT_TRUE(RasterStore(store_).load(b, back));
    RasterStore store(store_, {}, 3 * fileBytes);
    ASSERT_TRUE(store.load(c, back));
    store.save(e, picture);
    struct Case {
        const char* what;
        RasterKey key;
        bool kept;
    };
    const Case cases[] = {
        {"a, the least recently used", a, false}, {"d, the next", d, false},  {"b, loaded by the last run", b, true},
        {"c, loaded by this run", c, true},        {"e, just saved", e, true},
    };
    for (const Case& k : cases) EXPECT_EQ(fs::exists(store.pathFor(k.key)), k.kept) << k.what;
    EXPECT_FALSE(fs::exists(store_ + "/left.123.tmp")) << "a day-old part file is cleared away";
}

}  // namespace
