// escape-save: the save file from the command line.
//
//   escape-save dump FILE       prints the state as one JSON object; exit 1 if unreadable
//   escape-save write JSON OUT  writes a save file from such an object; JSON is a file,
//                               "-" for standard input, or JSON text (starting with { or [)
//
// Exit status: 0 done, 1 a file could not be read or written, 2 wrong usage.
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "state/savefile/nrbf_reader.h"
#include "state/savefile/nrbf_writer.h"
#include "state/savefile/save_file.h"
#include "tools/escape-save/save_json.h"

namespace {

int usage() {
    std::cerr << "usage: escape-save dump FILE\n"
                 "       escape-save write JSON OUT   (JSON: a file, - for standard input, or JSON text)\n";
    return 2;
}

int dump(const std::string& path) {
    std::string why;
    const auto bytes = save::readFile(path, &why);
    if (!bytes) {
        std::cerr << "escape-save: " << why << "\n";
        return 1;
    }
    const save::ReadResult r = save::readSaveFile(*bytes);
    if (!r.ok()) {
        std::cerr << "escape-save: " << path << ": " << r.error->describe() << "\n";
        return 1;
    }
    std::cout << savejson::toJson(r.data).dump() << "\n";
    return 0;
}

bool jsonText(const std::string& arg, std::string& text) {
    if (!arg.empty() && (arg.front() == '{' || arg.front() == '[')) {
        text = arg;
        return true;
    }
    if (arg == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::string why;
    const auto bytes = save::readFile(arg, &why);
    if (!bytes) {
        std::cerr << "escape-save: " << why << "\n";
        return false;
    }
    text.assign(bytes->begin(), bytes->end());
    return true;
}

int write(const std::string& jsonArg, const std::string& out) {
    std::string text;
    if (!jsonText(jsonArg, text)) return 1;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        std::cerr << "escape-save: " << jsonArg << ": not valid JSON\n";
        return 1;
    }
    save::SaveData data;
    std::string why;
    if (!savejson::fromJson(j, data, why)) {
        std::cerr << "escape-save: " << why << "\n";
        return 1;
    }
    if (const auto failed = save::replaceFile(out, save::writeSaveFile(data))) {
        std::cerr << "escape-save: " << *failed << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "dump" && argc == 3) return dump(argv[2]);
    if (command == "write" && argc == 4) return write(argv[2], argv[3]);
    return usage();
}
