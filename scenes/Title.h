// The title page: Play, Resume, the instructions with their alert page.
#pragma once

#include "platform/field_table.h"

class Global;

class Title : public eng::Component {
    ENG_COMPONENT(Title)
public:
    static eng::ComponentRef<::Global> Global;
    static bool alert_display;  // the next press of the instructions button goes straight to them

    void onStart() override;
    void play_fun();
    void resume_fun();
    void inst_fun();
    void alert_cancel_fun();

    static void reset_statics();

private:
    void start_game();
};
