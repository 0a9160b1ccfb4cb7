// A backend that shows, plays and fetches nothing: for running the engine where nothing
// is to be seen (benchmarks, tools, tests of the engine's own logic).
#pragma once

#include <string>
#include <utility>

#include "platform/backend.h"

namespace eng {

class NullBackend : public Backend {
public:
    explicit NullBackend(std::string dataPath = ".") : dataPath_(std::move(dataPath)) {}
    PlatformKind platform() const override { return PlatformKind::Desktop; }
    std::string persistentDataPath() override { return dataPath_; }
    void present(const DrawList&, const Assets&) override {}
    void setCursor(Sprite, Vec2, const Assets&) override {}
    void playSound(const std::string&, Sound, float, bool, const Assets&) override {}
    void stopSound(const std::string&) override {}
    bool isSoundPlaying(const std::string&) const override { return false; }
    void setAudioPaused(bool) override {}
    void openUrl(const std::string&) override {}
    void httpGet(const std::string&, size_t, std::function<void(HttpResponse)>) override {}
    void pollCompletions() override {}
    bool decodeImage(const std::string&, SpriteInfo&) override { return false; }
    void callPage(const std::string&, const std::vector<std::string>&) override {}
    void quit() override {}

private:
    std::string dataPath_;
};

}  // namespace eng
