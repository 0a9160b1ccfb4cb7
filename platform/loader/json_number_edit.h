// Changing one array of numbers of one object in a scene file's text, keeping everything else
// byte for byte: the authoring overlay writes a dragged object's "position" (or a resized
// collider's "size") back into the file the object came from.
//
// The object is the one whose '{' is on `line` (as ObjectSource gives it) and whose own "name"
// is `name` (several objects may start on one line). `keys` leads from that object to the
// array: {"position"}, or {"collider", "size"}; only the object's own members count, never
// those of a nested object or a "//" comment key of the same name. When the array is there,
// its first numbers are replaced in place (a third one, a z, is kept, as are the spaces and
// line breaks between them); when it is not, it is added as the object's member next to its
// "name" (or first, in an object without one). A missing object on the way (no "collider")
// is not added: that is a failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct NumberEdit {
    std::optional<std::string> text;  // the whole edited text; none when it could not be done
    std::string why;                  // what failed, when it did
};

NumberEdit editObjectNumbers(std::string_view text, int line, std::string_view name,
                             const std::vector<std::string_view>& keys, const std::vector<double>& values);

// The numbers as the edit writes them: rounded to 1/1000, the shortest text that reads back
// ("-100", "5.6").
std::string numberText(double value);

}  // namespace eng
