#pragma once
// The phrase dictionary's front: user texts are numbered phrases of the current language. A
// TDictionnaire is built where a phrase is needed, asked whether it is usable, and asked for
// phrase n. The same module holds the (column, line) address of a cell in its tree and the test
// that a tree function may be launched.
#include "base/TEOutput.h"
#include "runtime/setup.h"

#include <ostream>
#include <string>

class TDico : public TEOutput, public Path_File {
public:
    TDico() = default;
    ~TDico() override = default;

    // The phrase of that number; the base knows none.
    virtual std::string GetPhrase(long p_lNumero);
};

class TDictionnaire : public TDico {
public:
    TDictionnaire() = default;
    ~TDictionnaire() override = default;

    // The dictionary library is always there: 1.
    int IsOpen() const { return 1; }
    // The text that GetDicoPhrase gives for that number, as it is.
    std::string GetPhrase(long p_lNumero) override;
};

// The grid address of a cell in its tree; (-1, -1) when unset.
class CellPosition {
public:
    CellPosition() = default;
    CellPosition(int p_iLine, int p_iColumn) : column(p_iColumn), line(p_iLine) {}

    int operator==(const CellPosition& other) const { return column == other.column && line == other.line ? 1 : 0; }
    int operator!=(const CellPosition& other) const { return *this == other ? 0 : 1; }

    // -1 for a null stream, else 0.
    int Print(std::ostream* os) const;

    int column = -1;
    int line = -1;
};

// Whether the tree function of that name may be launched: known and available. Every function is.
int IsFonctionnaliteSupportee(const std::string& p_sFonction);
int IsFonctionnaliteConnue(const std::string& p_sFonction);
int IsFonctionnaliteDisponible(const std::string& p_sFonction);
int IsZavuzevSupporte();
