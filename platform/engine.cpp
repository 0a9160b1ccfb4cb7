// The engine: construction, the frame step, delayed calls and picking.
#include "platform/engine.h"

#include "platform/animator.h"
#include "platform/engine_impl.h"
#include "platform/picking.h"

namespace eng {

Engine::Engine(Backend& backend, EngineOptions options)
    : backend_(backend), random_(options.seed), impl_(std::make_unique<Impl>()) {
    testMode_ = options.testMode;
    texts_.prefer(std::move(options.languages));
    if (!options.language.empty()) texts_.ask(std::move(options.language));
    scene_ = std::make_unique<Scene>(*this);
    tweens_ = std::make_unique<Tweens>(random_);
    push_ = std::make_unique<PushService>(backend_, log_);
}

Engine::~Engine() {
    // Components go first, while everything they might reference still exists.
    scene_.reset();
}

void Engine::step(float dt) {
    time_ += dt;
    dt_ = dt;
    ++frame_;

    // 1. Input: latch what arrived since the last frame; web-request replies run here, then
    // the requests overdue by their time limit fail, then the captures of the last frame
    // are handed over.
    input_.beginFrame();
    backend_.pollCompletions();
    expireRequests();
    deliverCaptures();
    // 2. Pointer routing: press, drag, release, enter and exit over colliders.
    impl_->pointer.route(*this, scene_->activeObjects(), impl_->colliders);
    // 3. Creations and first updates due (onStart of the components enabled since the last run).
    scene_->runStarts();
    // 4. Every-frame steps.
    scene_->runUpdates();
    // 5. Delayed calls due.
    impl_->scheduler.runDue(time_, frame_);
    // 6. Tweens, then animation clips and particles.
    tweens_->update(dt);
    {
        const std::vector<ActiveObject>& moving = scene_->activeObjects(false);
        const ActiveParts& parts = scene_->activeParts();
        if (advanceAnimations(moving, parts.animated, dt)) scene_->touchTransforms();
        advanceParticles(moving, parts.particles, dt);
    }
    // 7. Trigger contacts, after the frame's movement.
    impl_->triggers.update(*scene_, scene_->activeObjects(), impl_->colliders);
    // 8. End-of-frame destruction.
    scene_->flushDestroyed();
    // 9. Render: a frame that draws the same as the one on screen is not drawn again,
    //    unless the backend lost its picture (a resized or uncovered window).
    //    Texts longer than their bound are cut first; then the list on screen is brought
    //    up to date in place, noting what changed.
    prepareTexts();
    const bool changed = buildDrawList(impl_->frame);
    if (impl_->framesPresented == 0 || changed || backend_.needsRedraw()) {
        backend_.present(impl_->frame, assets_);
        ++impl_->framesPresented;
    }
    runCaptures();

    scene_->releaseDestroyedComponents();
}

uint64_t Engine::framesPresented() const { return impl_->framesPresented; }

void Engine::schedule(Component& c, std::string_view op, float delay, float period) {
    const OpDesc* desc = c.type().op(op);
    if (!desc) {
        log_.write("invoke: " + c.type().name + " has no operation '" + std::string(op) + "' (" +
                   c.gameObject().path() + ")");
        return;
    }
    impl_->scheduler.add(c, *desc, time_ + std::max(0.0f, delay), period, frame_);
}

size_t Engine::pendingCalls() const { return impl_->scheduler.pending(); }

GameObject Engine::raycast(Vec2 world) const {
    // The scene's list, not a copy: a system that runs handlers has read it before.
    const std::vector<ActiveObject>& active = scene_->activeObjects();
    return pickTopmost(*scene_, active, scene_->activeParts().colliders, world);
}

Vec3 Engine::screenToWorld(Vec2 screen) const {
    const Rect view = camera_.viewRect();
    const Vec2 ref = camera_.referenceResolution;
    const Vec2 size = view.size();
    return {view.min.x + (ref.x > 0 ? screen.x / ref.x : 0) * size.x,
            view.min.y + (ref.y > 0 ? screen.y / ref.y : 0) * size.y, 0};
}

GameObject Engine::pointerTarget() const { return impl_->pointer.pressed(); }

uint64_t Engine::pressSerial() const { return impl_->pointer.pressSerial(); }

bool Engine::pressIsNewerThan(uint64_t noted) const {
    return input_.pointerWentDown() && impl_->pointer.pressSerial() > noted;
}

void Engine::playParticles(GameObject effect, Vec3 world) {
    ParticleSystem* ps = effect.particles();
    if (!ps) {
        log_.write("playParticles: " + (effect.valid() ? effect.path() : std::string("none")) +
                   " has no particle system");
        return;
    }
    spawnParticles(*ps, world.xy(), random_);
}

}  // namespace eng
