#include "services/SimpleRectangle.h"

#include "platform/engine.h"

const eng::ComponentType& SimpleRectangle::Type() {
    static const eng::ComponentType t =
        eng::describe<SimpleRectangle>("SimpleRectangle")
        .about("Puts a raw image's texture on its object's sprite (centre pivot, 100 pixels per unit) each time it is enabled.").field("m_Texture", &SimpleRectangle::m_Texture, "the raw image whose texture becomes the sprite");
    return t;
}

void SimpleRectangle::onEnable() {
    eng::SpriteRenderer* renderer = gameObject().sprite();
    const eng::Image* raw = m_Texture.image();
    if (!renderer || !raw) {
        engine().log().write("SimpleRectangle: " + gameObject().path() + " needs a sprite renderer and a raw image");
        return;
    }
    const eng::SpriteInfo* texture = engine().assets().sprite(raw->sprite);
    if (!texture) return;
    // A sprite of the whole texture; made once per texture, since enabling again would
    // only make the same one.
    if (!(made_.valid() && madeFrom_ == raw->sprite)) {
        eng::SpriteInfo info = *texture;
        info.name = texture->name + " (rectangle)";
        info.pivot = {0.5f, 0.5f};
        info.pixelsPerUnit = 100;
        made_ = engine().assets().addSprite(std::move(info));
        madeFrom_ = raw->sprite;
    }
    renderer->sprite = made_;
}
