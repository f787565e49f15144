#pragma once
// A request and an answer of their own for the card tests: they count their live objects, so
// that a test sees when the cards delete them.
#include "cards/IdCard.h"

#include <ostream>
#include <string>

class CountedRequest : public GivenParam {
public:
    explicit CountedRequest(int requestCode) {
        code = requestCode;
        ++live;
    }
    CountedRequest(const CountedRequest& other) : GivenParam(other) { ++live; }
    ~CountedRequest() override { --live; }

    static inline int live = 0;
};

class TextAnswer : public Status {
public:
    explicit TextAnswer(std::string text) : text(std::move(text)) {
        code = 1;
        ++live;
    }
    TextAnswer(const TextAnswer& other) : Status(other), text(other.text) { ++live; }
    ~TextAnswer() override { --live; }

    Status* Clone() const override { return new TextAnswer(*this); }
    void Print(std::ostream& os) const override { os << "Text " << text << "\n"; }

    std::string text;
    static inline int live = 0;
};
