/*
 * Gives phrases by number and tells whether a tree function may be launched. TDictionnaire
 * replaces the empty text of TDico with that of GetDicoPhrase, while the function tests accept
 * every name.
 */
#include "base/Dictionnaire.h"

#include "phrases/phrases.h"

std::string TDico::GetPhrase(long) { return std::string(); }

std::string TDictionnaire::GetPhrase(long p_lNumero) { return GetDicoPhrase(p_lNumero); }

int CellPosition::Print(std::ostream* os) const {
    if (!os) return -1;
    *os << "\n"
        << "FROM class CELL POSITION "
        << "\n"
        << "Column " << column << "\n"
        << "ligne " << line << "\n"
        << "END from class Position CELL"
        << "\n"
        << "\n";
    return 0;
}

int IsFonctionnaliteConnue(const std::string&) { return 1; }

int IsFonctionnaliteDisponible(const std::string&) { return 1; }

// Both tests must pass, so a limit put into either one takes effect here.
int IsFonctionnaliteSupportee(const std::string& p_sFonction) {
    return IsFonctionnaliteConnue(p_sFonction) && IsFonctionnaliteDisponible(p_sFonction) ? 1 : 0;
}

int IsZavuzevSupporte() { return IsFonctionnaliteDisponible("ZAVUZEV"); }
