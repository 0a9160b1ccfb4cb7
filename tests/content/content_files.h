// Where the bundled room lives in the source tree, and small file helpers for its tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

std::filesystem::path root();  // the content/ folder

// Files in content/<folder> ending in `extension`, sorted by name.
std::vector<std::filesystem::path> filesIn(const std::string& folder, const std::string& extension);

std::string readText(const std::filesystem::path& p);

// One start or end tag of an SVG file, with its attributes in file order.
struct Tag {
    std::string name;
    bool closing = false;      // </name>
    bool selfClosing = false;  // <name ... />
    std::vector<std::pair<std::string, std::string>> attributes;
    const std::string* find(const std::string& attribute) const;
};

// The tags of an SVG text (declarations and comments skipped). A malformed attribute list
// yields an attribute named "?" so that checks can report it.
std::vector<Tag> tagsOf(const std::string& svg);

// The pixel size given by the root element's width and height, or {0, 0}.
std::pair<int, int> declaredSize(const std::vector<Tag>& tags);
std::vector<uint8_t> readBytes(const std::filesystem::path& p);

}  // namespace content
