#include "services/GuiSlider.h"

#include <algorithm>

#include "platform/engine.h"

const eng::ComponentType& GuiSlider::Type() {
    static const eng::ComponentType t = eng::describe<GuiSlider>("GuiSlider")
        .about("A horizontal slider drawn by the game's own UI (a track and a thumb that follows drags).")
        .field("minValue", &GuiSlider::minValue, "the value at the left end")
        .field("maxValue", &GuiSlider::maxValue, "the value at the right end")
        .field("value", &GuiSlider::value, "the value shown");
    return t;
}

GuiSlider* GuiSlider::Make(eng::GameObject near, float x, float y, float width, float height, float minValue,
                           float maxValue, float value) {
    eng::Engine* e = near.engine();
    if (!e) return nullptr;
    const eng::GameObject root = near.root();
    // GUI pixels (from the top-left) to world units, then into the root's own units.
    const eng::Rect view = e->camera().viewRect();
    const eng::Vec2 ref = e->camera().referenceResolution;
    const float unitsPerPixel = view.size().y / ref.y;
    const eng::Vec2 centre{view.min.x + (x + width / 2) * unitsPerPixel, view.max.y - (y + height / 2) * unitsPerPixel};
    const eng::Affine2 toRoot = root.worldMatrix().inverse();
    const float rootScale = root.localScale().x != 0 ? root.localScale().x : 1;

    eng::GameObject slider = e->scene().create("gui_slider", root);
    slider.setLocalPosition({toRoot.apply(centre).x, toRoot.apply(centre).y, 0});
    eng::Image* track = slider.addImage();
    track->size = {width * unitsPerPixel / rootScale, height * 0.3f * unitsPerPixel / rootScale};
    track->color = {0.16f, 0.10f, 0.14f, 0.85f};
    track->sortingOrder = 96;
    eng::BoxCollider2D* area = slider.addCollider();
    area->size = {width * unitsPerPixel / rootScale, height * unitsPerPixel / rootScale};
    eng::GameObject thumb = e->scene().create("thumb", slider);
    eng::Image* knob = thumb.addImage();
    knob->size = {height * 0.5f * unitsPerPixel / rootScale, height * unitsPerPixel / rootScale};
    knob->color = {0.85f, 0.66f, 0.30f, 1};
    knob->sortingOrder = 97;
    auto* s = slider.add<GuiSlider>();
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->value = value;
    s->onUpdate();
    return s;
}

void GuiSlider::follow(const eng::PointerEvent& e) {
    const eng::Rect r = gameObject().colliderBounds();
    if (r.size().x <= 0) return;
    const float t = std::clamp((e.world.x - r.min.x) / r.size().x, 0.0f, 1.0f);
    value = minValue + t * (maxValue - minValue);
}

void GuiSlider::onUpdate() {
    const eng::Image* track = gameObject().image();
    if (!track || maxValue <= minValue) return;
    const float t = std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
    gameObject().find("thumb").setLocalPosition({(t - 0.5f) * track->size.x, 0, 0});
}
