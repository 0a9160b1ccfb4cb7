// The functions of platform/web/lib/*.js (the page side of the web backend), as C sees them.
// Strings are UTF-8 and only borrowed for the call.
#pragma once

#include <cstdint>

extern "C" {
// Canvas, input listeners and page-facing methods of the module.
void escape_js_init();
// Mounts the data folder on IndexedDB and loads it; calls escape_web_boot when done.
void escape_js_mount(const char* dir);
void escape_js_started(int persistent);
void escape_js_failed(const char* why);

// Measures the canvas (and resizes its backing store to the element): cssW cssH canvasW canvasH.
void escape_js_canvas_size(float* out4);
void escape_js_paint(const float* words, int count, const char* text, int textBytes);
// 1 when the canvas shown is out of date although the frame is the same: the canvas would
// change its size, or a picture that the last paint lacked has loaded since.
int escape_js_needs_redraw();

// Picture sources by sprite id: a URL under the served folder, pixels, or a downloaded blob.
void escape_js_picture_url(int id, const char* url);
void escape_js_picture_rgba(int id, int width, int height, const uint8_t* rgba);
void escape_js_picture_blob(int id, int token);
int escape_js_blob(const char* bytes, int length, const char* mimeType);
void escape_js_set_cursor(int id, float hotX, float hotY);
void escape_js_set_title(const char* title);
// The language the game's texts are shown in, for the page's own lines ("escape-language").
void escape_js_language_shown(const char* tag);
int escape_js_touch_screen();  // 1 when the page's primary pointer is a finger

// Sounds by id; channels by key.
void escape_js_sound_url(int id, const char* url);
void escape_js_play(const char* key, int id, float volume, int loop);
void escape_js_stop(const char* key);
int escape_js_is_playing(const char* key);
void escape_js_audio_paused(int paused);

// Answers through escape_web_http_done; an answer longer than maxBytes is a network error.
void escape_js_fetch(int id, const char* url, double maxBytes);
int escape_js_call_page(const char* name, const char* const* args, int count);
void escape_js_open_url(const char* url);
void escape_js_log(const char* line);

// Frame captures: the canvas rectangle (sx, sy, sw, sh) scaled into width x height RGBA.
int escape_js_capture(float sx, float sy, float sw, float sh, int width, int height, uint8_t* rgba);
// Notifications: the permission is asked at the player's next gesture (or answered at once
// when already decided); the answer comes through escape_web_permission.
void escape_js_notification_permission();
int escape_js_notify(const char* title, const char* message);
// Whether the host stepped the game in this animation frame (not while an ad shows).
void escape_js_stepped(int frameCount, int paused);
}
