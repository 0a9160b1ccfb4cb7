// Turning a checked StagedScene into engine objects.
#pragma once

#include "platform/engine.h"
#include "platform/loader/asset_stager.h"
#include "platform/loader/staged_scene.h"

namespace eng {

// Adds the staged assets, builds the root's subtree and the templates, then sets every
// pending object reference. The staged scene must be free of problems.
void buildScene(Engine& engine, StagedScene& staged, AssetStager& assets);

}  // namespace eng
