#include "services/json_records.h"

#include <nlohmann/json.hpp>

#include "platform/loader/json_text.h"

namespace game {

namespace {

using Json = nlohmann::json;

class JsonRecordReader : public eng::FieldReader {
public:
    JsonRecordReader(const Json& value, std::string where, std::vector<std::string>& problems)
        : v_(value), where_(std::move(where)), problems_(problems) {}

    bool readBool(bool& out) override {
        if (!v_.is_boolean()) return expected("true or false");
        out = v_.get<bool>();
        return true;
    }
    bool readInt(int& out) override {
        if (!v_.is_number_integer()) return expected("a whole number");
        const auto n = v_.get<long long>();
        if (n < INT32_MIN || n > INT32_MAX) return expected("a whole number in range");
        out = static_cast<int>(n);
        return true;
    }
    bool readFloat(float& out) override {
        if (!v_.is_number()) return expected("a number");
        out = v_.get<float>();
        return true;
    }
    bool readString(std::string& out) override {
        if (!v_.is_string()) return expected("a string");
        out = v_.get<std::string>();
        return true;
    }
    bool readVec2(eng::Vec2&) override { return expected("nothing (no vectors in downloaded records)"); }
    bool readVec3(eng::Vec3&) override { return expected("nothing (no vectors in downloaded records)"); }
    bool readEnum(int&, std::span<const std::string_view>) override {
        return expected("nothing (no named values in downloaded records)");
    }
    bool readSprite(eng::Sprite&) override { return expected("nothing (no pictures in downloaded records)"); }
    bool readSound(eng::Sound&) override { return expected("nothing (no sounds in downloaded records)"); }
    bool readObject(eng::ObjectSetter) override {
        return expected("nothing (no scene objects in downloaded records)");
    }
    bool readList(const eng::ListElementReader& element, size_t& count) override {
        if (!v_.is_array()) return expected("an array");
        count = v_.size();
        bool ok = true;
        for (size_t i = 0; i < count; ++i) {
            JsonRecordReader r(v_[i], where_ + "[" + std::to_string(i) + "]", problems_);
            ok = element(r, i) && ok;
        }
        return ok;
    }
    bool readRecord(const MemberReaders& members) override {
        if (!v_.is_object()) return expected("an object");
        bool ok = true;
        for (const auto& [name, read] : members) {
            const auto it = v_.find(name);
            if (it == v_.end()) {
                problems_.push_back(where_ + "." + name + ": missing");
                ok = false;
                continue;
            }
            JsonRecordReader r(*it, where_ + "." + name, problems_);
            ok = read(r) && ok;
        }
        return ok;
    }

    bool reject(const std::string& message) override {
        problems_.push_back(where_ + ": " + message);
        return false;
    }

private:
    bool expected(const char* what) {
        problems_.push_back(where_ + ": expected " + std::string(what) + ", got " + describe());
        return false;
    }
    std::string describe() const {
        if (v_.is_null()) return "null";
        if (v_.is_object()) return "an object";
        if (v_.is_array()) return "an array";
        if (v_.is_string()) return "a string";
        if (v_.is_boolean()) return "a boolean";
        return "a number";
    }

    const Json& v_;
    std::string where_;
    std::vector<std::string>& problems_;
};

}  // namespace

bool readJsonRecord(std::string_view text, const std::function<bool(eng::FieldReader&)>& read,
                    std::vector<std::string>& problems) {
    std::vector<eng::LoadProblem> syntax;
    const auto doc = eng::parseJsonText(text, "answer", syntax);
    if (!doc) {
        for (const auto& p : syntax) problems.push_back(p.text());
        if (syntax.empty()) problems.push_back("not JSON");
        return false;
    }
    JsonRecordReader r(*doc, "", problems);
    return read(r);
}

}  // namespace game
