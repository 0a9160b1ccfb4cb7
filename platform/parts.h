// Built-in parts that a scene object may carry: sprite, mask, collider, text, image,
// animation, particles, audio source. They are plain data; the engine systems act on them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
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

// UI text drawn in a box of `size` world units centred on the object.
struct Text {
    std::string text;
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

}  // namespace eng
