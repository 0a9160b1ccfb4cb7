// Reading an object's built-in parts (sprite, mask, collider, text, image, animation,
// particles, audio) from its scene data.
#pragma once

#include "platform/loader/asset_stager.h"
#include "platform/loader/json_values.h"
#include "platform/loader/staged_scene.h"

namespace eng {

// The part keys an object may carry.
inline constexpr std::initializer_list<const char*> kPartKeys = {
    "sprite", "mask", "collider", "text", "image", "animation", "particles", "audio"};

// Reads every part key present in `obj` into `o`; `where` names the object.
void readParts(const Json& obj, StagedObject& o, const ValueReader& where, AssetStager& assets);

}  // namespace eng
