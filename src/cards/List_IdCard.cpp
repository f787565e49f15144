/*
 * Keeps request cards in order and searches, picks, copies or removes them by request code or by
 * party. One flag, owns_, decides whether a card that leaves the list is deleted, and Deletes is
 * the one place that reads it for this purpose. Select functions lend the same card pointers to a
 * borrowing list, which must not be used after the owning list has deleted those cards. Copy
 * functions build independent owning lists instead. Slots may hold null, so searches go through
 * HasCode or FromOrFor, which reject a null card.
 */
#include "cards/List_IdCard.h"

#include "runtime/debug.h"

#include <cassert>
#include <new>

namespace {
constexpr size_t kFirstSlots = 2;
// Room is added in fixed steps, not by doubling: a capacity of 2 is raised to at least 66, then
// 130.
constexpr size_t kGrowth = 64;

bool HasCode(const IdCard* card, int code) { return card && card->request && card->request->code == code; }

// Cards whose addressee (by addressee) or caller is party.
bool FromOrFor(const IdCard* card, int party, bool byAddressee) {
    return card && (byAddressee ? card->addressee : card->caller) == party;
}
} // namespace

List_IdCard::List_IdCard(Ownership ownership) : owns_(ownership == Owning) { cards_.reserve(kFirstSlots); }

// The new list owns its cards even when the other one borrows, because it holds fresh copies.
List_IdCard::List_IdCard(const List_IdCard& other) : owns_(true) {
    cards_.reserve(kFirstSlots);
    AppendCopiesOf(other);
}

List_IdCard& List_IdCard::operator=(const List_IdCard& other) {
    if (this == &other) return *this;
    // Must run before owns_ changes: the old flag tells whether the old cards may be deleted, and
    // a borrowing list must leave them to their owner.
    Flush();
    // The copies are new cards: nobody else would delete them.
    owns_ = true;
    AppendCopiesOf(other);
    return *this;
}

List_IdCard::~List_IdCard() { Flush(); }

void List_IdCard::AppendCopiesOf(const List_IdCard& other) {
    for (const IdCard* card : other.cards_) {
        // An empty slot is copied as an empty slot, which keeps positions the same in both lists.
        IdCard* copy = card ? new IdCard(*card) : nullptr;
        if (!Add(copy)) delete copy;
    }
}

// DefDelete and Delete therefore act alike: an owning list deletes, a borrowing one does not.
bool List_IdCard::Deletes(DeleteChoice choice) const { return owns_ && choice != NoDelete; }

int List_IdCard::Add(IdCard* card) {
    try {
        // Growing first means that a failed allocation leaves the list as it was and the card with
        // the caller.
        if (cards_.size() == cards_.capacity()) cards_.reserve(cards_.capacity() + kGrowth);
        cards_.push_back(card);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

IdCard* List_IdCard::operator[](int i) const {
    assert(i >= 0 && i < GetItemsInContainer() && "card index out of the list");
    return cards_[static_cast<size_t>(i)];
}

void List_IdCard::Flush(DeleteChoice choice) {
    if (Deletes(choice))
        for (IdCard* card : cards_)
            delete card;
    cards_.clear();
}

int List_IdCard::Detach(int pos, DeleteChoice choice) {
    if (pos < 0 || pos >= GetItemsInContainer()) return 0;
    // The pointer is saved before erase, which removes the slot that held it.
    IdCard* card = cards_[static_cast<size_t>(pos)];
    cards_.erase(cards_.begin() + pos);
    if (Deletes(choice)) delete card;
    return 1;
}

int List_IdCard::Given_Card_Inside(int code, int mode) const {
    if (mode != 0 && mode != _STATUS) return 0;
    for (const IdCard* card : cards_)
        if (HasCode(card, code) && (mode == 0 || card->answer)) return 1;
    return 0;
}

int List_IdCard::Card_Without_Status_Inside(int party, int mode) const {
    // Mode 0 is passed on as byAddressee = true, mode 1 as false; other modes find nothing.
    if (mode != 0 && mode != 1) return 0;
    for (const IdCard* card : cards_)
        if (FromOrFor(card, party, mode == 0) && !card->answer) return 1;
    return 0;
}

IdCard* List_IdCard::Get_Card(int code) const {
    for (IdCard* card : cards_)
        if (HasCode(card, code)) return card;
    return nullptr;
}

IdCard* List_IdCard::Get_Given_Card(int code) const { return Get_Card(code); }

IdCard* List_IdCard::Get_Answered_Card(int code) const {
    for (IdCard* card : cards_)
        if (HasCode(card, code) && card->answer) return card;
    return nullptr;
}

void List_IdCard::Select_Cards_For(List_IdCard& target, int party) const {
    // An owning target would delete cards that this list still holds.
    assert(!target.OwnsElements() && "picked cards go to a borrowing list");
    // Adding to the list being walked could move its storage and invalidate the loop.
    assert(&target != this && "a list cannot pick its own cards");
    for (IdCard* card : cards_)
        if (FromOrFor(card, party, true)) target.Add(card);
}

void List_IdCard::Select_Cards_From(List_IdCard& target, int party) const {
    assert(!target.OwnsElements() && "picked cards go to a borrowing list");
    assert(&target != this && "a list cannot pick its own cards");
    for (IdCard* card : cards_)
        if (FromOrFor(card, party, false)) target.Add(card);
}

namespace {
std::unique_ptr<List_IdCard> CopyCards(const List_IdCard& list, int party, bool byAddressee) {
    auto copies = std::make_unique<List_IdCard>();
    for (int i = 0; i < list.GetItemsInContainer(); ++i) {
        const IdCard* card = list[i];
        if (!FromOrFor(card, party, byAddressee)) continue;
        auto* copy = new IdCard(*card);
        // Only the copy loses its trace mark; the card in the source list keeps its own.
        copy->traced = 0;
        if (!copies->Add(copy)) delete copy;
    }
    return copies;
}
} // namespace

std::unique_ptr<List_IdCard> List_IdCard::Copy_Cards_For(int party) const { return CopyCards(*this, party, true); }

std::unique_ptr<List_IdCard> List_IdCard::Copy_Cards_From(int party) const { return CopyCards(*this, party, false); }

void List_IdCard::Destroy_Given_Card(int code, int mode) {
    DebugStream::acqFlux("WLISTCAL") << "List_IdCard::Destroy_Given_Card DEBUT\n";
    int n = GetItemsInContainer();
    int i = 0;
    while (i < n) {
        const IdCard* card = cards_[static_cast<size_t>(i)];
        if (HasCode(card, code) && (mode == 2 || (mode == _STATUS && card->answer))) {
            // The card that moves into position i is examined next.
            Detach(i, Delete);
            // The count has shrunk by one while i stays put. With codes 5, 5, 7 and a call for
            // code 5 in mode 2, i stays 0 while n goes from 3 to 1, then the 7 is passed over.
            n = GetItemsInContainer();
        } else {
            ++i;
        }
    }
    DebugStream::acqFlux("WLISTCAL") << "List_IdCard::Destroy_Given_Card FIN\n";
}

void List_IdCard::Print(std::ostream& os) const {
    os << "--------  DEBUG  ------";
    for (const IdCard* card : cards_) {
        if (!card) continue;
        card->Print(os);
        os << "$" << static_cast<const void*>(this) << "\n";
    }
    os << "--------FIN DEBUG------";
}
