// The screen capture behind the zoom view's background: when a view opens over the room,
// the room view asks for a capture of the frame on screen (CaptureShown), so the capture
// shows the room as it was when the view opened and nothing is captured while nobody
// looks. When a capture ends it is shown in `m_Texture`, scaled so that its height fits
// `m_ImageContainer`'s rectangle, and that scale becomes Global.ss_scale. The screenshot
// service's manager is found in the scene at start.
//
// Capture asks for the frame drawn at the end of this step instead (it ends in the next
// one). At most one such capture of this component is pending: while one is on its way,
// Capture adds no further handler entry and asks for nothing.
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
    void CaptureShown();  // ends before it returns
    void OnCaptureEndDelegate();
    void OnSaveCallback();
    void OnDiscardCallback() {}

private:
    void find_manager();
    eng::ComponentRef<ScreenshotManager> manager_;
};
