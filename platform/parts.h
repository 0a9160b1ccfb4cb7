// Built-in parts that a scene object may carry: sprite, mask, collider, text, image,
// animation, particles, audio source. They are plain data; the engine systems act on them.
// ENG_BUILTIN_PARTS at the end lists them once; everything that handles every part (the
// object record and its accessors, the loader's staging, reading, building, copying,
// the --tree listing and the draw list's gathering) is driven from that list.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/texts.h"
#include "platform/types.h"

namespace eng {

struct SpriteRenderer {
    Sprite sprite;
    int sortingOrder = 0;
    bool enabled = true;
    Color color;  // color.a is the sprite's alpha
};

// Hides what lies outside its shape for sprites whose sorting order is in (backOrder, frontOrder].
struct SpriteMask {
    Sprite sprite;
    int frontSortingOrder = 0;
    int backSortingOrder = -1;
    bool enabled = true;
};

struct BoxCollider2D {
    Vec2 size{1, 1};
    Vec2 offset;
    bool isTrigger = false;
    bool enabled = true;
};

enum class TextAlign { Left, Center, Right };

// UI text drawn in a box of `size` world units centred on the object. `text` is what is
// drawn; when `key` names a text of the game's tables (platform/texts.h), `text` is that
// text with `args` put in, resolved again whenever the language changes (set both through
// Engine::showText; code that writes `text` itself clears `key`).
struct Text {
    std::string text;
    std::string key;
    TextArgs args;
    float fontSize = 0.5f;  // glyph height in world units
    Color color{0, 0, 0, 1};
    TextAlign align = TextAlign::Center;
    Vec2 size{4, 1};
    int sortingOrder = 0;
    bool enabled = true;
};

// UI image or raw image: a picture stretched over `size` world units.
struct Image {
    Sprite sprite;
    Color color;
    Vec2 size{1, 1};
    int sortingOrder = 0;
    bool enabled = true;
};

// One keyframe of an animation clip; unset channels keep the object's current value.
struct Keyframe {
    float time = 0;
    std::optional<Vec3> position;
    std::optional<Vec3> scale;
    std::optional<float> rotation;
    std::optional<float> alpha;
};

struct AnimationClip {
    std::vector<Keyframe> keys;  // sorted by time
    bool loop = false;
    float length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

struct Animation {
    std::map<std::string, AnimationClip> clips;
    std::string defaultClip;   // played when the object is first created, if playAutomatically
    bool playAutomatically = false;
    // Runtime state, driven by the engine.
    std::string current;
    float time = 0;
    bool playing = false;
    void play(const std::string& clip) { current = clip; time = 0; playing = clips.count(clip) > 0; }
    bool isPlaying() const { return playing; }
};

struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1;
};

struct ParticleSystem {
    Sprite sprite;
    int burstCount = 12;
    float lifetime = 0.6f;
    float speed = 2.0f;
    float size = 0.2f;   // world units
    Color color;
    int sortingOrder = 50;
    // Runtime state, driven by the engine.
    std::vector<Particle> particles;
};

struct AudioSource {
    Sound clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
};

// Lifetime hook: what the copy of a part made by instantiate starts with. A part is copied
// whole; the particles in flight belong to the original.
template <class Part>
Part instantiatedCopy(const Part& part) {
    return part;
}
inline ParticleSystem instantiatedCopy(const ParticleSystem& part) {
    ParticleSystem copy = part;
    copy.particles.clear();
    return copy;
}

}  // namespace eng

// The built-in parts, one line each: X(name, Type, Name, drawn).
//   name   the scene data key, the word in the --tree listing, the ObjectData and
//          StagedObject member, and the GameObject getter of that name (sprite() ...)
//   Type   the part's struct above
//   Name   GameObject::addName() adds it
//   drawn  yes when the draw list draws it (ActiveDrawable carries it), else no
// The order is that of the --tree listing and of the scene format's documentation.
// Adding a part: its struct and line here, its reader (readPart in loader/part_reader.cpp),
// a gatherPart in draw_list_builder.cpp when drawn, an instantiatedCopy above when a copy
// must not keep all of it, the system that acts on it, and its keys in docs/scene-format.md.
#define ENG_BUILTIN_PARTS(X)                       \
    X(sprite, SpriteRenderer, Sprite, yes)         \
    X(mask, SpriteMask, Mask, yes)                 \
    X(collider, BoxCollider2D, Collider, no)       \
    X(text, Text, Text, yes)                       \
    X(image, Image, Image, yes)                    \
    X(animation, Animation, Animation, no)         \
    X(particles, ParticleSystem, Particles, yes)   \
    X(audio, AudioSource, Audio, no)

// ENG_PART_IF_##drawn(code): the code for drawn parts only.
#define ENG_PART_IF_yes(...) __VA_ARGS__
#define ENG_PART_IF_no(...)
