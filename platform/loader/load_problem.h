// What the scene loader reports: every problem it finds, each naming its file and, where it
// applies, the line and column, the object path and the field.
#pragma once

#include <string>
#include <vector>

namespace eng {

struct LoadProblem {
    std::string file;
    int line = 0, column = 0;  // 0 when the problem is not tied to a place in the text
    std::string object;        // object path ("Canvas/Bg1", "#root", "#templates/Box")
    std::string field;         // "position", "sprite.picture", "Bg_Enter.left_bg_num"
    std::string message;

    // "scene.json:3:14: unexpected '}'" or "scene.json: Canvas/Bg1: sprite.picture: missing file"
    std::string text() const;
};

struct LoadResult {
    std::vector<LoadProblem> problems;
    // Every file the load read or found (the scene file, its included files, its pictures and
    // sounds), also when it failed: what a reload watches.
    std::vector<std::string> files;

    bool ok() const { return problems.empty(); }
    // One problem per line, in the order found.
    std::string report() const;
};

}  // namespace eng
