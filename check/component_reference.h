// `escape-room --components`: the reference of every component type a scene can name, read
// from the component tables (platform/field_table.h) and the facts declarations
// (state/play_facts.h), so that it says what the code does. For each type: what it is for,
// the rules its object's name follows, each field with its kind, its default (read from a
// default-made component) and its meaning, each operation that is scheduled or bound by
// name, and what `--check` takes from it. docs/components.md is its Markdown form.
#pragma once

#include <string>
#include <vector>

#include "platform/field_table.h"

namespace check {

struct FieldReference {
    std::string name, kind, defaultValue, about;
};

struct OpReference {
    std::string name, about;
};

struct TypeReference {
    std::string name, about;
    std::vector<std::string> naming;
    std::vector<FieldReference> fields;
    std::vector<OpReference> ops;
    std::string checkedAs;     // the declaration's type ("PuzzleBase" for a puzzle), "" when none
    std::string checkSummary;  // what that declaration needs and gives
};

// Every type of `registry`, by name (letter case aside).
std::vector<TypeReference> componentReference(const eng::ComponentRegistry& registry);

enum class ReferenceFormat { Text, Markdown };
std::string formatReference(const std::vector<TypeReference>& types, ReferenceFormat format);

// The command that writes docs/components.md, for the page itself and for the test that
// finds it out of date.
inline constexpr const char* kRegenerateCommand = "build/default/app/escape-room --components --markdown > docs/components.md";

}  // namespace check
