#include "services/PopupView.h"

#include "platform/engine.h"

const eng::ComponentType& PopupView::Type() {
    static const eng::ComponentType t = eng::describe<PopupView>("PopupView")
        .about("A demonstration panel of the dialog layer: each button opens one dialog, whose answer is written into txtLog.")
        .field("txtLog", &PopupView::txtLog, "a text object: the last answer")
        .field("dialog", &PopupView::dialog, "the dialog service (NativeDialog)")
        .field("picker", &PopupView::picker, "the date and time pickers (NativePicker)")
        .op("OnDialogInfo", &PopupView::OnDialogInfo, "a one-button dialog")
        .op("OnDialogConfirm", &PopupView::OnDialogConfirm, "a two-button dialog")
        .op("OnDialogConfirm1", &PopupView::OnDialogConfirm1, "another two-button dialog")
        .op("OnDialogNeutral", &PopupView::OnDialogNeutral, "a three-button dialog")
        .op("OnDialogNeutral1", &PopupView::OnDialogNeutral1, "another three-button dialog")
        .op("OnDatePicker", &PopupView::OnDatePicker, "the date picker")
        .op("OnTimePicker", &PopupView::OnTimePicker, "the time picker");
    return t;
}

void PopupView::DebugLog(const std::string& log) {
    engine().showPlainText(txtLog, log);
    engine().log().write(log);
}

DialogButton PopupView::logging(std::string label, std::string text) {
    eng::ComponentRef<PopupView> self(gameObject());
    return {std::move(label), [self, text = std::move(text)] {
                if (PopupView* v = self.get()) v->DebugLog(text);
            }};
}

void PopupView::OnDialogInfo() {
    if (NativeDialog* d = dialog.get())
        d->ShowInfo("Info popup", "Welcome To Native Popup", logging("Ok", "OK Button pressed"));
}

void PopupView::OnDialogConfirm() {
    if (NativeDialog* d = dialog.get())
        d->ShowConfirm("Confirm popup", "Do you wants about app?", logging("Yes", "Yes Button pressed"),
                       logging("No", "No Button pressed"));
}

void PopupView::OnDialogConfirm1() {
    if (NativeDialog* d = dialog.get())
        d->ShowConfirm("Confirm popup", "Do you wants about app?", logging("Yes", "Yes Button pressed"),
                       logging("No1", "No Button pressed"));
}

void PopupView::OnDialogNeutral() {
    if (NativeDialog* d = dialog.get())
        d->ShowChoice("Like this game?", "Please rate to support future updates!", logging("Rate app", "Rate Button pressed"),
                      logging("later", "Later Button pressed"), logging("No, thanks", "No Button pressed"));
}

void PopupView::OnDialogNeutral1() {
    if (NativeDialog* d = dialog.get())
        d->ShowChoice("Like this game?", "Please rate to support future updates!", logging("Rate app", "Rate Button pressed"),
                      logging("", "Later Button pressed"), logging("No, thanks", "No Button pressed"));
}

void PopupView::pick(bool date, PickedTime start) {
    NativePicker* p = picker.get();
    if (!p) return;
    eng::ComponentRef<PopupView> self(gameObject());
    auto report = [self](const PickedTime& t) {
        if (PopupView* v = self.get()) v->DebugLog(t.text());
    };
    if (date) p->ShowDatePicker(start, report, report);
    else p->ShowTimePicker(start, report, report);
}

void PopupView::OnDatePicker() { pick(true, {1992, 5, 10, 0, 0, 0}); }

void PopupView::OnTimePicker() { pick(false, PickedTime::now()); }
