// Typed reads of JSON values for the scene loader. Each read that fails records one problem
// naming the file, object path and field, and returns false; callers go on reading so that
// every problem of a scene is reported together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/loader/load_problem.h"
#include "platform/types.h"

namespace eng {

using Json = nlohmann::json;

// Where problems go: one file's list.
class ProblemSink {
public:
    ProblemSink(std::string file, std::vector<LoadProblem>& out) : file_(std::move(file)), out_(out) {}
    void add(std::string_view object, const std::string& field, std::string message);
    void addAt(int line, int column, std::string message);  // a place in the file's text
    const std::string& file() const { return file_; }
    size_t count() const { return out_.size(); }
    // A sink for another file of the same scene, adding to the same list.
    ProblemSink forFile(std::string file) const { return ProblemSink(std::move(file), out_); }

private:
    std::string file_;
    std::vector<LoadProblem>& out_;
};

// A short text for a value in a message: "a string \"abc\"", "an object", "12.5".
std::string describeJson(const Json& v);

// Reads values for one field of one object. The object's path is not copied (a reader is made
// for every value read): it must outlive the reader and those made from it with at().
class ValueReader {
public:
    ValueReader(ProblemSink& sink, std::string_view object, std::string field)
        : sink_(sink), object_(object), field_(std::move(field)) {}

    ValueReader at(const std::string& field) const { return ValueReader(sink_, object_, field); }
    std::string_view object() const { return object_; }
    const std::string& field() const { return field_; }
    ProblemSink& sink() const { return sink_; }

    void fail(std::string message) const { sink_.add(object_, field_, std::move(message)); }
    bool expected(const char* what, const Json& got) const;  // always false

    bool boolean(const Json& v, bool& out) const;
    bool integer(const Json& v, int& out) const;  // integral numbers in int range
    bool number(const Json& v, float& out) const;  // finite numbers
    bool string(const Json& v, std::string& out) const;
    bool vec2(const Json& v, Vec2& out) const;  // [x, y]
    // [x, y] or [x, y, z]; a two-element array keeps `z` as it is in `out`.
    bool vec3(const Json& v, Vec3& out) const;
    // [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
    bool color(const Json& v, Color& out) const;
    bool unitInterval(const Json& v, float& out) const;  // a number in 0..1

private:
    ProblemSink& sink_;
    std::string_view object_;
    std::string field_;
};

// Reports every key of `obj` that is not in `allowed` (keys starting with "//" are comments).
void checkKeys(const Json& obj, std::initializer_list<const char*> allowed, const ValueReader& where,
               const std::string& prefix);
// The same, and in the one pass over the members `found[i]` is the value of `allowed[i]`
// (null when absent), so that a reader of many keys looks none of them up.
void checkKeys(const Json& obj, std::initializer_list<const char*> allowed, const ValueReader& where,
               const std::string& prefix, const Json** found);

inline bool isCommentKey(std::string_view key) { return key.size() >= 2 && key[0] == '/' && key[1] == '/'; }

}  // namespace eng
