#include "platform/loader/part_reader.h"

#include <algorithm>

#include "platform/limits.h"

namespace eng {

namespace {

// What a part's reader may draw on besides its own value: the assets, and the object's
// parts read before it (see kReadFirst).
struct PartSources {
    const StagedObject& object;
    AssetStager& assets;
};

// Reads `obj[key]` with `read` when present.
template <class F>
void ifPresent(const Json& obj, const char* key, const ValueReader& part, F read) {
    if (const auto it = obj.find(key); it != obj.end()) read(*it, part.at(part.field() + "." + key));
}

bool readPicture(const Json& v, Sprite& out, const ValueReader& w, AssetStager& assets) {
    if (v.is_null()) {
        out = {};
        return true;
    }
    if (!v.is_string()) return w.expected("a picture file name or null", v);
    std::string error;
    const auto s = assets.picture(v.get<std::string>(), error);
    if (!s) {
        w.fail(error);
        return false;
    }
    out = *s;
    return true;
}

// Every part is a JSON object of known keys.
bool partObject(const Json& v, const ValueReader& w, std::initializer_list<const char*> keys) {
    if (!v.is_object()) return w.expected("an object", v);
    checkKeys(v, keys, w, w.field() + ".");
    return true;
}

void readPart(const Json& v, SpriteRenderer& s, const ValueReader& w, const PartSources& from) {
    AssetStager& assets = from.assets;
    if (!partObject(v, w, {"picture", "order", "color", "alpha", "enabled"})) return;
    ifPresent(v, "picture", w, [&](const Json& x, const ValueReader& r) { readPicture(x, s.sprite, r, assets); });
    ifPresent(v, "order", w, [&](const Json& x, const ValueReader& r) { r.integer(x, s.sortingOrder); });
    ifPresent(v, "color", w, [&](const Json& x, const ValueReader& r) { r.color(x, s.color); });
    ifPresent(v, "alpha", w, [&](const Json& x, const ValueReader& r) { r.unitInterval(x, s.color.a); });
    ifPresent(v, "enabled", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, s.enabled); });
}

void readPart(const Json& v, SpriteMask& m, const ValueReader& w, const PartSources& from) {
    AssetStager& assets = from.assets;
    if (!partObject(v, w, {"picture", "front", "back", "enabled"})) return;
    ifPresent(v, "picture", w, [&](const Json& x, const ValueReader& r) { readPicture(x, m.sprite, r, assets); });
    ifPresent(v, "front", w, [&](const Json& x, const ValueReader& r) { r.integer(x, m.frontSortingOrder); });
    ifPresent(v, "back", w, [&](const Json& x, const ValueReader& r) { r.integer(x, m.backSortingOrder); });
    ifPresent(v, "enabled", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, m.enabled); });
}

// Size defaults to the sprite's world size (else the image's, else 1 x 1); the offset
// defaults to the sprite's centre as seen from the object, which its pivot may move.
void readPart(const Json& v, BoxCollider2D& c, const ValueReader& w, const PartSources& from) {
    const StagedObject& o = from.object;
    AssetStager& assets = from.assets;
    if (!partObject(v, w, {"size", "offset", "trigger", "enabled"})) return;
    if (o.sprite && o.sprite->sprite.valid()) {
        if (const SpriteInfo* info = assets.spriteInfo(o.sprite->sprite)) {
            const Vec2 size = info->worldSize();
            c.size = size;
            c.offset = {(0.5f - info->pivot.x) * size.x, (0.5f - info->pivot.y) * size.y};
        }
    } else if (o.image) {
        c.size = o.image->size;
    }
    ifPresent(v, "size", w, [&](const Json& x, const ValueReader& r) { r.vec2(x, c.size); });
    ifPresent(v, "offset", w, [&](const Json& x, const ValueReader& r) { r.vec2(x, c.offset); });
    ifPresent(v, "trigger", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, c.isTrigger); });
    ifPresent(v, "enabled", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, c.enabled); });
}

