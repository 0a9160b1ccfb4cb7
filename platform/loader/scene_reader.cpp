#include "platform/loader/scene_reader.h"

#include "platform/loader/game_identity.h"
#include "platform/loader/json_field_reader.h"
#include "platform/loader/part_reader.h"
#include "platform/limits.h"

#include <algorithm>
#include <utility>

namespace eng {

void SceneReader::read(const Json& doc) {
    const ValueReader top(*sink_, "", "");
    if (!doc.is_object()) {
        top.expected("a scene object { \"root\": ... }", doc);
        return;
    }
    checkKeys(doc, {"game", "camera", "referenceResolution", "canvasScaler", "pictures", "preload", "root", "templates"},
              top, "");
    if (!includes_.gather(doc)) return;
    readSettings(doc);
    if (const auto it = doc.find("game"); it != doc.end())
        if (const auto id = readGameIdentity(*it, top)) out_.gameName = id->name;
    // Every picture setting comes before the first object that names a picture.
    if (const auto it = doc.find("pictures"); it != doc.end()) readPictureTable(*it);
    for (const IncludedFile* f : includes_.files()) {
        if (const auto it = f->doc->find("pictures"); it != f->doc->end()) {
            ProblemSink* scene = std::exchange(sink_, f->sink.get());
            readPictureTable(*it);
            sink_ = scene;
        }
    }

    if (const auto it = doc.find("preload"); it != doc.end()) readPreloadList(*it);

    if (const auto it = doc.find("root"); it != doc.end()) {
        out_.root = readObject(*it, "", "", false);
    } else {
        top.at("root").fail("the scene has no root object");
    }
    if (const auto it = doc.find("templates"); it != doc.end()) {
        if (!it->is_array()) top.at("templates").expected("a list of objects", *it);
        else readObjectList(*it, "#templates", out_.templates);
    }
    for (const IncludedFile* f : includes_.files()) {
        if (const auto it = f->doc->find("templates"); it != f->doc->end()) {
            ProblemSink* scene = std::exchange(sink_, f->sink.get());
            if (!it->is_array()) ValueReader(*sink_, "", "templates").expected("a list of objects", *it);
            else readObjectList(*it, "#templates", out_.templates);
            sink_ = scene;
        }
    }
    resolveRefs();
}

void SceneReader::readObjectList(const Json& list, const std::string& parentPath,
                                 std::vector<std::unique_ptr<StagedObject>>& out) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        if (!SceneIncludes::isInclude(entry)) {
            if (auto o = readObject(entry, parentPath, "[" + std::to_string(i) + "]", true)) out.push_back(std::move(o));
            continue;
        }
        // A bad entry, a bad file and a file that includes itself were reported when the
        // files were gathered.
        const IncludedFile* f = includes_.file(entry);
        if (!f || std::find(reading_.begin(), reading_.end(), f) != reading_.end()) continue;
        const auto objects = f->doc->find("objects");
        if (objects == f->doc->end()) continue;
        if (read_.overBounds()) {
            if (!std::exchange(tooLarge_, true))
                ValueReader(*sink_, parentPath, "include")
                    .fail("the scene with its included files holds more than " + includeBoundsText());
            continue;
        }
        read_.bytes += f->size;
        ProblemSink* scene = std::exchange(sink_, f->sink.get());
        reading_.push_back(f);
        if (!objects->is_array()) ValueReader(*sink_, "", "objects").expected("a list of objects", *objects);
        else readObjectList(*objects, parentPath, out);
        reading_.pop_back();
        sink_ = scene;
    }
}

void SceneReader::readSettings(const Json& doc) {
    const ValueReader top(*sink_, "", "");
    if (const auto it = doc.find("camera"); it != doc.end()) {
        const ValueReader w = top.at("camera");
        if (!it->is_object()) {
            w.expected("an object", *it);
        } else {
            checkKeys(*it, {"height", "center"}, w, "camera.");
            if (const auto h = it->find("height"); h != it->end()) {
                float height = 0;
                const ValueReader hw = w.at("camera.height");
                if (hw.number(*h, height)) {
                    if (height > 0) out_.camera.height = height;
                    else hw.expected("a height above 0", *h);
                }
            }
            if (const auto c = it->find("center"); c != it->end()) w.at("camera.center").vec2(*c, out_.camera.center);
        }
    }
    if (const auto it = doc.find("referenceResolution"); it != doc.end()) {
        const ValueReader w = top.at("referenceResolution");
        Vec2 res;
        if (w.vec2(*it, res)) {
            // Headless frames and screenshots are drawn at this size: it is bounded like a picture.
            if (res.x >= 1 && res.y >= 1 && res.x <= kMaxReferenceSide && res.y <= kMaxReferenceSide) {
                out_.camera.referenceResolution = res;
                out_.camera.aspect = res.x / res.y;
                out_.scaler.referenceResolution = res;
            } else {
                w.expected(("[width, height] of 1 to " + std::to_string(kMaxReferenceSide) + " pixels each").c_str(), *it);
            }
        }
    }
    if (const auto it = doc.find("canvasScaler"); it != doc.end()) {
        const ValueReader w = top.at("canvasScaler");
        if (!it->is_object()) {
            w.expected("an object", *it);
        } else {
            checkKeys(*it, {"match"}, w, "canvasScaler.");
            if (const auto m = it->find("match"); m != it->end())
                w.at("canvasScaler.match").unitInterval(*m, out_.scaler.matchWidthOrHeight);
        }
    }
}

