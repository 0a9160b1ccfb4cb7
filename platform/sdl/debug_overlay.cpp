/*
 * Draws a debugging layer over the game and lets the pointer edit what it shows: colliders can be
 * moved or resized, and flags flipped. A press picks a flag cell or a collider, move changes the
 * live object, and release writes the new numbers into the object's source file. Each successful
 * write is kept on a stack from which undo restores the file. The flag rows fetched while drawing
 * are also those that presses are tested against, so a flag can be hit only after it has been
 * drawn. Flags, source places and collider kinds come through hooks, which may be unset.
 */
#include "platform/sdl/debug_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/loader/file_bytes.h"
#include "platform/loader/json_number_edit.h"
#include "platform/picking.h"

namespace eng::desktop {

namespace {

// Other leaves the switch for the grey at the end, as would a value without a case.
Color kindColor(ColliderKind k) {
    switch (k) {
        case ColliderKind::Link: return {0.25f, 0.6f, 1, 1};
        case ColliderKind::HotSpot: return {1, 0.85f, 0.1f, 1};
        case ColliderKind::Collectable: return {0.2f, 0.9f, 0.3f, 1};
        case ColliderKind::Door: return {1, 0.5f, 0.1f, 1};
        case ColliderKind::Target: return {0.95f, 0.3f, 0.9f, 1};
        case ColliderKind::PuzzlePiece: return {0.2f, 0.95f, 0.95f, 1};
        case ColliderKind::Button: return {1, 1, 1, 1};
        case ColliderKind::Other: break;
    }
    return {0.6f, 0.6f, 0.6f, 1};
}

// The legend is drawn from this list in this order, so a kind missing here would have a colour but
// no legend entry.
constexpr ColliderKind kKinds[] = {ColliderKind::Link,   ColliderKind::HotSpot,     ColliderKind::Collectable,
                                   ColliderKind::Door,   ColliderKind::Target,      ColliderKind::PuzzlePiece,
                                   ColliderKind::Button, ColliderKind::Other};

// The flag panel's geometry, in world units, at the bottom left of the view.
struct PanelLayout {
    static constexpr size_t kPerLine = 35;
    float cell = 0, line = 0, label = 0, margin = 0;
    Rect view, panel;
    std::vector<float> rowTop;  // each row's top edge

