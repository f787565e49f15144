#pragma once
// The indirect array of the framework's container library: an ordered array of item pointers,
// index base 0, with a number of storage slots that grows by a fixed step, and an ownership
// setting that says whether the array deletes the items that leave it.
#include <cassert>
#include <cstddef>
#include <vector>

class TShouldDelete {
public:
    enum DeleteType { NoDelete, DefDelete, Delete };

    explicit TShouldDelete(DeleteType dt = Delete) : m_bOwns(dt != NoDelete) {}

    int OwnsElements() const { return m_bOwns ? 1 : 0; }
    void OwnsElements(int owns) { m_bOwns = owns != 0; }

protected:
    // Whether an item leaving the container is deleted, given the caller's choice.
    bool DelObj(DeleteType dt) const { return dt == Delete || (dt == DefDelete && m_bOwns); }

private:
    bool m_bOwns;
};

template <class T> class TIArrayAsVector : public TShouldDelete {
public:
    // `upper` slots at first (the lower bound is always 0); a full array grows by `delta` slots,
    // and cannot grow when `delta` is 0.
    explicit TIArrayAsVector(int upper = 2, int lower = 0, int delta = 0)
        : m_nSlots(upper > lower ? upper - lower : 0), m_nDelta(delta > 0 ? delta : 0) {
        assert(lower == 0 && "indirect arrays start at index 0");
        m_Items.reserve(static_cast<size_t>(m_nSlots));
    }
    ~TIArrayAsVector() { Flush(DefDelete); }

    // Owning containers copy deeply; the classes built on this one say how.
    TIArrayAsVector(const TIArrayAsVector&) = delete;
    TIArrayAsVector& operator=(const TIArrayAsVector&) = delete;

    // Appends after the last item; 0 when the storage is full and cannot grow.
    int Add(T* item) {
        if (!MakeRoom()) return 0;
        m_Items.push_back(item);
        return 1;
    }

    // Inserts before position `loc` (0..count); 0 when the position is outside or the storage is full.
    int AddAt(T* item, int loc) {
        if (loc < 0 || loc > GetItemsInContainer() || !MakeRoom()) return 0;
        m_Items.insert(m_Items.begin() + loc, item);
        return 1;
    }

    // Removes the item at `loc` and moves the later ones down; 0 when there is no such position.
    int Detach(int loc, DeleteType dt = NoDelete) {
        if (loc < 0 || loc >= GetItemsInContainer()) return 0;
        T* item = m_Items[static_cast<size_t>(loc)];
        m_Items.erase(m_Items.begin() + loc);
        if (DelObj(dt)) delete item;
        return 1;
    }

    // Removes every item.
    void Flush(DeleteType dt = DefDelete) {
        std::vector<T*> items;
        items.swap(m_Items);
        if (DelObj(dt))
            for (T* item : items)
                delete item;
    }

    int GetItemsInContainer() const { return static_cast<int>(m_Items.size()); }
    int IsEmpty() const { return m_Items.empty() ? 1 : 0; }
    int ArraySize() const { return m_nSlots; }

    // The item at position `loc`, 0 <= loc < count.
    T*& operator[](int loc) {
        assert(loc >= 0 && loc < GetItemsInContainer() && "index inside the array");
        return m_Items[static_cast<size_t>(loc)];
    }
    T* operator[](int loc) const {
        assert(loc >= 0 && loc < GetItemsInContainer() && "index inside the array");
        return m_Items[static_cast<size_t>(loc)];
    }

private:
    bool MakeRoom() {
        if (GetItemsInContainer() < m_nSlots) return true;
        if (m_nDelta == 0) return false;
        m_nSlots += m_nDelta;
        m_Items.reserve(static_cast<size_t>(m_nSlots));
        return true;
    }

    std::vector<T*> m_Items;
    int m_nSlots;
    int m_nDelta;
};