// The pictures that the web page fetches with the game, before its first frame: only
// checked here (each is a picture of the scene), the web build reads the list itself.
void SceneReader::readPreloadList(const Json& list) {
    const ValueReader w(*sink_, "", "preload");
    if (!list.is_array()) {
        w.expected("a list of picture files", list);
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const ValueReader item = w.at("preload[" + std::to_string(i) + "]");
        std::string name, error;
        if (!item.string(list[i], name)) continue;
        if (!assets_.picture(name, error)) item.fail(error);
    }
}

void SceneReader::readPictureTable(const Json& table) {
    const ValueReader w(*sink_, "", "pictures");
    if (!table.is_object()) {
        w.expected("an object of picture settings by file name", table);
        return;
    }
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (isCommentKey(it.key())) continue;
        const ValueReader pw = w.at("pictures." + it.key());
        const Json& v = it.value();
        if (!v.is_object()) {
            pw.expected("an object", v);
            continue;
        }
        checkKeys(v, {"pixelsPerUnit", "pivot"}, pw, "pictures." + it.key() + ".");
        PictureSettings s;
        if (const auto p = v.find("pixelsPerUnit"); p != v.end()) {
            const ValueReader r = pw.at(pw.field() + ".pixelsPerUnit");
            if (r.number(*p, s.pixelsPerUnit) && s.pixelsPerUnit <= 0) {
                r.expected("a number above 0", *p);
                s.pixelsPerUnit = 100;
            }
        }
        if (const auto p = v.find("pivot"); p != v.end()) pw.at(pw.field() + ".pivot").vec2(*p, s.pivot);
        assets_.setPictureSettings(it.key(), s);
        std::string error;
        if (!assets_.picture(it.key(), error)) pw.fail(error);
    }
}

std::unique_ptr<StagedObject> SceneReader::readObject(const Json& v, const std::string& parentPath,
                                                      const std::string& unnamedStep, bool nameRequired) {
    // Until the object's name is known, messages place it by its index among its siblings.
    const std::string unnamed = parentPath.empty() ? std::string(kRootRef) : childPath(parentPath, unnamedStep);
    if (!v.is_object()) {
        ValueReader(*sink_, unnamed, "").expected("an object", v);
        return nullptr;
    }
    ++read_.objects;
    auto o = std::make_unique<StagedObject>();
    o->name = parentPath.empty() ? "root" : "";
    bool named = false;
    if (const auto it = v.find("name"); it != v.end()) {
        const ValueReader w(*sink_, unnamed, "name");
        std::string name;
        if (w.string(*it, name)) {
            if (name.empty() || name.find('/') != std::string::npos || name.front() == '#')
                w.fail("a name must be non-empty, without '/' and not start with '#'");
            else {
                o->name = name;
                named = true;
            }
        }
    } else if (nameRequired) {
        ValueReader(*sink_, unnamed, "name").fail("an object needs a name");
    }
    o->path = parentPath.empty() || !named ? unnamed : childPath(parentPath, o->name);
    o->file = sink_->file();
    if (lines_)
        if (const auto line = lines_->find(v.get_ptr<const Json::object_t*>()); line != lines_->end()) o->line = line->second;
    const ValueReader where(*sink_, o->path, "");

    // The object's keys, found in the pass that reports unknown ones; the parts come last,
    // in the order of kPartKeys.
    const Json* found[8 + kPartKeys.size()];
    checkKeys(v, {"name", "active", "tag", "position", "scale", "rotation", "components", "children", ENG_PART_KEYS},
              where, "", found);
    if (const Json* it = found[1]) where.at("active").boolean(*it, o->active);
    if (const Json* it = found[2]) where.at("tag").string(*it, o->tag);
    if (const Json* it = found[3]) where.at("position").vec3(*it, o->position);
    if (const Json* it = found[4]) {
        const ValueReader w = where.at("scale");
        float uniform = 0;
        if (it->is_number()) {
            if (w.number(*it, uniform)) o->scale = {uniform, uniform, uniform};
        } else {
            w.vec3(*it, o->scale);
        }
    }
    if (const Json* it = found[5]) where.at("rotation").number(*it, o->rotation);

    readParts(std::span<const Json* const, kPartKeys.size()>(found + 8, kPartKeys.size()), *o, where, assets_);
    if (const Json* it = found[6]) readComponents(*it, *o);
    if (const Json* it = found[7]) {
        if (!it->is_array()) where.at("children").expected("a list of objects", *it);
        else readObjectList(*it, o->path, o->children);
    }
    checkComponents(*o, where);
    return o;
}

