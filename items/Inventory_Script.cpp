#include "items/Inventory_Script.h"

#include "items/numbers.h"
#include "platform/engine.h"
#include "scenes/Custom_Script.h"
#include "scenes/view_navigation.h"
#include "scenes/finale.h"
#include "state/Global.h"
#include "state/scene_util.h"

const eng::ComponentType& Inventory_Script::Type() {
    static const eng::ComponentType t = eng::describe<Inventory_Script>("Inventory_Script")
        .about("An item's picture in an inventory slot: dragged over the scene, taken by a target whose rule it meets, else back to its slot; a container's item opens its inner view.")
        .naming("the bare item number (6); \"0\" is the empty look")
        .field("drag_order", &Inventory_Script::drag_order, "the sorting order while dragged, above the column's mask; 0 keeps its own")
        .field("drag_val", &Inventory_Script::drag_val, "the item number, read from the name at start")
        .field("dragging", &Inventory_Script::dragging, "play state: a drag is under way (set by every press)")
        .field("hitted", &Inventory_Script::hitted, "play state: in contact with a target")
        .field("repeat_hit", &Inventory_Script::repeat_hit, "play state: the item comes back after use (the key)")
        .op("repeat_inv_fun", &Inventory_Script::repeat_inv_fun, "puts the picture back in its slot")
        .op("game_complete_fun", &Inventory_Script::game_complete_fun, "the finale after the final board took its item (2 s after the release)")
        .op("congrts_page", &Inventory_Script::congrts_page, "shows the end screen (3 s after the finale)")
        .check([](const Inventory_Script&, eng::ComponentCheck& c) {
            // The empty look "0" is a picture too.
            items::checkNameNumber(c, 0, "", 0);
        });
    return t;
}

void Inventory_Script::onStart() {
    Global* g = Global::of(*this);
    if (!g) return;
    down_button_ = g->canvas("inventory/i_btn/ipanel_down");
    up_button_ = g->canvas("inventory/i_btn/ipanel_up");
    if (const eng::SpriteRenderer* s = gameObject().sprite()) home_order_ = s->sortingOrder;
}

void Inventory_Script::onUpdate() {
    eng::GameObject self = gameObject();
    eng::BoxCollider2D* box = self.collider();
    if (!box) return;
    if (self.name() == "0") {
        box->enabled = false;
        return;
    }
    // In the column, only a picture whose slot shows between the two buttons can be pressed.
    const eng::Vec3 slot = self.parent().position();
    if (down_button_ && up_button_ && slot.x < down_button_.position().x + 2.0f)
        box->enabled = slot.y >= down_button_.position().y && slot.y < up_button_.position().y;
    else
        box->enabled = true;
}

bool Inventory_Script::ignored() const {
    return refused_ || Global::menu_open || (!dragging && !Global::mouse_enabled);
}

void Inventory_Script::onPointerDown(const eng::PointerEvent& e) {
    Global* g = Global::of(*this);
    if (!g || Global::menu_open) return;
    eng::GameObject self = gameObject();
    const auto n = items::numberInName(self.name());
    refused_ = !n || !items::isFlagNumber(*n);
    if (refused_) {
        engine().log().write("Inventory_Script: the picture " + self.path() +
                             " is not named by an object number; the press is ignored");
        return;
    }
    dragging = true;
    drag_val = *n;
    if (!Global::inner_open)
        if (const int k = game::inner_view_for_item(drag_val)) {
            dragging = false;
            game::open_inner_view(*g, k, self);
            return;
        }
    offset = self.position() - e.world;
    if (eng::SpriteRenderer* s = self.sprite(); s && drag_order != 0) {
        home_order_ = raised_ ? home_order_ : s->sortingOrder;
        s->sortingOrder = drag_order;
        raised_ = true;
    }
}

void Inventory_Script::onPointerDrag(const eng::PointerEvent& e) {
    if (ignored()) return;
    gameObject().setPosition(e.world + offset);
}

