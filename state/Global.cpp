// Global's table: the fields the scene data sets by name and the operations that can be
// scheduled by name. Each area adds its own operations to the list below.
#include "state/Global.h"

#include "platform/field_table.h"

namespace {

// Builds the table in declaration order. Component references are read and shown by the
// object they name, so the referred component types need not be complete here.
class GlobalTable {
public:
    GlobalTable() : type_(eng::describe<Global>("Global")) {}

    template <class V>
    GlobalTable& field(std::string name, V Global::*member) {
        const eng::ComponentType one = eng::describe<Global>("Global").field(std::move(name), member);
        type_.fields.push_back(one.fields.back());
        return *this;
    }

    template <class T>
    GlobalTable& ref(std::string name, eng::ComponentRef<T> Global::*member) {
        eng::FieldDesc f;
        f.name = std::move(name);
        f.typeName = "component";
        f.read = [member](eng::Component& c, eng::FieldReader& r) {
            auto& ref = static_cast<Global&>(c).*member;
            return r.readObject([&ref](eng::GameObject o) { ref = eng::ComponentRef<T>(o); });
        };
        f.show = [member](const eng::Component& c) {
            const eng::GameObject o = (static_cast<const Global&>(c).*member).gameObject();
            return o.valid() ? o.path() : std::string("none");
        };
        f.remap = [member](eng::Component& c, const eng::RemapFn& fn) {
            auto& ref = static_cast<Global&>(c).*member;
            ref = eng::ComponentRef<T>(fn(ref.gameObject()));
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    GlobalTable& op(std::string name, void (Global::*fn)()) {
        type_.ops.push_back({std::move(name), [fn](eng::Component& c) { (static_cast<Global&>(c).*fn)(); }});
        return *this;
    }

    eng::ComponentType build() const { return type_; }

private:
    eng::ComponentType type_;
};

}  // namespace

const eng::ComponentType& Global::Type() {
    static const eng::ComponentType t = GlobalTable()
        // Scene references and texts, in declaration order.
        .field("walkthrough", &Global::walkthrough)
        .field("youtube", &Global::youtube)
        .field("android", &Global::android)
        .field("instruction", &Global::instruction)
        .field("web_home", &Global::web_home)
        .field("testing", &Global::testing)
        .field("Canvas", &Global::Canvas)
        .ref("MyScreenShot", &Global::MyScreenShot)
        .field("zoom_container", &Global::zoom_container)
        .ref("Zoom_Touch", &Global::Zoom_Touch)
        .ref("box_add", &Global::box_add)
        .ref("EMP_Script", &Global::EMP_Script)
        .field("iBox", &Global::iBox)
        .field("obj_coll_eff", &Global::obj_coll_eff)
        .field("BlueStar_eff", &Global::BlueStar_eff)
        .field("Boxes", &Global::Boxes)
        .ref("Custom_Script", &Global::Custom_Script)
        .field("inst_txt", &Global::inst_txt)
        .field("tween_mc", &Global::tween_mc)
        .field("testing_mc", &Global::testing_mc)
        .field("Prefab_Move_effect", &Global::Prefab_Move_effect)
        // Operations scheduled by name.
        .op("iobj_remove_global", &Global::iobj_remove_global)
        .op("mouse_enab_fun", &Global::mouse_enab_fun)
        .op("box_change_fun", &Global::box_change_fun)
        .op("testing_disable", &Global::testing_disable)
        .build();
    return t;
}
