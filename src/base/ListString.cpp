/*
 * Keeps a list of text lines together with a second list of their raw forms. The list's own Add
 * fills both; adding through StringArray fills only the lines, so the two can differ in length and
 * must not be paired by index. Copying and appending therefore treat them as two separate lists.
 * Strings are owned by the array that holds them, and copies are always new strings.
 */
#include "base/ListString.h"

#include "runtime/text.h"

namespace {
// Appends copies of the non-empty slots of `from` to `to`.
void CopySlots(StringArray& to, const StringArray& from) {
    for (int i = 0; i < from.GetItemsInContainer(); ++i)
        if (const std::string* s = from[i]) to.Add(new std::string(*s));
}

// The empty string is static because a reference to it is returned.
const std::string& LineOrEmpty(const StringArray& lines, int i) {
    static const std::string empty;
    const std::string* s = lines[i];
    return s ? *s : empty;
}
} // namespace

void ListRawStrings::Add(const std::string& text) { StringArray::Add(new std::string(text)); }

int ListRawStrings::Append(const StringArray& source) {
    CopySlots(*this, source);
    return source.GetItemsInContainer();
}

// Copies the raw lines as they are instead of deriving them again, since they need not match the
// lines one to one.
ListString::ListString(const ListString& other) : StringArray(2, 0, 256) {
    CopySlots(*this, other);
    CopySlots(m_RawStrings, other.m_RawStrings);
}

ListString& ListString::operator=(const ListString& other) {
    // Flushing first would empty the source of a self-assignment.
    if (this == &other) return *this;
    Flush(Delete);
    CopySlots(*this, other);
    m_RawStrings.Flush(Delete);
    CopySlots(m_RawStrings, other.m_RawStrings);
    return *this;
}

ListString::~ListString() {
    Flush(Delete);
    m_RawStrings.Flush(Delete);
}

void ListString::Add(const std::string& line) {
    StringArray::Add(new std::string(line));
    m_RawStrings.Add(RAW_PREFIX + line);
}

void ListString::Append(const ListString& other) {
    // Counts first: appending a list to itself copies what it held before.
    const int lines = other.GetItemsInContainer();
    const int raws = other.m_RawStrings.GetItemsInContainer();
    // Uses the base Add: the raw lines come from the other list below, and this class's Add would
    // create them a second time.
    for (int i = 0; i < lines; ++i)
        if (const std::string* s = other[i]) StringArray::Add(new std::string(*s));
    for (int i = 0; i < raws; ++i)
        if (const std::string* s = other.m_RawStrings[i]) m_RawStrings.Add(*s);
}

void ListString::AssignLines(const StringArray& source) {
    // The source may be this very list: take the copies before emptying.
    ListString fresh;
    // Add on the temporary builds the raw twins, which the assignment then brings over in place of
    // the old ones.
    for (int i = 0; i < source.GetItemsInContainer(); ++i)
        if (const std::string* s = source[i]) fresh.Add(*s);
    *this = fresh;
}

int ListString::operator==(const ListString& other) const {
    const int n = GetItemsInContainer();
    if (n != other.GetItemsInContainer()) return 0;
    // A null slot compares as an empty line.
    for (int i = 0; i < n; ++i)
        if (!rt::Equal(LineOrEmpty(*this, i), LineOrEmpty(other, i))) return 0;
    return 1;
}

std::string ListString::GetText() const {
    std::string text;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        text += LineOrEmpty(*this, i);
        text += ' ';
    }
    return text;
}

void ListString::Print(std::ostream& os) const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        os << LineOrEmpty(*this, i) << "\n";
}

void ListString::AddSelectionMark() {
    if (IsEmpty()) {
        // An empty list gets a line holding the mark alone, without a raw twin.
        StringArray::Add(new std::string(">"));
        return;
    }
    std::string*& first = (*this)[0];
    // A line already marked is left alone, so repeated calls add one mark. The raw twin keeps its
    // text unmarked.
    if (first && !first->empty() && (*first)[0] != '>') first->insert(0, 1, '>');
}

void ListString::RemoveSelectionMark() {
    if (IsEmpty()) return;
    std::string* first = (*this)[0];
    // The size test keeps a lone ">" in place, so the line never becomes empty.
    if (first && first->size() >= 2 && (*first)[0] == '>') first->erase(0, 1);
}
