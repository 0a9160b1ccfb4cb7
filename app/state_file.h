// Reading a state file for --state and a script's 'state FILE': the JSON that
// `escape-save dump` writes (tools/escape-save/save_json.h).
#pragma once

#include <optional>
#include <string>

#include "state/savefile/save_data.h"

namespace app {

// The state in `file`, its flag arrays padded as a loaded save's are; none with `error`
// ("FILE: why").
std::optional<save::SaveData> readStateFile(const std::string& file, std::string& error);

}  // namespace app
