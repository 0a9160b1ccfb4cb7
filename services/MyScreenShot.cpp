#include "services/MyScreenShot.h"

#include "platform/engine.h"
#include "services/ScreenshotManager.h"
#include "state/Global.h"

const eng::ComponentType& MyScreenShot::Type() {
    static const eng::ComponentType t = eng::describe<MyScreenShot>("MyScreenShot")
        .about("The capture of the room behind the zoom view's background, shown in m_Texture scaled to fit m_ImageContainer.")
        .field("m_Texture", &MyScreenShot::m_Texture, "a raw image that shows the last capture")
        .field("m_ImageContainer", &MyScreenShot::m_ImageContainer, "the area the capture fits, by the height of its image")
        .op("Capture", &MyScreenShot::Capture, "asks for a capture at the end of the frame (the scene's buttons); one at a time")
        .op("CaptureShown", &MyScreenShot::CaptureShown, "captures the frame now on screen at once (the room, when a view opens over it)")
        .op("OnCaptureEndDelegate", &MyScreenShot::OnCaptureEndDelegate, "a capture ended: shows it")
        .op("OnSaveCallback", &MyScreenShot::OnSaveCallback, "exports the captures to files")
        .op("OnDiscardCallback", &MyScreenShot::OnDiscardCallback, "does nothing (a binding the scene may have)");
    return t;
}

void MyScreenShot::find_manager() {
    engine().scene().forEach([this](eng::GameObject o) {
        if (!manager_ && o.get<ScreenshotManager>()) manager_ = eng::ComponentRef<ScreenshotManager>(o);
    });
    if (!manager_) engine().log().write("MyScreenShot: no screenshot manager in the scene");
}

void MyScreenShot::onStart() { find_manager(); }

void MyScreenShot::onDestroy() {
    while (ScreenshotManager::HandlerCount(this) > 0) ScreenshotManager::RemoveHandler(this);
}

void MyScreenShot::Capture() {
    ScreenshotManager* m = manager_.get();
    if (!m) return;
    if (ScreenshotManager::HandlerCount(this) > 0) return;  // one capture pending at a time
    eng::ComponentRef<MyScreenShot> self(gameObject());
    ScreenshotManager::onCaptureEnd.get().push_back({this, [self] {
                                                          if (MyScreenShot* s = self.get()) s->OnCaptureEndDelegate();
                                                      }});
    m->CaptureAll();
}

void MyScreenShot::CaptureShown() {
    ScreenshotManager* m = manager_.get();
    if (!m) return;
    eng::ComponentRef<MyScreenShot> self(gameObject());
    ScreenshotManager::onCaptureEnd.get().push_back({this, [self] {
                                                          if (MyScreenShot* s = self.get()) s->OnCaptureEndDelegate();
                                                      }});
    // Nothing asked for: no handler ran, so the entry would wait for another capture.
    if (!m->CaptureShown()) ScreenshotManager::RemoveHandler(this);
}

void MyScreenShot::OnCaptureEndDelegate() {
    ScreenshotManager::RemoveHandler(this);
    ScreenshotManager* m = manager_.get();
    if (!m) return;
    const eng::Sprite tex = m->FirstActiveTexture();
    const eng::SpriteInfo* info = engine().assets().sprite(tex);
    if (!info || info->pixelHeight <= 0) return;
    if (eng::Image* image = m_Texture.image()) image->sprite = tex;
    const eng::Image* container = m_ImageContainer.image();
    if (!container) {
        engine().log().write("MyScreenShot: the image container has no rectangle");
        return;
    }
    const float s = container->size.y / float(info->pixelHeight);
    m_Texture.setLocalScale({s, s, s});
    Global::ss_scale = s;
}

void MyScreenShot::OnSaveCallback() {
    if (ScreenshotManager* m = manager_.get()) m->ExportAll();
}
