// Reading an object's built-in parts (sprite, mask, collider, text, image, animation,
// particles, audio) from its scene data.
#pragma once

#include <span>

#include "platform/loader/asset_stager.h"
#include "platform/loader/json_values.h"
#include "platform/loader/staged_scene.h"

namespace eng {

// The part keys an object may carry.
inline constexpr std::initializer_list<const char*> kPartKeys = {
    "sprite", "mask", "collider", "text", "image", "animation", "particles", "audio"};

// Reads every part key present into `o`: `parts` holds their values in the order of
// kPartKeys (null where absent), `where` names the object.
void readParts(std::span<const Json* const, kPartKeys.size()> parts, StagedObject& o, const ValueReader& where,
               AssetStager& assets);

}  // namespace eng
