#include "state/savefile/array_list.h"

#include <algorithm>

namespace save {

namespace {
constexpr int kDefaultCapacity = 4;
constexpr int kMaxCapacity = 0x7FEFFFFF;  // the runtime's largest array length
}  // namespace

ArrayList ArrayList::restore(std::vector<int> entries, int capacity, int version) {
    ArrayList list;
    list.capacity_ = std::max(capacity, static_cast<int>(entries.size()));
    list.items_ = std::move(entries);
    list.version_ = version;
    return list;
}

void ArrayList::ensureCapacity(int minimum) {
    if (capacity_ >= minimum) return;
    int grown = capacity_ == 0 ? kDefaultCapacity : (capacity_ > kMaxCapacity / 2 ? kMaxCapacity : capacity_ * 2);
    capacity_ = std::max(grown, minimum);
}

void ArrayList::set(int index, int value) {
    items_[static_cast<size_t>(index)] = value;
    changed();
}

void ArrayList::add(int value) {
    ensureCapacity(size() + 1);
    items_.push_back(value);
    changed();
}

void ArrayList::insert(int index, int value) {
    ensureCapacity(size() + 1);
    items_.insert(items_.begin() + index, value);
    changed();
}

void ArrayList::removeAt(int index) {
    items_.erase(items_.begin() + index);
    changed();
}

bool ArrayList::remove(int value) {
    const int index = indexOf(value);
    if (index < 0) return false;
    removeAt(index);
    return true;
}

void ArrayList::clear() {
    items_.clear();
    changed();
}

int ArrayList::indexOf(int value) const {
    const auto it = std::find(items_.begin(), items_.end(), value);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

}  // namespace save