void Inventory_Script::onTriggerBegin(eng::GameObject other) {
    if (dragging && other.tag() == "Finish") {
        hitted = true;
        hit_node = other;
    }
}

void Inventory_Script::onTriggerEnd(eng::GameObject other) {
    if (dragging && other.tag() == "Finish" && other == hit_node) hitted = false;
}

void Inventory_Script::onPointerUp(const eng::PointerEvent&) {
    if (ignored()) {
        refused_ = false;
        return;
    }
    if (Global* g = Global::of(*this)) release(*g);
}

void Inventory_Script::home() {
    gameObject().setLocalPosition({0, 0, 0});
    if (eng::SpriteRenderer* s = gameObject().sprite(); s && raised_) s->sortingOrder = home_order_;
    raised_ = false;
}

void Inventory_Script::release(Global& g) {
    hit = hit_complete = false;
    if (hitted && hit_node) {
        board = hit_node;
        const eng::GameObject grand = hit_node.parent().parent();
        if (hit_node.name().find("board") != std::string::npos) {
            if (::HitScript* hs = hit_node.get<::HitScript>()) {
                HitScript = eng::ComponentRef<::HitScript>(hit_node);
                drop_on_single(g, *hs);
            }
        } else if (grand && grand.name().find("board") != std::string::npos) {
            board = grand;
            if (::HitScript* hs = grand.get<::HitScript>()) {
                HitScript = eng::ComponentRef<::HitScript>(grand);
                drop_on_multi(g, *hs);
            }
        }
        if (hit_node.name().find("key_hit") != std::string::npos) drop_on_key(g);
    }
    if (!hit) {
        home();
        return;
    }
    ::HitScript* hs = HitScript.get().get();
    if (hit_complete && hs) {
        if (game::hasAnimation(hs->panel())) hs->hide_show_fun(hs->Animation_Time);
        else hs->hide_show();
    }
    if (hs && hs->char_scale != 0 && hit_complete) {
        // The final target: the end of the game begins.
        char_scale = hs->char_scale;
        game_end = true;
        Global::mouse_enabled = false;
        g.Stop_Sound("Bg_snd");
        invoke("game_complete_fun", 2.0f);
    }
    if (::Custom_Script* cs = g.Custom_Script.get()) engine().playParticles(cs->hit_eff, hit_node.position());
    if (game_end || repeat_hit) {
        gameObject().setLocalPosition({5000, 5000, 1000});  // out of sight; the entry stays
    } else {
        g.iobj_remove_fun(drag_val);
    }
    g.SaveGame();
}

void Inventory_Script::complete_board(Global& g, ::HitScript& hs, float object_after, bool destroy_panel) {
    eng::GameObject panel = hs.panel();
    if (game::hasAnimation(panel)) {
        game::playAnimation(panel);
        if (!hs.Panel_Active) {
            hs.object_mc_visible_fun(hs.Animation_Time);
            engine().scene().destroy(panel, hs.Animation_Time);
        }
        return;
    }
    hs.object_mc_visible_fun(object_after);
    if (destroy_panel) engine().scene().destroy(panel, object_after);
}

bool Inventory_Script::drop_on_single(Global& g, ::HitScript& hs) {
    if (hs.hit_arr.empty() || game::flagAt(Global::hit_arr, drag_val) || hs.hit_arr[0] != drag_val) return false;
    if (!game::setFlagAt(Global::hit_arr, drag_val)) {
        engine().log().write("Inventory_Script: hit_arr has no entry " + std::to_string(drag_val) + "; the drop is refused");
        return false;
    }
    hit = hit_complete = true;
    hs.see_hint();
    const eng::GameObject placed = hs.slot(drag_val);
    if (eng::SpriteRenderer* s = placed.sprite()) s->enabled = true;
    if (!game::hasAnimation(hs.panel()) && hs.Panel_Active) game::show(board.find("object"));
    else complete_board(g, hs, placed ? 0.3f : 0.1f, !hs.Panel_Active);
    g.Play_Sound("Dooropen_snd");
    if (eng::BoxCollider2D* c = board.collider()) c->enabled = false;
    return true;
}

