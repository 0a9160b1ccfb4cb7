// The `--tree` listing: one line per object with its path, its active flag when off, its
// parts and its components; the templates follow the live hierarchy.
//
//   #root Global
//   Canvas/Bg1 [inactive] sprite collider Bg_Enter
//   #templates/Box sprite
#pragma once

#include <string>

#include "platform/scene.h"

namespace eng {

std::string formatTree(const Scene& scene);

// One object's line, without the newline.
std::string formatTreeLine(GameObject object, const std::string& path);

}  // namespace eng
