#include "platform/loader/part_reader.h"

#include <algorithm>

#include "platform/limits.h"

namespace eng {

namespace {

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

void readSprite(const Json& v, SpriteRenderer& s, const ValueReader& w, AssetStager& assets) {
    if (!partObject(v, w, {"picture", "order", "color", "alpha", "enabled"})) return;
    ifPresent(v, "picture", w, [&](const Json& x, const ValueReader& r) { readPicture(x, s.sprite, r, assets); });
    ifPresent(v, "order", w, [&](const Json& x, const ValueReader& r) { r.integer(x, s.sortingOrder); });
    ifPresent(v, "color", w, [&](const Json& x, const ValueReader& r) { r.color(x, s.color); });
    ifPresent(v, "alpha", w, [&](const Json& x, const ValueReader& r) { r.unitInterval(x, s.color.a); });
    ifPresent(v, "enabled", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, s.enabled); });
}

void readMask(const Json& v, SpriteMask& m, const ValueReader& w, AssetStager& assets) {
    if (!partObject(v, w, {"picture", "front", "back", "enabled"})) return;
    ifPresent(v, "picture", w, [&](const Json& x, const ValueReader& r) { readPicture(x, m.sprite, r, assets); });
    ifPresent(v, "front", w, [&](const Json& x, const ValueReader& r) { r.integer(x, m.frontSortingOrder); });
    ifPresent(v, "back", w, [&](const Json& x, const ValueReader& r) { r.integer(x, m.backSortingOrder); });
    ifPresent(v, "enabled", w, [&](const Json& x, const ValueReader& r) { r.boolean(x, m.enabled); });
}

// Size defaults to the sprite's world size (else the image's, else 1 x 1); the offset
// defaults to the sprite's centre as seen from the object, which its pivot may move.
void readCollider(const Json& v, BoxCollider2D& c, const StagedObject& o, const ValueReader& w,
                  AssetStager& assets) {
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

void readText(const Json& v, Text& t, const ValueReader& w) {
    if (!partObject(v, w, {"text", "size", "color", "align", "box", "order", "enabled"})) return;
    ifPresent(v, "text", w, [&](const Json& x, const ValueReader& r) {
        // Drawing time and memory grow with a text's length: a longer one is refused here.
        if (r.string(x, t.text) && t.text.size() > kMaxTextBytes) {
            r.fail("a text of " + std::to_string(t.text.size()) + " bytes is longer than the limit of " +
                   std::to_string(kMaxTextBytes));
            t.text.clear();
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
void readImage(const Json& v, Image& im, const ValueReader& w, AssetStager& assets) {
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

void readAnimation(const Json& v, Animation& a, const ValueReader& w) {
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

void readParticles(const Json& v, ParticleSystem& p, const ValueReader& w, AssetStager& assets) {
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

void readAudio(const Json& v, AudioSource& a, const ValueReader& w, AssetStager& assets) {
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

}  // namespace

void readParts(std::span<const Json* const, kPartKeys.size()> parts, StagedObject& o, const ValueReader& where,
               AssetStager& assets) {
    // The sprite and image come first: the collider's defaults depend on them.
    auto part = [&](const char* key, auto read) {
        const size_t index = static_cast<size_t>(
            std::find_if(kPartKeys.begin(), kPartKeys.end(), [key](const char* k) { return std::string_view(k) == key; }) -
            kPartKeys.begin());
        if (const Json* v = parts[index]) read(*v, where.at(key));
    };
    part("sprite", [&](const Json& v, const ValueReader& w) { readSprite(v, o.sprite.emplace(), w, assets); });
    part("image", [&](const Json& v, const ValueReader& w) { readImage(v, o.image.emplace(), w, assets); });
    part("mask", [&](const Json& v, const ValueReader& w) { readMask(v, o.mask.emplace(), w, assets); });
    part("collider", [&](const Json& v, const ValueReader& w) {
        BoxCollider2D c;
        readCollider(v, c, o, w, assets);
        o.collider = c;
    });
    part("text", [&](const Json& v, const ValueReader& w) { readText(v, o.text.emplace(), w); });
    part("animation", [&](const Json& v, const ValueReader& w) { readAnimation(v, o.animation.emplace(), w); });
    part("particles", [&](const Json& v, const ValueReader& w) { readParticles(v, o.particles.emplace(), w, assets); });
    part("audio", [&](const Json& v, const ValueReader& w) { readAudio(v, o.audio.emplace(), w, assets); });
}

}  // namespace eng
