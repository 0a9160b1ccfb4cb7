// FieldReader over one JSON value: how a component's editor-set field is read from scene data.
#pragma once

#include <vector>

#include "platform/field_table.h"
#include "platform/loader/asset_stager.h"
#include "platform/loader/json_values.h"
#include "platform/loader/staged_scene.h"

namespace eng {

class JsonFieldReader : public FieldReader {
public:
    JsonFieldReader(const Json& value, ValueReader where, AssetStager& assets, std::vector<PendingRef>& refs)
        : value_(value), where_(std::move(where)), assets_(assets), refs_(refs) {}

    bool readBool(bool& out) override { return where_.boolean(value_, out); }
    bool readInt(int& out) override { return where_.integer(value_, out); }
    bool readFloat(float& out) override { return where_.number(value_, out); }
    bool readString(std::string& out) override { return where_.string(value_, out); }
    bool readText(std::string& key) override;
    bool readVec2(Vec2& out) override { return where_.vec2(value_, out); }
    bool readVec3(Vec3& out) override { return where_.vec3(value_, out); }
    bool readEnum(int& out, std::span<const std::string_view> names) override;
    bool readSprite(Sprite& out) override;
    bool readSound(Sound& out) override;
    bool readObject(ObjectSetter set) override;
    bool readComponentRef(ObjectSetter set, ClassId wanted) override;
    bool readList(const ListElementReader& element, size_t& count) override;
    bool readRecord(const MemberReaders& members) override;
    bool reject(const std::string& message) override {
        where_.fail(message);
        return false;
    }

private:
    const Json& value_;
    ValueReader where_;
    AssetStager& assets_;
    std::vector<PendingRef>& refs_;
};

}  // namespace eng
