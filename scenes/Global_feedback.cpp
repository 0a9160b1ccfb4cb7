// Global's answers to the player that only draw and sound: the caption and a success's
// moment inside its close-up.
#include "platform/engine.h"
#include "state/Global.h"
#include "state/scene_util.h"

void Global::show_caption(const eng::TextKey& text) {
    eng::GameObject caption = canvas("inventory/caption");
    if (text.empty() || !caption) return;
    engine().showText(caption.find("label"), text.key);
    game::show(caption);
    caption_until_ = engine().time() + kCaptionTime;
    invoke("caption_hide", kCaptionTime);
}

void Global::caption_hide() {
    if (engine().time() + 1e-6 < caption_until_) return;  // a newer caption is still due
    game::hide(canvas("inventory/caption"));
}

void Global::solved_moment() {
    Play_Sound("Solved_snd");
    eng::GameObject glow = zoom_container.find("solved_glow");
    eng::SpriteRenderer* sprite = glow.sprite();
    if (!sprite) return;
    glow_.kill(true);
    sprite->color.a = 0;
    game::show(glow);
    eng::Tweens& tw = engine().tweens();
    glow_ = tw.sequence()
                .append(tw.fadeSprite(glow, 1, kGlowIn))
                .append(tw.fadeSprite(glow, 0, kGlowOut))
                .onComplete([glow]() mutable { game::hide(glow); });
}
