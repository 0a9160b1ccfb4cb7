#include "services/particle_size_change.h"

#include "platform/engine.h"
#include "services/GuiSlider.h"

const eng::ComponentType& particle_size_change::Type() {
    static const eng::ComponentType t =
        eng::describe<particle_size_change>("particle_size_change")
        .about("A slider that sets the start size of new particles of its object's particle system.").field("hSliderValue", &particle_size_change::hSliderValue, "the start size of new particles");
    return t;
}

void particle_size_change::onStart() {
    hasParticles_ = gameObject().particles() != nullptr;
    if (!hasParticles_) engine().log().write("particle_size_change: " + gameObject().path() + " has no particle system");
    if (GuiSlider* s = GuiSlider::Make(gameObject(), 25, 45, 100, 30, 0, 10, hSliderValue))
        slider_ = eng::ComponentRef<GuiSlider>(s->gameObject()), shown_ = hSliderValue;
}

void particle_size_change::onUpdate() {
    // The slider shows the value and a drag changes it, as a GUI slider does every pass.
    if (GuiSlider* s = slider_.get()) {
        if (s->value != shown_) hSliderValue = s->value;  // dragged
        s->value = shown_ = hSliderValue;
    }
    if (eng::ParticleSystem* ps = gameObject().particles()) ps->size = hSliderValue;
}

void particle_size_change::onDestroy() {
    if (GuiSlider* s = slider_.get()) engine().scene().destroy(s->gameObject());
}
