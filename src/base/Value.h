#pragma once
// Measured values: what is measured (Value), its unit with a display factor (Unit) and its
// measuring mode (Mode); Param joins the three and FullParam adds a number.
#include <ostream>
#include <string>

class ValParam {
public:
    ValParam() = default;
    ValParam(const ValParam& other) : text(other.text) {}
    ValParam& operator=(const ValParam& other) {
        text = other.text;
        return *this;
    }
    virtual ~ValParam() = default;

    // The text and a line end.
    virtual void Print(std::ostream& os) const;

    const std::string undefined{"UNDEFINED"};
    std::string text{"UNDEFINED"};
};

// The measured quantity, held in text.
class Value : public ValParam {
public:
    // "u", "i" and "r" become "VOLTAGE", "CURRENT" and "RESISTANCE"; any other text is kept.
    void SetType(const std::string& type);
};

class Unit {
public:
    Unit() = default;
    Unit(const Unit& other) : factor(other.factor), unit(other.unit) {}
    Unit& operator=(const Unit& other) {
        factor = other.factor;
        unit = other.unit;
        return *this;
    }
    virtual ~Unit() = default;

    // Sets the unit text and, when it is not empty, the display factor: 1000 for a text that
    // starts with "m", else 0.001 for one that holds a "k", else 1.
    void Set(const std::string& text);
    // The unit text and a line end.
    virtual void Print(std::ostream& os) const;

    const std::string undefined{"UNDEFINED"};
    float factor = 1.0f;
    std::string unit{"UNDEFINED"};
};

class Mode {
public:
    Mode() = default;
    Mode(const Mode& other) : mode(other.mode) {}
    Mode& operator=(const Mode& other) {
        mode = other.mode;
        return *this;
    }
    virtual ~Mode() = default;

    // The mode text and a line end.
    virtual void Print(std::ostream& os) const;

    const std::string undefined{"UNDEFINED"};
    std::string mode{"dc"};
};

class Param : public Value, public Unit, public Mode {
public:
    Param() = default;
    Param(const Param&) = default;
    Param& operator=(const Param&) = default;

    // Three lines: quantity, unit, mode (through any of the three parts).
    void Print(std::ostream& os) const override;
};

// A parameter with a number: a limit, a reference or a coding value.
class FullParam : public Param {
public:
    FullParam() = default;
    FullParam(const FullParam&) = default;
    FullParam& operator=(const FullParam& other) {
        value = other.value;
        Param::operator=(other);
        return *this;
    }

    float value = 0.0f;
};
