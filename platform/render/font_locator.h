// Finds the font file that texts are drawn with: DejaVu Sans (Debian's fonts-dejavu-core).
#pragma once

#include <string>

namespace eng {

// $ESCAPE_FONT if it names a file, then DejaVuSans.ttf in the usual font folders, then
// what fc-match answers for "DejaVu Sans". Empty, with a message saying what to install,
// when there is none.
std::string findFontFile(std::string* error = nullptr);

}  // namespace eng
