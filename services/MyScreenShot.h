// The screen capture behind the zoom view's background: the room view asks for a capture
// every frame (Capture); when one ends the capture is shown in `m_Texture`, scaled so that
// its height fits `m_ImageContainer`'s rectangle, and that scale becomes Global.ss_scale.
// The screenshot service's manager is found in the scene at start.
//
// At most one capture of this component is pending: while one is on its way, Capture adds
// no further handler entry and asks for nothing.
#pragma once

#include "platform/field_table.h"

class ScreenshotManager;

class MyScreenShot : public eng::Component {
    ENG_COMPONENT(MyScreenShot)
public:
    eng::GameObject m_Texture;         // a raw image: shows the last capture
    eng::GameObject m_ImageContainer;  // the area the capture must fit, by the height of its image

    void onStart() override;
    void onDestroy() override;

    void Capture();
    void OnCaptureEndDelegate();
    void OnSaveCallback();
    void OnDiscardCallback() {}

private:
    void find_manager();
    eng::ComponentRef<ScreenshotManager> manager_;
};