void readPart(const Json& v, Text& t, const ValueReader& w, const PartSources& from) {
    if (!partObject(v, w, {"text", "size", "color", "align", "box", "order", "enabled"})) return;
    // The text is named by its key; the text itself is put in once the tables are the
    // engine's (buildScene), and again at every change of language.
    ifPresent(v, "text", w, [&](const Json& x, const ValueReader& r) {
        if (!r.string(x, t.key)) return;
        if (const std::string problem = from.assets.textProblem(t.key); !problem.empty()) {
            r.fail(problem);
            t.key.clear();
        }
    });
    ifPresent(v, "size", w, [&](const Json& x, const ValueReader& r) { r.number(x, t.fontSize); });
    ifPresent(v, "color", w, [&](const Json& x, const ValueReader& r) { r.color(x, t.color); });
    ifPresent(v, "align", w, [&](const Json& x, const ValueReader& r) {
        std::string a;
        if (!r.string(x, a)) return;
        if (a == "left") t.align = TextAlign::Left;
        else if (a == "center") t.align = TextAlign::Center;
        else if (a == "right") t.align = TextAlign::Right;
        else r.expected("\"left\", \"center\" or \"right\"", x);
    });
    ifPresent(v, "box", w, [&](const Json& x, const ValueReader& r) { r.vec2(x, t.size); });
    ifPresent(v, "order", w, [&](const Json& x, const ValueReader& r) { r.integer(x, t.sortingOrder); });
    ifPresent(v, "enabled", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, t.enabled); });
}

// Size defaults to the picture's world size.
void readPart(const Json& v, Image& im, const ValueReader& w, const PartSources& from) {
    AssetStager& assets = from.assets;
    if (!partObject(v, w, {"picture", "color", "alpha", "size", "order", "enabled"})) return;
    ifPresent(v, "picture", w, [&](const Json& x, const ValueReader& r) { readPicture(x, im.sprite, r, assets); });
    if (const SpriteInfo* info = im.sprite.valid() ? assets.spriteInfo(im.sprite) : nullptr)
        im.size = info->worldSize();
    ifPresent(v, "color", w, [&](const Json& x, const ValueReader& r) { r.color(x, im.color); });
    ifPresent(v, "alpha", w, [&](const Json& x, const ValueReader& r) { r.unitInterval(x, im.color.a); });
    ifPresent(v, "size", w, [&](const Json& x, const ValueReader& r) { r.vec2(x, im.size); });
    ifPresent(v, "order", w, [&](const Json& x, const ValueReader& r) { r.integer(x, im.sortingOrder); });
    ifPresent(v, "enabled", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, im.enabled); });
}

void readKey(const Json& v, Keyframe& k, const ValueReader& w) {
    if (!partObject(v, w, {"t", "position", "scale", "rotation", "alpha"})) return;
    if (!v.contains("t")) w.fail("a key needs its time \"t\"");
    ifPresent(v, "t", w, [&](const Json& x, const ValueReader& r) {
        if (r.number(x, k.time) && k.time < 0) r.expected("a time of 0 or more", x);
    });
    ifPresent(v, "position", w, [&](const Json& x, const ValueReader& r) {
        Vec3 p;
        if (r.vec3(x, p)) k.position = p;
    });
    ifPresent(v, "scale", w, [&](const Json& x, const ValueReader& r) {
        Vec3 s{1, 1, 1};
        if (r.vec3(x, s)) k.scale = s;
    });
    ifPresent(v, "rotation", w, [&](const Json& x, const ValueReader& r) {
        float d = 0;
        if (r.number(x, d)) k.rotation = d;
    });
    ifPresent(v, "alpha", w, [&](const Json& x, const ValueReader& r) {
        float a = 0;
        if (r.unitInterval(x, a)) k.alpha = a;
    });
}

void readClip(const Json& v, AnimationClip& clip, const ValueReader& w) {
    if (!partObject(v, w, {"keys", "loop"})) return;
    ifPresent(v, "keys", w, [&](const Json& x, const ValueReader& r) {
        if (!x.is_array()) {
            r.expected("a list of keys", x);
            return;
        }
        clip.keys.resize(x.size());
        for (size_t i = 0; i < x.size(); ++i)
            readKey(x[i], clip.keys[i], r.at(r.field() + "[" + std::to_string(i) + "]"));
        std::stable_sort(clip.keys.begin(), clip.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    });
    ifPresent(v, "loop", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, clip.loop); });
}

