// Reading an object's built-in parts (ENG_BUILTIN_PARTS) from its scene data. Each part
// has its reader, readPart(value, part, where, sources) in part_reader.cpp; a part's
// problems are reported under "<key>.<field>" of the object, and the sprite and image are
// read before the others, whose defaults may depend on them.
#pragma once

#include <span>

#include "platform/loader/asset_stager.h"
#include "platform/loader/json_values.h"
#include "platform/loader/staged_scene.h"

namespace eng {

// The part keys an object may carry, in the order of ENG_BUILTIN_PARTS: ENG_PART_KEYS in a
// braced list of keys, kPartKeys on their own.
#define ENG_PART_KEY(name, Type, Name, drawn) #name,
#define ENG_PART_KEYS ENG_BUILTIN_PARTS(ENG_PART_KEY)
inline constexpr std::initializer_list<const char*> kPartKeys = {ENG_PART_KEYS};

// Reads every part key present into `o`: `parts` holds their values in the order of
// kPartKeys (null where absent), `where` names the object.
void readParts(std::span<const Json* const, kPartKeys.size()> parts, StagedObject& o, const ValueReader& where,
               AssetStager& assets);

}  // namespace eng
