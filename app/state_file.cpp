#include "app/state_file.h"

#include <fstream>
#include <sstream>

#include "tools/escape-save/save_json.h"

namespace app {

std::optional<save::SaveData> readStateFile(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot read the state file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        error = file + ": not JSON (expected the output of escape-save dump)";
        return std::nullopt;
    }
    save::SaveData data;
    std::string why;
    if (!savejson::fromJson(json, data, why)) {
        error = file + ": " + why;
        return std::nullopt;
    }
    save::padFlags(data);
    return data;
}

}  // namespace app
