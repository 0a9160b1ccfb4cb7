#include "services/Push_Script.h"

#include "platform/engine.h"
#include "services/ServiceSettings.h"

const eng::ComponentType& Push_Script::Type() {
    static const eng::ComponentType t = eng::describe<Push_Script>("Push_Script")
        .about("Starts push notifications (ServiceSettings.push_app_id) and asks the player for permission.")
        .field("welcome_title", &Push_Script::welcome_title, "the welcome notification's title, shown once per install; \"\": none")
        .field("welcome_message", &Push_Script::welcome_message, "the welcome notification's text");
    return t;
}

void Push_Script::onStart() {
    eng::PushService& push = engine().push();
    if (!push.startInit(ServiceSettings::of(*this).push_app_id.value)) return;
    push.setOpenedHandler([](const eng::PushNotification&) {});
    eng::PushSettings settings;
    settings.autoPrompt = false;
    settings.inAppLaunchUrl = false;
    // In the language of the start: the notification is shown once, by the system.
    const eng::Texts& texts = engine().texts();
    settings.welcome = {texts.resolve(welcome_title.key), texts.resolve(welcome_message.key), {}};
    push.setSettings(settings);
    push.endInit();
    push.setForegroundDisplay(eng::PushDisplay::Notification);
    push.promptForPermission([](bool) {});
}
