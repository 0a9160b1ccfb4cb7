// SaveGame, LoadGame, ResetData, SyncFiles: the saved part of the state and its file.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine.h"
#include "state/Global.h"
#include "state/savefile/nrbf_writer.h"
#include "state/savefile/save_file.h"

std::string Global::saveFilePath() { return save::saveFilePath(engine().persistentDataPath(), game_name); }

bool Global::saveFileExists() {
    struct stat st {};
    return ::lstat(saveFilePath().c_str(), &st) == 0;
}

void Global::SaveGame() {
    // The file is replaced whole (temporary file, flush, rename): a crash mid-save leaves the old one.
    if (const auto why = save::replaceFile(saveFilePath(), save::writeSaveFile(saveData())))
        engine().log().write("Save failed: " + *why);
    if (engine().platform() == eng::PlatformKind::Web) SyncFiles();
}

void Global::LoadGame() {
    const std::string path = saveFilePath();
    save::LoadOutcome outcome = save::loadSaveFile(path);
    switch (outcome.status) {
        case save::LoadOutcome::Missing:
            engine().log().write("There is no save data!");
            return;
        case save::LoadOutcome::Loaded:
            applySaveData(std::move(outcome.data));
            return;
        case save::LoadOutcome::Unreadable:
            // Never lose it silently: it is kept beside the save, and the game starts afresh.
            engine().log().write("Save file " + path + " cannot be read: " + outcome.reason + "; " +
                                 (outcome.keptAs.empty() ? "it could not be moved aside" : "kept as " + outcome.keptAs) +
                                 "; starting a new game");
            applySaveData(SaveData::initial());
            if (!outcome.keptAs.empty()) SaveGame();
            return;
    }
}

void Global::ResetData() {
    const std::string path = saveFilePath();
    if (!saveFileExists()) return;
    if (::unlink(path.c_str()) != 0) {
        engine().log().write("Data reset: cannot delete " + path);
        return;
    }
    applySaveData(SaveData::initial());
    engine().log().write("Data reset complete!");
}

void Global::SyncFiles() {
    // The page flushes its copy of the persistent folder; there is no such page elsewhere.
    if (engine().platform() == eng::PlatformKind::Web) engine().callPage("SyncFiles");
}
