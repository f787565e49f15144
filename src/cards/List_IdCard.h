#pragma once
// The ordered list of request cards. An owning list deletes the cards that leave it; a
// borrowing list (the cards of one party picked out of another list) never deletes any.
#include "cards/IdCard.h"

#include <memory>
#include <ostream>
#include <vector>

class List_IdCard {
public:
    // Search modes: only the answered cards (Given_Card_Inside, Destroy_Given_Card).
    enum { _STATUS = 1 };

    enum Ownership { Owning, Borrowing };
    // What Flush and Detach do with the cards they remove: never delete, let the list's
    // ownership decide, delete. A borrowing list never deletes, whatever the choice.
    enum DeleteChoice { NoDelete, DefDelete, Delete };

    explicit List_IdCard(Ownership ownership = Owning);
    // A new owning list of copies of the other's cards (request shared, answer cloned).
    List_IdCard(const List_IdCard& other);
    // Empties this list, then holds copies of the other's cards; it owns them from then on.
    List_IdCard& operator=(const List_IdCard& other);
    virtual ~List_IdCard();

    bool OwnsElements() const { return owns_; }

    // Appends the card (an empty pointer makes an empty slot). 1, or 0 when the storage cannot
    // grow: the card then stays with the caller.
    int Add(IdCard* card);
    int GetItemsInContainer() const { return static_cast<int>(cards_.size()); }
    // The card at 0 <= i < GetItemsInContainer().
    IdCard* operator[](int i) const;

    void Flush(DeleteChoice choice = DefDelete);
    // Removes the card at pos and moves the later ones down. 0 when there is no slot at pos.
    int Detach(int pos, DeleteChoice choice = DefDelete);

    // 1 when a card of the request code is in the list: mode 0 any, mode _STATUS answered only.
    int Given_Card_Inside(int code, int mode) const;
    // 1 when a pending card has party as addressee (mode 0) or caller (mode 1).
    int Card_Without_Status_Inside(int party, int mode) const;
    // The first card of the request code, answered or not; null when none.
    IdCard* Get_Card(int code) const;
    IdCard* Get_Given_Card(int code) const;
    // The first answered card of the request code; null when none.
    IdCard* Get_Answered_Card(int code) const;

    // Appends to target (a borrowing list) the cards whose addressee (For) or caller (From) is
    // party, in order.
    void Select_Cards_For(List_IdCard& target, int party) const;
    void Select_Cards_From(List_IdCard& target, int party) const;
    // A new owning list of copies of the cards whose addressee (For) or caller (From) is party;
    // the copies are not traced.
    std::unique_ptr<List_IdCard> Copy_Cards_For(int party) const;
    std::unique_ptr<List_IdCard> Copy_Cards_From(int party) const;

    // Removes the cards of the request code: mode _STATUS the answered ones, mode 2 all of them;
    // any other mode removes nothing.
    void Destroy_Given_Card(int code, int mode);

    virtual void Print(std::ostream& os) const;

private:
    bool Deletes(DeleteChoice choice) const;
    void AppendCopiesOf(const List_IdCard& other);

    std::vector<IdCard*> cards_;
    bool owns_;
};
