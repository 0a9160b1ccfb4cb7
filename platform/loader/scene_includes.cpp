#include "platform/loader/scene_includes.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/loader/file_bytes.h"
#include "platform/loader/file_names.h"
#include "platform/loader/json_text.h"
#include "platform/loader/object_ref.h"

namespace eng {

namespace {

// Includes nest at most this deep (a chain of files, each including the next).
constexpr int kMaxIncludeDepth = 32;


}  // namespace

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

void SceneIncludes::gather(const Json& doc) {
    if (!doc.is_object()) return;
    if (const auto root = doc.find("root"); root != doc.end() && root->is_object())
        if (const auto it = root->find("children"); it != root->end()) gatherObjectList(*it, sceneSink_, std::string(kRootRef), 0);
    if (const auto it = doc.find("templates"); it != doc.end())
        gatherObjectList(*it, sceneSink_, "#templates", 0);
}

void SceneIncludes::gatherObject(const Json& object, ProblemSink& sink, const std::string& parentPath, int depth) {
    if (!object.is_object()) return;
    const auto children = object.find("children");
    if (children == object.end()) return;
    // The object's path as the reader will name it (an unnamed object is reported there).
    const auto n = object.find("name");
    const std::string name = n != object.end() && n->is_string() ? n->get<std::string>() : "?";
    gatherObjectList(*children, sink, childPath(parentPath, name), depth);
}

void SceneIncludes::gatherObjectList(const Json& list, ProblemSink& sink, const std::string& parentPath, int depth) {
    if (!list.is_array()) return;
    for (const Json& entry : list) {
        if (isInclude(entry)) gatherFile(entry, sink, parentPath, depth);
        else gatherObject(entry, sink, parentPath, depth);
    }
}

void SceneIncludes::gatherFile(const Json& entry, ProblemSink& sink, const std::string& parentPath, int depth) {
    const std::string& where = parentPath;
    const auto name = entryName(entry, &sink, where);
    if (!name) return;
    const ValueReader w(sink, where, "include");
    if (std::find(reading_.begin(), reading_.end(), *name) != reading_.end()) {
        w.fail("'" + *name + "' includes itself");
        return;
    }
    if (files_.count(*name)) return;  // read once; its problems are already reported
    if (depth >= kMaxIncludeDepth) {
        w.fail("includes nested deeper than " + std::to_string(kMaxIncludeDepth) + " files");
        return;
    }

    IncludedFile& f = files_[*name];
    f.name = *name;
    f.label = joinFileName(sceneDir_, *name);
    f.sink = std::make_unique<ProblemSink>(sink.forFile(f.label));

    // Only a regular file of a sane size is read: never a device or a pipe.
    const auto size = regularFileSize(f.label);
    if (!size) {
        w.fail("missing file '" + f.label + "'");
        return;
    }
    if (*size > kMaxIncludedFileBytes) {
        w.fail("'" + f.label + "' is larger than " + std::to_string(kMaxIncludedFileBytes >> 20) + " MB");
        return;
    }
    const std::optional<std::string> text = readFileBytes(f.label);
    if (!text) {
        w.fail("cannot read '" + f.label + "'");
        return;
    }
    std::vector<LoadProblem> parseProblems;
    f.doc = parseJsonText(*text, f.label, parseProblems);
    for (auto& p : parseProblems) f.sink->addAt(p.line, p.column, std::move(p.message));
    if (!f.doc) return;

    const ValueReader top(*f.sink, "", "");
    if (!f.doc->is_object()) {
        top.expected("an object {\"objects\": [...]}", *f.doc);
        f.doc.reset();
        return;
    }
    checkKeys(*f.doc, {"pictures", "objects", "templates"}, top, "");
    order_.push_back(&f);
    reading_.push_back(*name);
    if (const auto it = f.doc->find("objects"); it != f.doc->end()) gatherObjectList(*it, *f.sink, parentPath, depth + 1);
    if (const auto it = f.doc->find("templates"); it != f.doc->end())
        gatherObjectList(*it, *f.sink, "#templates", depth + 1);
    reading_.pop_back();
}

const IncludedFile* SceneIncludes::file(const Json& entry) const {
    const auto name = entryName(entry, nullptr, "");
    if (!name) return nullptr;
    const auto it = files_.find(*name);
    return it != files_.end() && it->second.doc ? &it->second : nullptr;
}

}  // namespace eng
