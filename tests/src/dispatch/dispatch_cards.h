#pragma once
// Cards for the dispatcher's tests: a request of a given code, addressed from one party to
// another, answered or not.
#include "cards/IdCard.h"

#include <memory>

inline IdCard* NewCard(int code, int caller, int addressee, bool answered = false, int status1 = 1) {
    auto* card = new IdCard;
    card->caller = caller;
    card->addressee = addressee;
    card->request = new GivenParam;
    card->request->code = code;
    if (answered) {
        card->answer = std::make_unique<Status>();
        card->answer->status_1 = status1;
    }
    return card;
}
