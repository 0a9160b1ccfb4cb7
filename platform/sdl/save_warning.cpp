#include "platform/sdl/save_warning.h"

#include <SDL.h>

#include "platform/field_table.h"
#include "platform/sdl/desktop_backend.h"

namespace eng::desktop {

namespace {

// A dialog button: a click (press and release over it) gives its answer.
class AnswerButton : public Component {
    ENG_COMPONENT(AnswerButton)
public:
    int* answer = nullptr;
    int value = 0;
    void onPointerDown(const PointerEvent&) override { pressed_ = true; }
    void onPointerUp(const PointerEvent& e) override {
        if (pressed_ && answer && gameObject().colliderBounds().contains(e.world.xy())) *answer = value;
        pressed_ = false;
    }

private:
    bool pressed_ = false;
};

const ComponentType& AnswerButton::Type() {
    static const ComponentType t = describe<AnswerButton>("AnswerButton");
    return t;
}

constexpr Color kInk{0.16f, 0.12f, 0.14f, 1}, kPaper{0.97f, 0.93f, 0.85f, 1};

// A plain panel of `size` (world units are reference pixels here) at `at`.
GameObject panel(Scene& scene, const std::string& name, Vec2 at, Vec2 size, Color color, int order,
                 GameObject parent = {}) {
    GameObject o = scene.create(name, parent);
    o.setLocalPosition({at.x, at.y, 0});
    Image* im = o.addImage();
    im->size = size;
    im->color = color;
    im->sortingOrder = order;
    return o;
}

void text(Scene& scene, const std::string& name, GameObject parent, Vec2 at, const std::string& s, float size,
          Vec2 box, Color color, int order) {
    GameObject o = scene.create(name, parent);
    o.setLocalPosition({at.x, at.y, 0});
    Text* t = o.addText();
    t->text = s;
    t->fontSize = size;
    t->size = box;
    t->color = color;
    t->sortingOrder = order;
}

void button(Scene& scene, const std::string& name, float x, const WarningText& label, const Texts& texts,
            Color color, int value, int* answer) {
    GameObject b = panel(scene, name, {x, -115}, {360, 72}, color, 3);
    b.addCollider()->size = {360, 72};
    auto* a = b.add<AnswerButton>();
    a->answer = answer;
    a->value = value;
    text(scene, "label", b, {0, 0}, texts.resolve(label.key), label.fontSize, {label.width, label.height}, kPaper, 4);
}

// Gives the backend back to the game's engine however the dialog ends.
struct Reattach {
    DesktopBackend& backend;
    Engine& game;
    ~Reattach() { backend.attach(game); }
};

}  // namespace

std::string noSaveMessage(const std::string& reason, const Texts* texts) {
    return (texts ? *texts : Texts()).resolve(kWarningMessage.key, {{"reason", reason}});
}

bool askToPlayWithoutSaving(DesktopBackend& backend, Engine& game, const std::string& message) {
    Engine dialog(backend);
    Reattach reattach{backend, game};
    backend.attach(dialog);
    dialog.camera().height = 720;  // one world unit is one reference pixel
    Scene& scene = dialog.scene();
    panel(scene, "backdrop", {0, 0}, {1280, 720}, {0.07f, 0.06f, 0.09f, 1}, 0);
    GameObject box = panel(scene, "box", {0, 0}, {800, 380}, kPaper, 1);
    const Texts& texts = game.texts();
    text(scene, "title", box, {0, 130}, texts.resolve(kWarningTitle.key), kWarningTitle.fontSize,
         {kWarningTitle.width, kWarningTitle.height}, kInk, 2);
    text(scene, "message", box, {0, 25}, message, kWarningMessage.fontSize,
         {kWarningMessage.width, kWarningMessage.height}, kInk, 2);
    int answer = -1;  // 1 play on, 0 quit
    button(scene, "play", kPlayButtonX - 640, kWarningPlay, texts, {0.16f, 0.45f, 0.42f, 1}, 1, &answer);
    button(scene, "quit", kQuitButtonX - 640, kWarningQuit, texts, {0.66f, 0.22f, 0.2f, 1}, 0, &answer);
    scene.start();

    Uint64 last = SDL_GetTicks64();
    while (answer < 0) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER) answer = 1;
                else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) answer = 0;
                continue;
            }
            backend.handleEvent(e);  // pointer, window size, closing
        }
        if (backend.closeRequested()) answer = 0;
        const Uint64 now = SDL_GetTicks64();
        dialog.step(float(now - last) / 1000.0f);
        last = now;
        if (answer < 0) SDL_Delay(16);
    }
    return answer == 1;
}

}  // namespace eng::desktop
