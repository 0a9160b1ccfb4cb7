// The engine's side of drawing a frame: texts held to their bound, the transition in
// progress, and the draw list built from the scene (draw_list_builder.h).
#include <algorithm>

#include "platform/engine.h"
#include "platform/engine_impl.h"
#include "platform/limits.h"
#include "platform/phone_screen.h"

namespace eng {

namespace {

float outQuad(float t) { return 1 - (1 - t) * (1 - t); }

// The zoom of a transition at progress `e` (0..1, eased): maps the view onto a box of the
// view's aspect centred on `from` and just covering it at 0, onto itself at 1.
Affine2 zoomAt(const Rect& view, const Rect& from, float e) {
    const Vec2 size = view.size();
    if (size.x <= 0 || size.y <= 0) return {};
    const float s0 = std::clamp(std::max(from.size().x / size.x, from.size().y / size.y), 0.02f, 1.0f);
    const float s = s0 + (1 - s0) * e;
    const Vec2 c = view.center(), f = from.center();
    const Vec2 at{f.x + (c.x - f.x) * e, f.y + (c.y - f.y) * e};
    // p -> at + (p - c) * s
    return {s, 0, 0, s, at.x - c.x * s, at.y - c.y * s};
}

}  // namespace

void Engine::startTransition(const Transition& t) {
    if (t.seconds <= 0) {
        impl_->transition.reset();
        return;
    }
    auto previous = std::make_shared<DrawList>(impl_->frame);  // the frame on screen now
    previous->previous.reset();
    previous->previousAlpha = 0;
    impl_->transition = Impl::RunningTransition{t, time_, std::move(previous)};
}

bool Engine::transitionRunning() const { return impl_->transition.has_value(); }

void Engine::prepareTexts() {
    // Text set at run time is held to the bound the loader applies to scene data, before
    // it is drawn (enabled texts of active objects); the cut is stored, so it is logged once.
    const std::vector<ActiveObject>& active = scene_->activeObjects(false);
    for (const ActiveDrawable& dr : scene_->activeParts().drawables) {
        if (!dr.text || !dr.text->enabled) continue;
        std::string& t = dr.text->text;
        if (t.size() <= kMaxTextBytes) continue;
        const size_t had = t.size();
        t.resize(utf8Prefix(t, kMaxTextBytes).size());
        log_.write("text of " + GameObject(scene_.get(), active[dr.index].id).path() + " cut to " +
                   std::to_string(t.size()) + " bytes: it had " + std::to_string(had) + ", more than the limit of " +
                   std::to_string(kMaxTextBytes));
    }
}

DrawList Engine::buildDrawList() {
    prepareTexts();
    DrawList list;
    buildDrawList(list);
    return list;
}

bool Engine::phoneScreen() const {
    if (!impl_->phoneScreen) impl_->phoneScreen = platform() == PlatformKind::Android || touchScreen();
    return *impl_->phoneScreen;
}

bool Engine::buildDrawList(DrawList& list) {
    Impl& im = *impl_;
    const std::vector<ActiveObject>& active = scene_->activeObjects();
    // The transition in progress: the kept frame laid over this one, and its zoom; a
    // finished one ends here.
    DrawOverlay overlay;
    if (phoneScreen()) overlay.minimumFontSize = phoneSmallestFontPixels(camera_) * camera_.height / camera_.referenceResolution.y;
    if (auto& t = im.transition) {
        const float progress = static_cast<float>((time_ - t->start) / t->settings.seconds);
        if (progress >= 1) {
            t.reset();
        } else {
            const float p = std::max(progress, 0.0f);
            overlay.previous = t->previous;
            overlay.previousAlpha = 1 - p;
            if (t->settings.zoomFrom) {
                overlay.zoom = zoomAt(camera_.viewRect(), *t->settings.zoomFrom, outQuad(p));
                overlay.zoomBack = t->settings.zoomBack;
                overlay.zoomFront = t->settings.zoomFront;
            }
        }
    }
    return im.drawing.build(list, &list == &im.frame, camera_, active, scene_->activeParts().drawables, assets_,
                            std::move(overlay));
}

}  // namespace eng
