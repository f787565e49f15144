/*
 * Builds, compares and prints keys and the sets that own them. A set makes its own Key objects,
 * from a code or as copies of another set's keys, and frees them when they are removed or
 * replaced. Null slots are tolerated throughout.
 */
#include "base/Key.h"

#include "base/Dictionnaire.h"
#include "phrases/phrases.h"

void KeyBase::Print(std::ostream& os) const {
    const char* name = "UNDEFINED";
    switch (code) {
    case Key::_YES:
        name = "YES";
        break;
    case Key::_NO:
        name = "NO";
        break;
    case Key::_NEXT:
        name = "NEXT";
        break;
    case Key::_PREV:
        name = "PREV";
        break;
    case Key::_HELP:
        name = "HELP";
        break;
    case Key::_ACCESSCHEMA:
        name = "ACCESSCHEMA";
        break;
    default:
        break;
    }
    os << "Type Key " << name << "\n";
}

Key::Key(int code) : KeyBase(code) {
    // Returning here spares the other codes from opening the dictionary.
    if (code != _YES && code != _NO) return;
    TDictionnaire dictionnaire;
    // Without an open dictionary the label stays empty and the key still works, as only its code
    // counts.
    if (dictionnaire.IsOpen()) label = GetDicoPhrase(code == _YES ? PHRASE_YES : PHRASE_NO);
}

SetOfKey::SetOfKey(const SetOfKey& other) : SetOfKey() { *this = other; }

SetOfKey& SetOfKey::operator=(const SetOfKey& other) {
    // Needed because the flush below would destroy the very keys about to be copied.
    if (this == &other) return *this;
    Flush(Delete);
    for (int i = 0; i < other.GetItemsInContainer(); ++i)
        if (const Key* key = other[i]) TIArrayAsVector<Key>::Add(new Key(*key));
    return *this;
}

bool SetOfKey::operator==(const SetOfKey& other) const {
    const int n = GetItemsInContainer();
    if (n != other.GetItemsInContainer()) return false;
    for (int i = 0; i < n; ++i) {
        const Key* mine = (*this)[i];
        const Key* theirs = other[i];
        // A null slot equals only another null slot.
        if (!mine || !theirs) {
            if (mine != theirs) return false;
        } else if (*mine != *theirs) {
            return false;
        }
    }
    return true;
}

int SetOfKey::Add(int code) {
    Key* key = new Key(code);
    if (TIArrayAsVector<Key>::Add(key)) return 1;
    // The array did not take the key, so it is still owned here.
    delete key;
    return 0;
}

int SetOfKey::Find(int code) const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if ((*this)[i] && (*this)[i]->code == code) return i;
    return -1;
}

void SetOfKey::Remove(int code) {
    // Runs from the end so that closing the gap after a removal does not shift positions still to
    // be visited.
    for (int i = GetItemsInContainer() - 1; i >= 0; --i)
        if ((*this)[i] && (*this)[i]->code == code) Detach(i, Delete);
}

void SetOfKey::Print(std::ostream& os) const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const Key* key = (*this)[i]) key->Print(os);
}