void readPart(const Json& v, Animation& a, const ValueReader& w, const PartSources&) {
    if (!partObject(v, w, {"clips", "default", "auto"})) return;
    ifPresent(v, "clips", w, [&](const Json& x, const ValueReader& r) {
        if (!x.is_object()) {
            r.expected("an object of clips by name", x);
            return;
        }
        for (auto it = x.begin(); it != x.end(); ++it)
            readClip(it.value(), a.clips[it.key()], r.at(r.field() + "." + it.key()));
    });
    ifPresent(v, "default", w, [&](const Json& x, const ValueReader& r) {
        if (r.string(x, a.defaultClip) && !a.clips.count(a.defaultClip))
            r.fail("no clip named '" + a.defaultClip + "'");
    });
    ifPresent(v, "auto", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, a.playAutomatically); });
}

void readPart(const Json& v, ParticleSystem& p, const ValueReader& w, const PartSources& from) {
    AssetStager& assets = from.assets;
    if (!partObject(v, w, {"picture", "count", "lifetime", "speed", "size", "color", "order"})) return;
    ifPresent(v, "picture", w, [&](const Json& x, const ValueReader& r) { readPicture(x, p.sprite, r, assets); });
    ifPresent(v, "count", w, [&](const Json& x, const ValueReader& r) {
        // Capped so that scene data cannot make a burst allocate without bound.
        if (r.integer(x, p.burstCount) && (p.burstCount < 0 || p.burstCount > kMaxParticleBurst))
            r.expected(("a count in 0.." + std::to_string(kMaxParticleBurst)).c_str(), x);
    });
    ifPresent(v, "lifetime", w, [&](const Json& x, const ValueReader& r) {
        if (r.number(x, p.lifetime) && p.lifetime <= 0) r.expected("a lifetime above 0", x);
    });
    ifPresent(v, "speed", w, [&](const Json& x, const ValueReader& r) { r.number(x, p.speed); });
    ifPresent(v, "size", w, [&](const Json& x, const ValueReader& r) { r.number(x, p.size); });
    ifPresent(v, "color", w, [&](const Json& x, const ValueReader& r) { r.color(x, p.color); });
    ifPresent(v, "order", w, [&](const Json& x, const ValueReader& r) { r.integer(x, p.sortingOrder); });
}

void readPart(const Json& v, AudioSource& a, const ValueReader& w, const PartSources& from) {
    AssetStager& assets = from.assets;
    if (!partObject(v, w, {"sound", "volume", "loop", "playOnAwake"})) return;
    ifPresent(v, "sound", w, [&](const Json& x, const ValueReader& r) {
        if (x.is_null()) return;
        if (!x.is_string()) {
            r.expected("a sound file name or null", x);
            return;
        }
        std::string error;
        if (const auto s = assets.sound(x.get<std::string>(), error)) a.clip = *s;
        else r.fail(error);
    });
    ifPresent(v, "volume", w, [&](const Json& x, const ValueReader& r) { r.unitInterval(x, a.volume); });
    ifPresent(v, "loop", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, a.loop); });
    ifPresent(v, "playOnAwake", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, a.playOnAwake); });
}

// The parts that other parts' defaults depend on (the collider's size and offset on the
// sprite and the image): read before the others.
template <class Part>
constexpr bool kReadFirst = false;
template <>
constexpr bool kReadFirst<SpriteRenderer> = true;
template <>
constexpr bool kReadFirst<Image> = true;

}  // namespace

void readParts(std::span<const Json* const, kPartKeys.size()> parts, StagedObject& o, const ValueReader& where,
               AssetStager& assets) {
    const PartSources from{o, assets};
    for (const bool first : {true, false}) {
        size_t index = 0;  // into kPartKeys, which follows ENG_BUILTIN_PARTS
#define ENG_PART_READ(name, Type, Name, drawn)                                   \
    if (kReadFirst<Type> == first && parts[index])                               \
        readPart(*parts[index], o.name.emplace(), where.at(#name), from);        \
    ++index;
        ENG_BUILTIN_PARTS(ENG_PART_READ)
#undef ENG_PART_READ
    }
}

}  // namespace eng
