#include "services/NativePicker.h"

#include <ctime>

#include "platform/engine.h"

const eng::ComponentType& NativePicker::Type() {
    static const eng::ComponentType t = eng::describe<NativePicker>("NativePicker")
        .about("The date and time pickers: columns \"c0\" to \"c2\" with \"value\", \"up\" and \"down\", and \"done\".");
    return t;
}

const eng::ComponentType& NativePicker_Button::Type() {
    static const eng::ComponentType t = eng::describe<NativePicker_Button>("NativePicker_Button")
        .about("A button of a picker.")
        .field("column", &NativePicker_Button::column, "the column it steps (0 to 2); -1: done")
        .field("delta", &NativePicker_Button::delta, "the step, +1 or -1");
    return t;
}

int PickedTime::daysIn(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::string PickedTime::text() const {
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", month, day, year, h12, minute, second,
                  hour < 12 ? "AM" : "PM");
    return buf;
}

PickedTime PickedTime::now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void NativePicker::ShowDatePicker(PickedTime start, Handler onChange, Handler onClose) {
    open(Mode::Date, start, std::move(onChange), std::move(onClose));
}

void NativePicker::ShowTimePicker(PickedTime start, Handler onChange, Handler onClose) {
    open(Mode::Time, start, std::move(onChange), std::move(onClose));
}

void NativePicker::open(Mode mode, PickedTime start, Handler onChange, Handler onClose) {
    mode_ = mode;
    time_ = start;
    onChange_ = std::move(onChange);
    onClose_ = std::move(onClose);
    gameObject().find("c2").setActive(mode == Mode::Date);
    gameObject().setActive(true);
    draw();
    engine().log().write(mode == Mode::Date ? "date picker" : "time picker");
}

bool NativePicker::IsOpen() const { return gameObject().activeSelf(); }

void NativePicker::Step(int column, int delta) {
    if (!IsOpen()) return;
    if (column < 0) return Close();
    auto wrap = [](int v, int lo, int hi) { return v < lo ? hi : v > hi ? lo : v; };
    PickedTime& t = time_;
    if (mode_ == Mode::Date) {
        if (column == 0) t.month = wrap(t.month + delta, 1, 12);
        else if (column == 1) t.day = wrap(t.day + delta, 1, PickedTime::daysIn(t.year, t.month));
        else if (column == 2) t.year = std::max(1, t.year + delta);
        t.day = std::min(t.day, PickedTime::daysIn(t.year, t.month));
    } else {
        if (column == 0) t.hour = wrap(t.hour + delta, 0, 23);
        else if (column == 1) t.minute = wrap(t.minute + delta, 0, 59);
        else return;
    }
    draw();
    if (onChange_) onChange_(time_);
}

void NativePicker::Close() {
    if (!IsOpen()) return;
    gameObject().setActive(false);
    Handler done = onClose_;
    if (done) done(time_);
}

void NativePicker::draw() {
    auto set = [this](const std::string& path, const std::string& s) {
        engine().showPlainText(gameObject().find(path), s);
    };
    char two[8];
    auto pad = [&two](int v) {
        std::snprintf(two, sizeof two, "%02d", v);
        return std::string(two);
    };
    set("title", time_.text());
    if (mode_ == Mode::Date) {
        set("c0/value", pad(time_.month));
        set("c1/value", pad(time_.day));
        set("c2/value", std::to_string(time_.year));
    } else {
        set("c0/value", pad(time_.hour));
        set("c1/value", pad(time_.minute));
    }
}

void NativePicker_Button::onPointerUp(const eng::PointerEvent& e) {
    if (!pressed_) return;
    pressed_ = false;
    if (!gameObject().colliderBounds().contains(e.world.xy())) return;
    for (eng::GameObject p = gameObject().parent(); p; p = p.parent())
        if (auto* picker = p.get<NativePicker>()) {
            picker->Step(column, delta);
            return;
        }
}