namespace {

// The first object on or below `o`, depth first, with a component of type `typeName`.
const StagedObject* firstWith(const StagedObject& o, const std::string& typeName) {
    for (const StagedComponent& c : o.components)
        if (c.component && c.component->type().name == typeName) return &o;
    for (const auto& child : o.children)
        if (const StagedObject* found = firstWith(*child, typeName)) return found;
    return nullptr;
}

}  // namespace

void SceneReader::checkNeededRefs(const StagedObject& o, const ComponentType& type, const ValueReader& where) {
    for (const FieldDesc& f : type.fields) {
        if (f.neededBelow.empty()) continue;
        const std::string field = type.name + "." + f.name;
        const bool given = std::any_of(out_.refs.begin(), out_.refs.end(),
                                       [&](const PendingRef& r) { return r.object == o.path && r.field == field; });
        if (given) continue;
        for (const FieldDesc::Need& need : f.neededBelow) {
            if (const StagedObject* user = firstWith(o, need.type)) {
                where.at(field).fail("names no object, but " + need.type + " on " + user->path + " needs " + need.what);
                break;
            }
        }
    }
}

void SceneReader::checkComponents(const StagedObject& o, const ValueReader& where) {
    for (const StagedComponent& c : o.components) {
        const ComponentType& type = c.component->type();
        checkNeededRefs(o, type, where);
        if (!type.check) continue;
        type.check(*c.component, o, [&where, &type](const std::string& field, const std::string& message) {
            where.at(field.empty() ? type.name : type.name + "." + field).fail(message);
        });
    }
}

void SceneReader::readComponents(const Json& list, StagedObject& o) {
    const ValueReader where(*sink_, o.path, "components");
    if (!list.is_array()) {
        where.expected("a list of components", list);
        return;
    }
    for (size_t i = 0; i < list.size(); ++i)
        readComponent(list[i], o, where.at("components[" + std::to_string(i) + "]"));
}

void SceneReader::readComponent(const Json& entry, StagedObject& o, const ValueReader& where) {
    if (!entry.is_object()) {
        where.expected("an object { \"type\": ... }", entry);
        return;
    }
    const auto typeIt = entry.find("type");
    std::string typeName;
    if (typeIt == entry.end()) {
        where.fail("a component needs its \"type\"");
        return;
    }
    if (!where.at(where.field() + ".type").string(*typeIt, typeName)) return;
    const ComponentType* type = registry_.find(typeName);
    if (!type) {
        where.at("").fail("unknown component type '" + typeName + "'");
        return;
    }
    StagedComponent staged;
    staged.component = type->create();
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || isCommentKey(key)) continue;
        const FieldDesc* field = type->field(key);
        const ValueReader fw = where.at(typeName + "." + key);
        if (!field) {
            if (key == "enabled") fw.boolean(it.value(), staged.enabled);
            else where.at("").fail("unknown field '" + key + "' in component " + typeName);
            continue;
        }
        JsonFieldReader reader(it.value(), fw, assets_, out_.refs);
        field->read(*staged.component, reader);
    }
    o.components.push_back(std::move(staged));
}

void SceneReader::resolveRefs() {
    for (auto& ref : out_.refs) {
        ProblemSink fileSink = sink_->forFile(ref.file);
        const ValueReader w(fileSink, ref.object, ref.field);
        StagedObject* at = ref.ref.isTemplate ? out_.findTemplate(ref.ref.templateName) : out_.root.get();
        std::string reached = ref.ref.isTemplate ? std::string(kTemplatesRef) + ref.ref.templateName : "";
        if (!at) {
            w.fail("missing object '" + ref.text + "'" +
                   (ref.ref.isTemplate ? " (no template '" + ref.ref.templateName + "')" : ""));
            continue;
        }
        for (const auto& step : ref.ref.steps) {
            StagedObject* next = at->child(step);
            if (!next) {
                w.fail("missing object '" + ref.text + "' (" + (reached.empty() ? "the root" : reached) +
                       " has no child '" + step + "')");
                at = nullptr;
                break;
            }
            reached = reached.empty() ? step : reached + "/" + step;
            at = next;
        }
        ref.target = at;
        if (at && ref.wanted && !carries(*at, ref.wanted)) w.fail("'" + ref.text + "' has no " + wantedName(ref.wanted));
    }
}

bool SceneReader::carries(const StagedObject& o, ClassId wanted) {
    return std::any_of(o.components.begin(), o.components.end(), [wanted](const StagedComponent& c) {
        return c.component && c.component->type().provided(wanted);
    });
}

std::string SceneReader::wantedName(ClassId wanted) const {
    for (const ComponentType* t : registry_.all())
        if (const std::string* name = t->provided(wanted)) return *name + " component";
    return "component of the kind the field takes (no registered type provides one)";
}

}  // namespace eng
