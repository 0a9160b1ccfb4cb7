// The saved games that the scenario scripts and these tests start from hold exactly the
// state their scripts rely on.
#include "state/savefile/nrbf_reader.h"
#include "state/savefile/save_file.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

TEST(SavedGames, InProgressHoldsTheWorkshopCluesTheOpenDrawerAndResume) {
    std::string error;
    const auto bytes = save::readFile(save::saveFilePath(savedGame("in_progress"), "Tarvo_Brennock_Escape_Game"), &error);
    ASSERT_TRUE(bytes) << error;
    const save::ReadResult r = save::readSaveFile(*bytes);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    save::SaveData want = save::SaveData::initial();
    want.seen_arr[5] = want.seen_arr[6] = true;
    want.code_arr[3] = true;
    want.resume = true;
    EXPECT_EQ(r.data, want);
}

}  // namespace
}  // namespace gametest
