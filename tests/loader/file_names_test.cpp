// The loader's file names: normalised and joined as std::filesystem does it, for the plain
// names a scene mostly has and for the odd ones that take the long way.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/loader/file_names.h"

namespace {

namespace fs = std::filesystem;

const char* const kNames[] = {
    "pictures/box.svg", "box.svg", "a/b/c/d.png", ".hidden/x.svg", "a..b/c.svg", "...",
    "./box.svg", "pictures/./box.svg", "pictures//box.svg", "pictures/", "a/../box.svg",
    "../box.svg", "a/b/../../../c.svg", ".", "..", "./", "a/.", "a/..", "/abs/x.svg", "//x", "",
    "a/./../b/./c/", "pictures/.svg", "a\\b.svg",
};

TEST(FileNames, NormalFormIsTheFilesystemLibrarys) {
    for (const char* name : kNames)
        EXPECT_EQ(eng::normalFileName(name), fs::path(name).lexically_normal().generic_string()) << name;
}

TEST(FileNames, ExtensionIsTheFilesystemLibrarys) {
    const char* const more[] = {"a.json", "rooms/.json", "rooms/..json", "a.b.c", "a.", "a.json/", "x/y.JSON", "noext"};
    for (const char* name : kNames) EXPECT_EQ(eng::fileExtension(name), fs::path(name).extension().string()) << name;
    for (const char* name : more) EXPECT_EQ(eng::fileExtension(name), fs::path(name).extension().string()) << name;
}

TEST(FileNames, JoinedAsTheFilesystemLibraryJoins) {
    const char* const dirs[] = {"/content", "/content/", "content", ".", "", "/", "a/../b", "a//b", "//"};
    for (const char* dir : dirs)
        for (const char* name : kNames)
            EXPECT_EQ(eng::joinFileName(dir, name), (fs::path(dir) / name).generic_string())
                << "'" << dir << "' + '" << name << "'";
}

}  // namespace