bool Inventory_Script::drop_on_multi(Global& g, ::HitScript& hs) {
    if (hs.hit_arr.empty() || drag_val < hs.hit_arr.front() || drag_val > hs.hit_arr.back()) return false;
    int pos = 0;
    if (hs.Hit_Type == 1) {
        const auto n = items::numberInName(hit_node.name());
        if (!n) {
            engine().log().write("Inventory_Script: the slot " + hit_node.path() + " is not named by a hit number; the drop is refused");
            return false;
        }
        pos = *n;
    } else if (hs.Hit_Type == 2) {
        pos = drag_val;
    }
    if (pos < 0 || static_cast<size_t>(pos) >= Global::hit_arr.size()) {
        engine().log().write("Inventory_Script: hit_arr has no entry " + std::to_string(pos) + "; the drop is refused");
        return false;
    }
    if (Global::hit_arr[static_cast<size_t>(pos)]) return false;
    hit = true;
    g.Play_Sound("Objhit_snd");
    Global::hit_arr[static_cast<size_t>(pos)] = true;
    const eng::GameObject placed = hs.slot(pos);
    if (eng::SpriteRenderer* s = placed.sprite()) s->enabled = true;
    if (eng::BoxCollider2D* c = placed.collider()) c->enabled = false;
    if (hs.Hit_move_type != ::HitScript::MyEnum::None) hs.hit_obj_anim(placed, hs.Hit_move_type);
    if (g.condition_check(hs.hit_arr.front(), static_cast<int>(hs.hit_arr.size()))) {
        hit_complete = true;
        hs.see_hint();
        complete_board(g, hs, 0.5f, !hs.Panel_Active);
        g.Play_Sound("Dooropen_snd");
        if (eng::BoxCollider2D* c = board.collider()) c->enabled = false;
    }
    return true;
}

void Inventory_Script::drop_on_key(Global& g) {
    board = hit_node;
    struct KeyTarget {
        const char* name;
        int flag;
        float delay;
    };
    for (const KeyTarget& k : {KeyTarget{"key_hit1", kKey, 2.2f}, KeyTarget{"key_hit2", kSecondKeyHit, 2.5f}}) {
        if (hit_node.name() != k.name || drag_val != kKey) continue;
        hit = repeat_hit = true;
        game::setFlagAt(Global::hit_arr, k.flag);
        ::HitScript* hs = hit_node.get<::HitScript>();
        HitScript = eng::ComponentRef<::HitScript>(hs ? hit_node : eng::GameObject{});
        if (hs) hs->see_hint();
        const eng::GameObject panel = hit_node.find("panel");
        game::playAnimation(panel);
        engine().scene().destroy(panel, k.delay);
        invoke("repeat_inv_fun", k.delay);
        g.Play_Sound("Dooropen_snd");
        if (hs) hs->object_mc_visible_fun(k.delay);
    }
    // Both jobs done: the key is used up now.
    if (game::flagAt(Global::hit_arr, kSecondKeyHit) && game::flagAt(Global::hit_arr, kKey)) repeat_hit = false;
    if (hit)
        if (eng::BoxCollider2D* c = hit_node.collider()) c->enabled = false;
}

void Inventory_Script::repeat_inv_fun() { home(); }

void Inventory_Script::game_complete_fun() {
    Global* g = Global::of(*this);
    if (!g) return;
    game::finale_show(*g, board.find("char"), char_scale, std::nullopt);
    invoke("congrts_page", 3.0f);
}

void Inventory_Script::congrts_page() {
    if (Global* g = Global::of(*this)) game::finale_end_screen(*g);
}
