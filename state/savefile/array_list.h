// The inventory list: an ordered list of int entries that behaves like the untyped list
// class of the runtime that the save file comes from, wherever the file can see it. The
// file stores the list's backing capacity and its change counter, so both follow that
// class exactly: capacity 0 at first, 4 at the first add, then doubling, never shrinking;
// the change counter goes up by one on every change (add, insert, removal, set, clear).
// The capacity is only a number here: no storage is held for the empty part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace save {

class ArrayList {
public:
    ArrayList() = default;
    // A list as a file stores it: entries, backing capacity and change counter.
    // Requires entries.size() <= capacity.
    static ArrayList restore(std::vector<int> entries, int capacity, int version);

    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    int capacity() const { return capacity_; }
    int version() const { return version_; }
    const std::vector<int>& items() const { return items_; }
    std::vector<int>::const_iterator begin() const { return items_.begin(); }
    std::vector<int>::const_iterator end() const { return items_.end(); }

    // Entry `index`; requires 0 <= index < size().
    int operator[](int index) const { return items_[static_cast<size_t>(index)]; }
    void set(int index, int value);

    void add(int value);
    void insert(int index, int value);  // requires 0 <= index <= size()
    void removeAt(int index);           // requires 0 <= index < size()
    // Removes the first entry equal to `value`; false (and no change) when there is none.
    bool remove(int value);
    void clear();

    int indexOf(int value) const;  // -1 when absent
    bool contains(int value) const { return indexOf(value) >= 0; }

    friend bool operator==(const ArrayList&, const ArrayList&) = default;

private:
    void ensureCapacity(int minimum);
    void changed() { version_ = static_cast<int>(static_cast<uint32_t>(version_) + 1u); }  // wraps like the runtime's counter

    std::vector<int> items_;
    int capacity_ = 0;
    int version_ = 0;
};

}  // namespace save
