/*
 * Copies, compares and dumps a cell's images, and dumps the cell's content as text. A copy owns
 * fresh Image objects, so neither set depends on the other afterwards.
 */
#include "tree/CellContent.h"

// ---------------------------------------------------------------- SetOfImages

SetOfImages::SetOfImages(const SetOfImages& other) : SetOfImages() { Copy(&other); }

int SetOfImages::Copy(const SetOfImages* other) {
    if (!other) return 0;
    if (other == this) return 1;
    // The old images are deleted here, which is why a copy onto itself has to return earlier.
    Flush(Delete);
    for (int i = other->GetItemsInContainer() - 1; i >= 0; --i)
        if (const Image* image = (*other)[i]) Add(new Image(*image));
    return 1;
}

// Order plays no part, so the reversed order of a copy does not make it unequal.
int SetOfImages::operator==(const SetOfImages& other) const {
    if (GetItemsInContainer() != other.GetItemsInContainer()) return 0;
    for (int i = 0; i < other.GetItemsInContainer(); ++i) {
        const Image* wanted = other[i];
        // An empty slot counts in the size but needs no match.
        if (!wanted) continue;
        bool found = false;
        for (int j = 0; j < GetItemsInContainer() && !found; ++j)
            found = (*this)[j] && *(*this)[j] == *wanted;
        if (!found) return 0;
    }
    return 1;
}

void SetOfImages::Print(std::ostream& os) const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const Image* image = (*this)[i]) image->Print(&os);
}

// ---------------------------------------------------------------- TCellContent

void TCellContent::Print(std::ostream& os) const {
    if (Aide) os << "HELP" << Aide->texte << "\n";
    if (Menu) os << "Menu\n";
    os << "Other text ";
    Texte.Lines.Print(os);
    Images.Print(os);
}
