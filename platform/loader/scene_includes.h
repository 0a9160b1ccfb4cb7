// The other files of a scene: an entry {"include": "FILE"} in a list of children or of
// templates stands for the objects of that file, so that a large scene can be kept as one
// file per room or view. An included file is
//     {"pictures": {...}, "objects": [OBJECT, ...], "templates": [OBJECT, ...]}
// (each key optional); its objects take the place of the entry, its templates join the
// scene's, its picture settings the scene's table. Files are named relative to the scene
// folder, may include further files, and are read once each; a file that includes itself,
// directly or through others, is a problem. A file may be included many times, and files
// including each other many times multiply: what the included files add up to (objects and
// bytes, each file counted as often as it is included) is counted as they are gathered, and a
// file or a scene beyond the bounds of platform/limits.h is refused before any object is read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/loader/json_quick.h"
#include "platform/loader/json_values.h"

namespace eng {

// Included files above this size are refused unread.
inline constexpr size_t kMaxIncludedFileBytes = 16u << 20;

// Objects and included bytes, as counted for a list, a file or a scene.
struct IncludeExpansion {
    uint64_t objects = 0, bytes = 0;
    IncludeExpansion& operator+=(const IncludeExpansion& o) {
        objects += o.objects;
        bytes += o.bytes;
        return *this;
    }
    bool overBounds() const;
};

// "100000 objects or 64 MB of included files", for problems.
std::string includeBoundsText();

struct IncludedFile {
    std::string name;   // as normalised from the scene folder ("rooms/study.json")
    std::string label;  // the file as problems name it ("content/rooms/study.json")
    std::optional<Json> doc;  // none when it could not be read, parsed or expanded (already reported)
    std::unique_ptr<ProblemSink> sink;
    uint64_t size = 0;  // the file's bytes
    // Its objects with those of the files they include put in place, and its bytes with
    // those files' (as the objects include them); templates are counted with the scene.
    IncludeExpansion expanded;
};

class SceneIncludes {
public:
    // `lines`, when given, gets the line where each object of an included file starts.
    SceneIncludes(std::string sceneDir, ProblemSink& sceneSink, JsonObjectLines* lines = nullptr)
        : sceneDir_(std::move(sceneDir)), sceneSink_(sceneSink), lines_(lines) {}

    // Whether `entry` (an element of a children or templates list) is an include entry.
    static bool isInclude(const Json& entry);

    // Reads every file that `doc` (the scene document) includes, directly or not, checking
    // each entry and reporting files that are missing, unreadable, not JSON, circular or
    // too large once expanded. False when the whole scene is too large once expanded (also
    // reported): then no object should be read.
    bool gather(const Json& doc);

    // The file that an include entry names, once gathered; null for a bad entry or file.
    const IncludedFile* file(const Json& entry) const;

    // Every readable file, in the order first named.
    const std::vector<const IncludedFile*>& files() const { return order_; }
    // Every file an entry named, also those that could not be read or parsed.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& [name, f] : files_) out.push_back(f.label);
        return out;
    }

private:
    // `parentPath` is the path of the object whose children are gathered ("#root", "#templates").
    // Each returns what its objects add up to with their included files.
    IncludeExpansion gatherObjectList(const Json& list, ProblemSink& sink, const std::string& parentPath, int depth);
    IncludeExpansion gatherObject(const Json& object, ProblemSink& sink, const std::string& parentPath, int depth);
    IncludeExpansion gatherFile(const Json& entry, ProblemSink& sink, const std::string& parentPath, int depth);
    std::optional<std::string> entryName(const Json& entry, ProblemSink* sink, const std::string& where) const;

    std::string sceneDir_;
    ProblemSink& sceneSink_;
    JsonObjectLines* lines_;
    std::map<std::string, IncludedFile> files_;
    std::vector<const IncludedFile*> order_;
    std::vector<std::string> reading_;  // the chain of files being gathered
    IncludeExpansion fileTemplates_;     // the templates of included files (each read once)
};

}  // namespace eng
