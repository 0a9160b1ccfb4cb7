// Regular-file checks answered from folder listings give std::filesystem's answers for every
// kind of entry: files, folders, links to either, dangling links, pipes, odd names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/loader/folder_listing.h"

namespace {

namespace fs = std::filesystem;

TEST(FolderListing, AnswersAsTheFilesystemLibrary) {
    const fs::path dir = fs::path(testing::TempDir()) / "folder-listing";
    fs::remove_all(dir);
    fs::create_directories(dir / "pics" / "inner");
    std::ofstream(dir / "pics" / "box.svg") << "<svg/>";
    std::ofstream(dir / "pics" / "inner" / "deep.png") << "x";
    fs::create_symlink("box.svg", dir / "pics" / "link.svg");
    fs::create_symlink("inner", dir / "pics" / "folder-link");
    fs::create_symlink("none.svg", dir / "pics" / "dangling.svg");
    ASSERT_EQ(mkfifo((dir / "pics" / "pipe.svg").c_str(), 0600), 0);

    const char* const names[] = {
        "pics/box.svg", "pics/none.svg", "pics/inner", "pics/link.svg", "pics/folder-link",
        "pics/dangling.svg", "pics/pipe.svg", "pics/inner/deep.png", "pics/folder-link/deep.png",
        "pics/inner/../box.svg", "pics/./box.svg", "pics/box.svg/", "pics/.", "pics/..", "pics",
        "nowhere/box.svg", "pics/box.svg/x",
    };
    eng::FolderListing listing;
    for (int pass = 0; pass < 2; ++pass)  // the second pass is answered from the listings made
        for (const char* name : names) {
            const std::string path = (dir / name).string();
            EXPECT_EQ(listing.isRegularFile(path), fs::is_regular_file(path)) << name << " pass " << pass;
        }
    // A file added after its folder was listed is still found.
    std::ofstream(dir / "pics" / "late.svg") << "<svg/>";
    EXPECT_TRUE(listing.isRegularFile((dir / "pics" / "late.svg").string()));
    fs::remove_all(dir);
}

}  // namespace
