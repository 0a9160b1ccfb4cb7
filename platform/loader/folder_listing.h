// Whether a file is a regular file, answered for most files of a scene from one listing of
// their folder instead of a status call each: in the web build every status call goes through
// the module's JavaScript file system, and a scene names hundreds of pictures. Only a listing
// that names the file as a regular file answers; anything else (a link, a type the listing
// does not give, a name not listed, a folder that cannot be listed) is asked of the file
// system itself, so the answers are those of std::filesystem::is_regular_file.
#pragma once

#include <map>
#include <string>
#include <unordered_set>

namespace eng {

class FolderListing {
public:
    bool isRegularFile(const std::string& path);

private:
    // The regular files of each folder listed so far, by name; an empty set for a folder
    // that could not be listed.
    std::map<std::string, std::unordered_set<std::string>, std::less<>> folders_;
};

}  // namespace eng
