#include "services/services_area.h"

#include "services/Banner_Script.h"
#include "services/ButtonExtension.h"
#include "services/EMP_Script.h"
#include "services/GameAds.h"
#include "services/GuiSlider.h"
#include "services/MyScreenShot.h"
#include "services/NativeDialog.h"
#include "services/NativePicker.h"
#include "services/PopupView.h"
#include "services/Push_Script.h"
#include "services/ScreenshotManager.h"
#include "services/ServiceSettings.h"
#include "services/SimpleRectangle.h"
#include "services/particle_size_change.h"
#include "services/small_components.h"
#include "state/Global.h"

void register_services(eng::ComponentRegistry& registry) {
    for (const eng::ComponentType* t :
         {&EMP_Script::Type(), &NativeDialog::Type(), &NativeDialog_Button::Type(), &NativePicker::Type(),
          &NativePicker_Button::Type(), &GameAds::Type(), &ServiceSettings::Type(), &ButtonListeners::Type(),
          &MyScreenShot::Type(), &ScreenshotManager::Type(), &Push_Script::Type(), &Banner_Script::Type(),
          &particle_size_change::Type(), &GuiSlider::Type(), &SimpleRectangle::Type(), &PopupView::Type(),
          &try_script::Type()})
        registry.add(*t);
    // Global's operations of the web portal ads, which the game schedules by name.
    GlobalPart part{.area = "services",
                    .ops = {{"play_web_ad", &Global::play_web_ad, "the portal ad of the hosting page's network (web build; title, walkthrough, end screen)"},
                            {"gd_ads_calling", &Global::gd_ads_calling, "the \"gd\" network's ad (a skip's ad on the web build)"},
                            {"skip_adfun", &Global::skip_adfun, "a skip's portal ad: gd_ads_calling on the web build"},
                            {"gd_ad_fun", &Global::gd_ad_fun, "calls the page's gd_ad_fun (web build)"},
                            {"a4g_ad_fun", &Global::a4g_ad_fun, "calls the page's a4g_ad_fun (web build)"},
                            {"adinplay_ad_fun", &Global::adinplay_ad_fun, "calls the page's adinplay_ad_fun (web build)"},
                            {"cpm_ad_fun", &Global::cpm_ad_fun, "calls the page's cpm_ad_fun (web build)"}}};
    part.onCreate = &Global::expose_to_page;
    Global::addPart(std::move(part));
}
