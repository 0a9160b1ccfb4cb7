// The start of push notifications, at the first update: the service is initialised with
// the application id (ServiceSettings.push_app_id) and no sender id, a handler for opened
// notifications that does nothing, the automatic permission prompt off and addresses of
// notifications not opened inside the game; notifications that arrive while the game runs
// are shown as system notifications; then the player is asked for permission, with a
// handler that does nothing with the answer. The welcome notification (a title and a
// message of the scene data, none when the title is empty) is shown once per install when
// notifications are first allowed.
#pragma once

#include <string>

#include "platform/field_table.h"

class Push_Script : public eng::Component {
    ENG_COMPONENT(Push_Script)
public:
    eng::TextKey welcome_title;
    eng::TextKey welcome_message;

    void onStart() override;
};