    PanelLayout(const Camera& camera, const std::vector<FlagRow>& rows) {
        view = camera.viewRect();
        const float h = view.size().y;
        cell = h / 64;
        line = cell * 1.25f;
        label = cell * 8.5f;
        margin = cell / 2;
        size_t lines = 0;
        // Rounds up to whole lines: 35 flags take one, 36 take two. A row without flags still
        // takes one line for its text. The loop that fills rowTop must count the same way, or the
        // rows would not fit the panel.
        for (const FlagRow& r : rows) lines += r.flags.empty() ? 1 : (r.flags.size() + kPerLine - 1) / kPerLine;
        const float height = line * static_cast<float>(lines) + 2 * margin;
        const float width = label + cell * kPerLine + 2 * margin;
        panel = {{view.min.x, view.min.y}, {view.min.x + width, view.min.y + height}};
        float top = panel.max.y - margin;
        for (const FlagRow& r : rows) {
            rowTop.push_back(top);
            top -= line * static_cast<float>(r.flags.empty() ? 1 : (r.flags.size() + kPerLine - 1) / kPerLine);
        }
    }
    // Used for both drawing and hit testing, so the two agree. Index 36 falls in column 1 of the
    // row's second line. The box fills the middle 0.8 of a cell, leaving gaps in which a press
    // hits no flag.
    Rect cellRect(size_t row, size_t index) const {
        const float x = panel.min.x + margin + label + cell * static_cast<float>(index % kPerLine);
        const float top = rowTop[row] - line * static_cast<float>(index / kPerLine);
        return {{x + cell * 0.1f, top - cell * 0.9f}, {x + cell * 0.9f, top - cell * 0.1f}};
    }
};

// The item is placed at the rectangle's lower left corner and scaled by its size, so its own shape
// counts as a unit square starting at the origin.
DrawItem box(const Rect& r, Color c, int order) {
    DrawItem i;
    i.color = c;
    i.sortingOrder = order;
    i.transform = Affine2::trs(r.min, 0, r.size());
    return i;
}

// The font takes 0.8 of the box height: a box 1 unit high gets a font size of 0.8.
DrawItem text(std::string s, Vec2 at, float width, float height, Color c, int order) {
    DrawItem t;
    t.kind = DrawItem::Kind::Text;
    t.text = std::move(s);
    t.fontSize = height * 0.8f;
    t.align = TextAlign::Left;
    t.color = c;
    t.sortingOrder = order;
    t.transform = Affine2::trs(at, 0, {width, height});
    return t;
}

// The four bars lie inside the rectangle, so the outer edge of the outline is the collider's true
// edge.
void outline(DrawList& list, const Rect& r, float t, Color c, int order) {
    list.items.push_back(box({r.min, {r.max.x, r.min.y + t}}, c, order));
    list.items.push_back(box({{r.min.x, r.max.y - t}, r.max}, c, order));
    list.items.push_back(box({r.min, {r.min.x + t, r.max.y}}, c, order));
    list.items.push_back(box({{r.max.x - t, r.min.y}, r.max}, c, order));
}

std::array<Vec2, 4> corners(const Rect& r) {
    return {r.min, Vec2{r.max.x, r.min.y}, r.max, Vec2{r.min.x, r.max.y}};
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The file replaced whole, as editors save (a new file renamed over the old one).
bool replaceText(const std::string& path, const std::string& text, std::string& why) {
    // The temporary file sits beside the target, so the rename stays within one folder.
    const std::string tmp = path + ".overlay-new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings out write errors while the old file is still untouched. The
        // enclosing block then closes the stream before the rename.
        if (!out.flush()) {
            why = "cannot write " + tmp;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        why = "cannot replace " + path;
        return false;
    }
    return true;
}

// A valid object with an empty path is shown as "#root", to tell it from no object at all.
std::string pathOrNone(GameObject o) {
    if (!o) return "(none)";
    const std::string p = o.path();
    return p.empty() ? "#root" : p;
}

}  // namespace

void DebugOverlay::toggle(Engine& engine) {
    on_ = !on_;
    // Switching either way drops a drag in progress without writing it, and clears the rows so
    // that no old cell can be hit.
    forget();
    engine.log().write(on_ ? "overlay: on" : "overlay: off");
}

void DebugOverlay::forget() {
    drag_ = Drag::None;
    dragged_ = {};
    rows_.clear();
}

void DebugOverlay::say(Engine& engine, std::string line) {
    // Logged first, because the line is moved into status_ afterwards. addTo shows that status in
    // place of the help text.
    engine.log().write("overlay: " + line);
    status_ = std::move(line);
}

// Has three results: nothing when the point is outside the panel, a row and flag index on a cell,
// and a row equal to rows_.size() elsewhere on the panel. Callers must check the row before using
// it as an index.
std::optional<std::pair<size_t, size_t>> DebugOverlay::cellAt(const Camera& camera, Vec2 world) const {
    if (rows_.empty()) return std::nullopt;
    const PanelLayout layout(camera, rows_);
    if (!layout.panel.contains(world)) return std::nullopt;
    for (size_t r = 0; r < rows_.size(); ++r)
        for (size_t i = 0; i < rows_[r].flags.size(); ++i)
            if (layout.cellRect(r, i).contains(world)) return std::pair{r, i};
    return std::pair{rows_.size(), size_t{0}};  // the panel, between cells
}

// Sprites are tried only if no collider contains the point, so a collider wins even over a sprite
// drawn in front of it.
GameObject DebugOverlay::underPointer(Engine& engine, Vec2 world) {
    Scene& scene = engine.scene();
    const ActiveObject* best = nullptr;
    int bestOrder = 0;
    // A collider of any state first (what a press might have been meant for), else what is
    // drawn there: a sprite that shows.
    for (const bool colliders : {true, false}) {
        for (const ActiveObject& a : scene.activeObjects()) {
            std::optional<Rect> r;
            if (colliders && a.data->collider) r = colliderRect(*a.data->collider, a.world);
            const SpriteRenderer* s = a.data->sprite.get();
            if (!colliders && s && s->enabled && s->sprite.valid() && s->color.a > 0)
                r = GameObject(&scene, a.id).spriteBounds();
            if (!r || !r->contains(world)) continue;
            const int order = drawOrderOf(*a.data);
            // On equal draw order the later object in the active list wins, because of >=. press
            // uses the same rule.
            if (!best || order >= bestOrder) best = &a, bestOrder = order;
        }
        if (best) break;
    }
    return best ? GameObject(&scene, best->id) : GameObject{};
}

// While the overlay is on, a press is always reported as handled, even when it hits nothing. The
// flag panel is tested first, so colliders beneath it cannot be grabbed.
bool DebugOverlay::press(Engine& engine, Vec2 screen) {
    if (!on_) return false;
    const Vec3 w3 = engine.screenToWorld(screen);
    pointer_ = {w3.x, w3.y};
    if (const auto cell = cellAt(engine.camera(), pointer_)) {
        // The hook answers with an empty string on success and otherwise with the reason, which is
        // then shown as it is.
        if (cell->first < rows_.size() && hooks_.toggleFlag) {
            const std::string why = hooks_.toggleFlag(engine, cell->first, cell->second);
            say(engine, why.empty() ? rows_[cell->first].name + "[" + std::to_string(cell->second) + "] flipped and saved"
                                    : why);
        }
        return true;
    }
    // A corner of the topmost collider there (or nearby) resizes; elsewhere on it moves.
    Scene& scene = engine.scene();
    const float reach = engine.camera().height / 72;  // 10 of 720 pixels
    const ActiveObject* best = nullptr;
    int bestOrder = 0;
    bool corner = false;
    for (const ActiveObject& a : scene.activeObjects()) {
        const BoxCollider2D* c = a.data->collider.get();
        if (!c) continue;
        const Rect r = colliderRect(*c, a.world);
        bool atCorner = false;
        // The reach around a corner extends outside the rectangle too, so a collider can be
        // grabbed for resizing from just beyond its edge.
        for (const Vec2 k : corners(r)) atCorner = atCorner || distance(k, pointer_) <= reach;
        if (!atCorner && !r.contains(pointer_)) continue;
        const int order = drawOrderOf(*a.data);
        // `corner` is taken along with the best object, so the drag mode belongs to the collider
        // chosen and not to one further back.
        if (!best || order >= bestOrder) best = &a, bestOrder = order, corner = atCorner;
    }
    if (!best) return true;
    dragged_ = GameObject(&scene, best->id);
    // The starting values let writeBack tell a drag from a click and give undo the old numbers.
    // The position is kept in local terms because that is what gets written.
    startLocal_ = dragged_.localPosition();
    startSize_ = best->data->collider->size;
    const Vec3 at = dragged_.position();
    // Keeps the object from jumping to the pointer. For an object at (2, 3) pressed at (2.5, 3.25)
    // the grab is (0.5, 0.25); moving the pointer to (4, 4) then puts the object at (3.5, 3.75).
    grab_ = {pointer_.x - at.x, pointer_.y - at.y};
    drag_ = corner ? Drag::Resize : Drag::Move;
    return true;
}

bool DebugOverlay::move(Engine& engine, Vec2 screen) {
    if (!on_) return false;
    const Vec3 w3 = engine.screenToWorld(screen);
    pointer_ = {w3.x, w3.y};
    if (drag_ == Drag::None || !dragged_) return false;  // the game keeps its hover
    if (drag_ == Drag::Move) {
        const Vec3 at = dragged_.position();
        dragged_.setPosition({pointer_.x - grab_.x, pointer_.y - grab_.y, at.z});
    } else if (BoxCollider2D* c = dragged_.collider()) {
        // The pointer is brought into the object's own space, where size and offset are defined,
        // so the object's rotation and scale are taken out. The centre stays put: local x 1.5 with
        // offset 0.5 gives a width of 2. The lower limit keeps the size above zero, and fabs lets
        // the corner cross the centre.
        const Vec2 local = dragged_.worldMatrix().inverse().apply(pointer_);
        c->size = {std::max(0.01f, 2 * std::fabs(local.x - c->offset.x)),
                   std::max(0.01f, 2 * std::fabs(local.y - c->offset.y))};
    }
    return true;
}

bool DebugOverlay::release(Engine& engine, Vec2 screen) {
    if (!on_) return false;
    // Applies the final pointer position first, so that the numbers written are those of the
    // release point. The drag state must be cleared only after writeBack, which reads it.
    move(engine, screen);
    if (drag_ != Drag::None && dragged_) writeBack(engine);
    drag_ = Drag::None;
    dragged_ = {};
    return true;
}

// Returns true only when the file was changed, and only then does the write join the undo stack.
// Each failure leaves its reason in the status line; an unchanged object returns quietly.
bool DebugOverlay::writeBack(Engine& engine) {
    Write w;
    w.name = dragged_.name();
    std::vector<double> values;
    if (drag_ == Drag::Move) {
        const Vec3 p = dragged_.localPosition();
        if (p.x == startLocal_.x && p.y == startLocal_.y) return false;  // a click, not a drag
        w.keys = {"position"};
        // Only x and y are written; z takes no part in the edit.
        values = {p.x, p.y};
        w.old = {startLocal_.x, startLocal_.y};
    } else {
        const BoxCollider2D* c = dragged_.collider();
        if (!c || c->size == startSize_) return false;
        w.keys = {"collider", "size"};
        values = {c->size.x, c->size.y};
        w.old = {startSize_.x, startSize_.y};
    }
    w.what = pathOrNone(dragged_) + (drag_ == Drag::Move ? " position" : " collider size");
    // Without the hook, or with a line that is not positive, there is no place to write to and the
    // file is left alone.
    const auto placed = hooks_.source ? hooks_.source(dragged_) : std::nullopt;
    if (!placed || placed->line <= 0) {
        say(engine, w.what + " not written: the object's place in its file is not known");
        return false;
    }
    w.file = placed->file;
    w.line = placed->line;
    const auto text = readFileBytes(w.file);
    if (!text) {
        say(engine, w.what + " not written: cannot read " + w.file);
        return false;
    }
    NumberEdit edit = editObjectNumbers(*text, w.line, w.name, w.keys, values);
    std::string why;
    if (!edit.text) {
        say(engine, w.what + " not written to " + w.file + ": " + edit.why);
        return false;
    }
    if (!replaceText(w.file, *edit.text, why)) {
        say(engine, w.what + " not written: " + why);
        return false;
    }
    // Whole texts are kept beside the old numbers: undo needs `after` to see whether the file has
    // changed since, and `before` to restore it exactly.
    w.before = *text;
    w.after = std::move(*edit.text);
    say(engine, w.what + " [" + numberText(values[0]) + ", " + numberText(values[1]) + "] written to " + w.file + ":" +
                    std::to_string(w.line));
    undo_.push_back(std::move(w));
    return true;
}

// Takes back the latest write first. It changes the file only and does not set the live object's
// position or size.
bool DebugOverlay::undo(Engine& engine) {
    if (undo_.empty()) {
        say(engine, "nothing to undo");
        return false;
    }
    Write w = std::move(undo_.back());
    undo_.pop_back();
    const auto text = readFileBytes(w.file);
    std::string restored, why;
    // An exact match means nobody has touched the file since, so the earlier text returns byte for
    // byte, formatting included.
    if (text && *text == w.after) {
        restored = w.before;
    } else if (text) {  // edited since: only the numbers go back
        NumberEdit edit = editObjectNumbers(*text, w.line, w.name, w.keys, w.old);
        if (!edit.text) {
            say(engine, "undo of " + w.what + " failed: " + edit.why);
            return false;
        }
        restored = std::move(*edit.text);
    } else {
        say(engine, "undo of " + w.what + " failed: cannot read " + w.file);
        return false;
    }
    if (!replaceText(w.file, restored, why)) {
        say(engine, "undo of " + w.what + " failed: " + why);
        return false;
    }
    say(engine, "undid " + w.what + " in " + w.file);
    return true;
}

void DebugOverlay::addTo(DrawList& list, Engine& engine) {
    if (!on_) return;
    const Rect view = list.camera.viewRect();
    const float h = view.size().y, width = view.size().x;
    const float thick = h / 360, lineH = h / 32;
    int top = 0;
    // Finds the highest order in the list, so the overlay lands above everything drawn so far.
    // With a top of 10, outlines get 11, panel backgrounds 12, and texts and flag cells 13.
    for (const DrawItem& i : list.items) top = std::max(top, i.sortingOrder);
    const int lines = top + 1, back = top + 2, front = top + 3;

    // The colliders, in their kinds' colours; a disabled one faint; corners as handles.
    Scene& scene = engine.scene();
    for (const ActiveObject& a : scene.activeObjects()) {
        const BoxCollider2D* c = a.data->collider.get();
        if (!c) continue;
        const GameObject o(&scene, a.id);
        // Without the hook, every collider is drawn in the grey of Other.
        Color col = kindColor(hooks_.kind ? hooks_.kind(o) : ColliderKind::Other);
        if (!c->enabled) col.a = 0.35f;
        const Rect r = colliderRect(*c, a.world);
        outline(list, r, thick, col, lines);
        for (const Vec2 k : corners(r))
            list.items.push_back(box({{k.x - 2 * thick, k.y - 2 * thick}, {k.x + 2 * thick, k.y + 2 * thick}}, col, lines));
    }

    // What is under the pointer, what a press would reach, and the last thing done.
    const std::vector<std::string> info{
        "under: " + pathOrNone(underPointer(engine, pointer_)),
        "press: " + pathOrNone(engine.raycast(pointer_)),
        status_.empty() ? "F1 overlay  drag moves  corner resizes  Ctrl+Z undoes  click a flag to flip it" : status_,
    };
    // Three lines and half a line of padding: in a view 32 units high, lineH is 1 and the panel
    // 3.5 high.
    const float infoH = lineH * static_cast<float>(info.size()) + lineH / 2;
    list.items.push_back(box({{view.min.x, view.max.y - infoH}, {view.max.x, view.max.y}}, {0, 0, 0, 0.6f}, back));
    for (size_t k = 0; k < info.size(); ++k)
        list.items.push_back(text(info[k], {view.min.x + lineH / 3, view.max.y - lineH * static_cast<float>(k + 1)},
                                  width, lineH, {1, 1, 1, 1}, front));
    // The colours' legend, along the right of the info panel.
    for (size_t k = 0; k < std::size(kKinds); ++k)
        list.items.push_back(text(std::string(colliderKindName(kKinds[k])),
                                  {view.max.x - width / 8, view.max.y - lineH * 0.5f * static_cast<float>(k + 2)},
                                  width / 8, lineH / 2, kindColor(kKinds[k]), front));

    // The flag panel.
    rows_ = hooks_.flags ? hooks_.flags(engine) : std::vector<FlagRow>{};
    // The rows just fetched stay in rows_ after drawing, because cellAt lays out the panel from
    // them at the next press.
    if (rows_.empty()) return;
    const PanelLayout layout(list.camera, rows_);
    list.items.push_back(box(layout.panel, {0, 0, 0, 0.7f}, back));
    for (size_t r = 0; r < rows_.size(); ++r) {
        const FlagRow& row = rows_[r];
        // The name's box is 1.25 lines high and starts 0.125 of a line below the row, so it sticks
        // out equally above and below. With text taking 0.8 of the box, the font comes out one
        // line high, which is 1.25 cells.
        const float y = layout.rowTop[r] - layout.line;
        // At 1.25 cells high, not 1: a smaller font loses the names' underscores.
        list.items.push_back(text(row.name, {layout.panel.min.x + layout.margin, y - layout.line * 0.125f}, layout.label,
                                  layout.line * 1.25f, {1, 0.92f, 0.6f, 1}, front));
        // A row without flags shows its text across the width the cells would have had, and offers
        // nothing to click.
        if (row.flags.empty()) {
            list.items.push_back(text(row.text, {layout.panel.min.x + layout.margin + layout.label, y},
                                      layout.cell * PanelLayout::kPerLine, layout.line, {1, 1, 1, 1}, front));
            continue;
        }
        for (size_t i = 0; i < row.flags.size(); ++i)
            list.items.push_back(box(layout.cellRect(r, i),
                                     row.flags[i] ? Color{0.3f, 1, 0.4f, 1} : Color{0.35f, 0.35f, 0.4f, 1}, front));
    }
}

}  // namespace eng::desktop
