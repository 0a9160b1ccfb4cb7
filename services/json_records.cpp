#include "services/json_records.h"

#include <nlohmann/json.hpp>

#include "platform/loader/json_text.h"

namespace game {

namespace {

using Json = nlohmann::json;

// The problems of one reading: the first kMaxJsonProblems in full, the rest only counted
// (a hostile answer of a million bad elements must not make a million lines).
struct Problems {
    std::vector<std::string>& out;
    size_t dropped = 0;
    // `text` makes the line, only when it is kept.
    template <class Text>
    void add(const Text& text) {
        if (out.size() < kMaxJsonProblems) out.push_back(text());
        else ++dropped;
    }
};

class JsonRecordReader : public eng::FieldReader {
public:
    // The reader of the whole value, or of a member (`name`) or an element (`index`) of
    // the value `parent` reads. The object path is made only for a problem.
    JsonRecordReader(const Json& value, Problems& problems) : v_(value), problems_(problems) {}
    JsonRecordReader(const Json& value, const JsonRecordReader& parent, std::string_view name)
        : v_(value), problems_(parent.problems_), parent_(&parent), name_(name) {}
    JsonRecordReader(const Json& value, const JsonRecordReader& parent, size_t index)
        : v_(value), problems_(parent.problems_), parent_(&parent), index_(index) {}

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
        // Refused before its entries are made: each would be a record of its own.
        if (v_.size() > kMaxJsonListEntries) {
            problems_.add([&] {
                return path() + ": an array of " + std::to_string(v_.size()) + " entries, more than the " +
                       std::to_string(kMaxJsonListEntries) + " a downloaded list may have";
            });
            return false;
        }
        count = v_.size();
        bool ok = true;
        for (size_t i = 0; i < count; ++i) {
            JsonRecordReader r(v_[i], *this, i);
            ok = element(r, i) && ok;
        }
        return ok;
    }
    bool readRecord(const MemberReaders& members) override {
        if (!v_.is_object()) return expected("an object");
        bool ok = true;
        for (const auto& member : members) {  // not a structured binding: clang 14 lambdas cannot capture one
            const std::string& name = member.first;
            const auto& read = member.second;
            const auto it = v_.find(name);
            if (it == v_.end()) {
                problems_.add([&] { return path() + "." + name + ": missing"; });
                ok = false;
                continue;
            }
            JsonRecordReader r(*it, *this, name);
            ok = read(r) && ok;
        }
        return ok;
    }

    bool reject(const std::string& message) override {
        problems_.add([&] { return path() + ": " + message; });
        return false;
    }

private:
    bool expected(const char* what) {
        problems_.add([&] { return path() + ": expected " + what + ", got " + describe(); });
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
    std::string path() const {
        if (!parent_) return "";
        if (!name_.empty()) return parent_->path() + "." + std::string(name_);
        return parent_->path() + "[" + std::to_string(index_) + "]";
    }

    const Json& v_;
    Problems& problems_;
    const JsonRecordReader* parent_ = nullptr;
    std::string_view name_;
    size_t index_ = 0;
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
    Problems collected{problems};
    JsonRecordReader r(*doc, collected);
    const bool ok = read(r);
    if (collected.dropped > 0) problems.push_back("... and " + std::to_string(collected.dropped) + " more");
    return ok;
}

}  // namespace game
