#pragma once
// Keys: what a screen offers and what the user pressed. The code alone decides what happens and
// whether two keys are equal; the label is only shown.
#include "framework/containers.h"

#include <cstdint>
#include <ostream>
#include <string>

class KeyBase {
public:
    KeyBase() = default;
    explicit KeyBase(int code) : code(code) {}
    KeyBase(const KeyBase&) = default;
    // Copies the code only.
    KeyBase& operator=(const KeyBase& other) {
        code = other.code;
        return *this;
    }
    virtual ~KeyBase() = default;

    bool operator==(const KeyBase& other) const { return code == other.code; }
    bool operator!=(const KeyBase& other) const { return code != other.code; }

    // "Type Key <name>\n"; the codes without a printed name print "UNDEFINED".
    virtual void Print(std::ostream& os) const;

    int32_t code = 0;
};

class Key : public KeyBase {
public:
    enum {
        _UNDEFINED = 0,
        _YES = 1,
        _NO = 2,
        _NEXT = 3,
        _PREV = 4,
        _HELP = 5,
        _VALID = 7,
        _RESTART = 8,
        _F5 = 9,
        _VARIABLE_ASSOCIEE = 10,
        _ZAVUZEV = 12,
        _NO_ZAVUZEV = 13,
        _NEXT_ZAVUZEV = 16,
        _JDD = 17,
        _F2 = 18,
        _ACCESSCHEMA = 20,
        _PRINT = 21,
        _LANGUE = 31,
        _LECTZI = 32,
        _UP = 38,
        _DOWN = 40,
        _EXIT = 707,
    };

    // The dictionary phrases that label the answers of a TEST cell.
    static constexpr long PHRASE_YES = 473;
    static constexpr long PHRASE_NO = 14053;

    Key() = default;
    // Codes 1 and 2 take their label from the dictionary; the others have none.
    explicit Key(int code);
    Key(const Key&) = default;
    // Copies the code and the label.
    Key& operator=(const Key& other) = default;

    std::string label;
};

// The keys of a screen, in the order they were added; the set owns them.
class SetOfKey : public TIArrayAsVector<Key> {
public:
    SetOfKey() : TIArrayAsVector<Key>(2, 0, 256) {}
    SetOfKey(const SetOfKey& other);
    // Replaces every key by a copy of the other set's keys, in order.
    SetOfKey& operator=(const SetOfKey& other);
    virtual ~SetOfKey() = default;

    // Same number of keys and the same code at each position; labels do not count.
    virtual bool operator==(const SetOfKey& other) const;
    virtual bool operator!=(const SetOfKey& other) const { return !(*this == other); }

    // Appends a new Key(code); 0 when the set cannot grow.
    int Add(int code);
    // Position of the first key of that code, -1 when none.
    int Find(int code) const;
    // Removes every key of that code.
    void Remove(int code);

    void Print(std::ostream& os) const;
};
