/*
 * Manages the lifetime of requests and answers exchanged through cards. A request carries its own
 * reference count and is shared when a card is copied, whereas an answer belongs to one card and
 * is cloned.
 */
#include "cards/IdCard.h"

#include <cassert>

GivenParam* GivenParam::NewEmpty() const { return new GivenParam; }

void GivenParam::Print(std::ostream& os) const { os << "Function called " << code << "\n"; }

GivenParam* GivenParam::AddRef(GivenParam* p) {
    assert(p && "AddRef of a null request");
    assert(p->ref_count > 0 && "AddRef of a request that was already released");
    ++p->ref_count;
    return p;
}

int GivenParam::Release(GivenParam* p) {
    if (!p) return 0;
    assert(p->ref_count > 0 && "Release of a request that was already released");
    // A new request starts at 1; one AddRef makes it 2, so the second Release deletes it. The
    // result 1 does not tell whether that happened.
    if (--p->ref_count == 0) delete p;
    return 1;
}

Status* Status::NewEmpty() const { return new Status; }

// A derived answer must override this, or its copy is reduced to a plain Status.
Status* Status::Clone() const { return new Status(*this); }

void Status::Print(std::ostream& os) const { os << "OK Status\n"; }

IdCard::IdCard(const IdCard& other)
    : caller(other.caller), addressee(other.addressee), traced(other.traced),
      request(other.request ? GivenParam::AddRef(other.request) : nullptr),
      answer(other.answer ? other.answer->Clone() : nullptr) {}

IdCard& IdCard::operator=(const IdCard& other) {
    if (this == &other) return *this;
    caller = other.caller;
    addressee = other.addressee;
    // Take the new reference before letting the old one go: both may be the same request.
    GivenParam* shared = other.request ? GivenParam::AddRef(other.request) : nullptr;
    GivenParam::Release(request);
    request = shared;
    // The clone is made before reset deletes the previous answer.
    answer.reset(other.answer ? other.answer->Clone() : nullptr);
    return *this;
}

// The answer is freed by its unique_ptr; only the shared request needs an explicit release.
IdCard::~IdCard() { GivenParam::Release(request); }

void IdCard::Print(std::ostream& os) const {
    os << "Caller = " << caller << "\n";
    os << "Adressee = " << addressee << "\n";
    if (answer) {
        os << "return\n";
        answer->Print(os);
    } else {
        os << "No return\n";
    }
    if (request)
        request->Print(os);
    else
        os << "no give\n";
}
