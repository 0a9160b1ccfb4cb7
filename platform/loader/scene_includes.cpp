#include "platform/loader/scene_includes.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/limits.h"
#include "platform/loader/file_bytes.h"
#include "platform/loader/file_names.h"
#include "platform/loader/json_text.h"
#include "platform/loader/object_ref.h"

namespace eng {

namespace {

// Includes nest at most this deep (a chain of files, each including the next).
constexpr int kMaxIncludeDepth = 32;

}  // namespace

std::string includeBoundsText() {
    return std::to_string(kMaxSceneObjects) + " objects or " + std::to_string(kMaxIncludedBytes >> 20) +
           " MB of included files";
}

bool IncludeExpansion::overBounds() const { return objects > kMaxSceneObjects || bytes > kMaxIncludedBytes; }

bool SceneIncludes::isInclude(const Json& entry) { return entry.is_object() && entry.contains("include"); }

std::optional<std::string> SceneIncludes::entryName(const Json& entry, ProblemSink* sink,
                                                    const std::string& where) const {
    const ValueReader w = sink ? ValueReader(*sink, where, "include") : ValueReader(sceneSink_, where, "include");
    if (sink) checkKeys(entry, {"include"}, w, "");
    std::string name;
    const Json& value = entry["include"];
    if (!(sink ? w.string(value, name) : value.is_string())) return std::nullopt;
    if (!sink) name = value.get_ref<const std::string&>();
    if (name.empty() || name.front() == '/' || fileExtension(name) != ".json") {
        if (sink) w.fail("'" + name + "': an included file is a .json file named relative to the scene folder");
        return std::nullopt;
    }
    return normalFileName(name);
}

bool SceneIncludes::gather(const Json& doc) {
    if (!doc.is_object()) return true;
    IncludeExpansion scene{1, 0};  // the root
    if (const auto root = doc.find("root"); root != doc.end() && root->is_object())
        if (const auto it = root->find("children"); it != root->end())
            scene += gatherObjectList(*it, sceneSink_, std::string(kRootRef), 0);
    if (const auto it = doc.find("templates"); it != doc.end())
        scene += gatherObjectList(*it, sceneSink_, "#templates", 0);
    scene += fileTemplates_;
    if (!scene.overBounds()) return true;
    ValueReader(sceneSink_, "", "").fail("the scene with its included files holds more than " + includeBoundsText());
    return false;
}

IncludeExpansion SceneIncludes::gatherObject(const Json& object, ProblemSink& sink, const std::string& parentPath,
                                             int depth) {
    IncludeExpansion e{1, 0};
    if (!object.is_object()) return e;
    const auto children = object.find("children");
    if (children == object.end()) return e;
    // The object's path as the reader will name it (an unnamed object is reported there).
    const auto n = object.find("name");
    const std::string name = n != object.end() && n->is_string() ? n->get<std::string>() : "?";
    e += gatherObjectList(*children, sink, childPath(parentPath, name), depth);
    return e;
}

IncludeExpansion SceneIncludes::gatherObjectList(const Json& list, ProblemSink& sink, const std::string& parentPath,
                                                 int depth) {
    IncludeExpansion e;
    if (!list.is_array()) return e;
    // Each file's count is at most the bounds, so that these sums cannot overflow.
    for (const Json& entry : list) e += isInclude(entry) ? gatherFile(entry, sink, parentPath, depth)
                                                         : gatherObject(entry, sink, parentPath, depth);
    return e;
}

IncludeExpansion SceneIncludes::gatherFile(const Json& entry, ProblemSink& sink, const std::string& parentPath,
                                           int depth) {
    const std::string& where = parentPath;
    const auto name = entryName(entry, &sink, where);
    if (!name) return {};
    const ValueReader w(sink, where, "include");
    if (std::find(reading_.begin(), reading_.end(), *name) != reading_.end()) {
        w.fail("'" + *name + "' includes itself");
        return {};
    }
    // Read once; its problems are already reported, and its count is kept.
    if (const auto it = files_.find(*name); it != files_.end())
        return it->second.doc ? it->second.expanded : IncludeExpansion{};
    if (depth >= kMaxIncludeDepth) {
        w.fail("includes nested deeper than " + std::to_string(kMaxIncludeDepth) + " files");
        return {};
    }

    IncludedFile& f = files_[*name];
    f.name = *name;
    f.label = joinFileName(sceneDir_, *name);
    f.sink = std::make_unique<ProblemSink>(sink.forFile(f.label));

    // Only a regular file of a sane size is read: never a device or a pipe.
    const FileStatus status = fileStatus(f.label);
    if (status.kind != FileKind::Regular) {
        w.fail(notAFileProblem(f.label, status.kind));
        return {};
    }
    if (status.size > kMaxIncludedFileBytes) {
        w.fail("'" + f.label + "' is larger than " + std::to_string(kMaxIncludedFileBytes >> 20) + " MB");
        return {};
    }
    const std::optional<std::string> text = readFileBytes(f.label);
    if (!text) {
        w.fail("cannot read '" + f.label + "'");
        return {};
    }
    f.size = text->size();
    std::vector<LoadProblem> parseProblems;
    f.doc = parseJsonText(*text, f.label, parseProblems, lines_);
    for (auto& p : parseProblems) f.sink->addAt(p.line, p.column, std::move(p.message));
    if (!f.doc) return {};

    const ValueReader top(*f.sink, "", "");
    if (!f.doc->is_object()) {
        // Its kind only: the file may be a link to anything, and its text is not for messages.
        top.fail(std::string("expected an object {\"objects\": [...]}, got JSON of type ") + f.doc->type_name());
        f.doc.reset();
        return {};
    }
    checkKeys(*f.doc, {"pictures", "objects", "templates"}, top, "");
    order_.push_back(&f);
    reading_.push_back(*name);
    IncludeExpansion objects{0, f.size}, templates;
    if (const auto it = f.doc->find("objects"); it != f.doc->end())
        objects += gatherObjectList(*it, *f.sink, parentPath, depth + 1);
    if (const auto it = f.doc->find("templates"); it != f.doc->end())
        templates = gatherObjectList(*it, *f.sink, "#templates", depth + 1);
    reading_.pop_back();
    if (objects.overBounds() || templates.overBounds()) {
        // Named here, where it first passes the bounds, and left out of the files that include it.
        w.fail("'" + f.label + "' with the files it includes holds more than " + includeBoundsText());
        f.doc.reset();
        std::erase(order_, &f);
        return {};
    }
    fileTemplates_ += templates;
    f.expanded = objects;
    return objects;
}

const IncludedFile* SceneIncludes::file(const Json& entry) const {
    const auto name = entryName(entry, nullptr, "");
    if (!name) return nullptr;
    const auto it = files_.find(*name);
    return it != files_.end() && it->second.doc ? &it->second : nullptr;
}

}  // namespace eng
