#include "platform/loader/json_field_reader.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool JsonFieldReader::readEnum(int& out, std::span<const std::string_view> names) {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + std::string(names[i]);
    const std::string expected = "one of " + list + " (or its number, 0 to " + std::to_string(names.size() - 1) + ")";
    if (value_.is_string()) {
        const std::string text = value_.get<std::string>();
        const auto it = std::find(names.begin(), names.end(), text);
        if (it == names.end()) return where_.expected(expected.c_str(), value_);
        out = static_cast<int>(it - names.begin());
        return true;
    }
    const double n = value_.is_number() ? value_.get<double>() : -1;
    if (n < 0 || n != std::floor(n) || n >= static_cast<double>(names.size()))
        return where_.expected(expected.c_str(), value_);
    out = static_cast<int>(n);
    return true;
}

bool JsonFieldReader::readSprite(Sprite& out) {
    if (value_.is_null()) {
        out = {};
        return true;
    }
    if (!value_.is_string()) return where_.expected("a picture file name or null", value_);
    std::string error;
    const auto sprite = assets_.picture(value_.get<std::string>(), error);
    if (!sprite) {
        where_.fail(error);
        return false;
    }
    out = *sprite;
    return true;
}

bool JsonFieldReader::readSound(Sound& out) {
    if (value_.is_null()) {
        out = {};
        return true;
    }
    if (!value_.is_string()) return where_.expected("a sound file name or null", value_);
    std::string error;
    const auto sound = assets_.sound(value_.get<std::string>(), error);
    if (!sound) {
        where_.fail(error);
        return false;
    }
    out = *sound;
    return true;
}

bool JsonFieldReader::readObject(ObjectSetter set) { return readComponentRef(std::move(set), nullptr); }

bool JsonFieldReader::readComponentRef(ObjectSetter set, ClassId wanted) {
    if (value_.is_null()) return true;  // none
    if (!value_.is_string()) return where_.expected("an object path or null", value_);
    std::string error;
    const std::string text = value_.get<std::string>();
    const auto ref = parseObjectRef(text, error);
    if (!ref) {
        where_.fail(error);
        return false;
    }
    refs_.push_back(
        {text, *ref, std::move(set), std::string(where_.object()), where_.field(), nullptr, where_.sink().file(), wanted});
    return true;
}

bool JsonFieldReader::readList(const ListElementReader& element, size_t& count) {
    if (!value_.is_array()) return where_.expected("a list", value_);
    count = value_.size();
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        JsonFieldReader r(value_[i], where_.at(where_.field() + "[" + std::to_string(i) + "]"), assets_, refs_);
        ok = element(r, i) && ok;
    }
    return ok;
}

bool JsonFieldReader::readRecord(const MemberReaders& members) {
    if (!value_.is_object()) return where_.expected("an object", value_);
    bool ok = true;
    for (auto it = value_.begin(); it != value_.end(); ++it) {
        if (isCommentKey(it.key())) continue;
        const ValueReader at = where_.at(where_.field() + "." + it.key());
        const auto member = std::find_if(members.begin(), members.end(),
                                         [&](const auto& m) { return m.first == it.key(); });
        if (member == members.end()) {
            at.fail("unknown field");
            ok = false;
            continue;
        }
        JsonFieldReader r(it.value(), at, assets_, refs_);
        ok = member->second(r) && ok;
    }
    return ok;
}

bool JsonFieldReader::readText(std::string& key) {
    if (!where_.string(value_, key)) return false;
    if (const std::string problem = assets_.textProblem(key); !problem.empty()) {
        where_.fail(problem);
        return false;
    }
    return true;
}

}  // namespace eng
