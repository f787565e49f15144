#pragma once
// The measurement library's reader of a coding file (a KON file prepared by the remote coding
// service): the values that the coding will write into an ECU, one per parameter identifier.
//
// The file is a profile-like text, in Windows-1252, with CR LF or LF line ends:
//   ; a comment (also "#")
//   [IDENTIFIER]
//   VALEUR=the value to write
// One section per parameter, in the order of the coding; an identifier may come more than once.
// Other keys are ignored. The parameter's texts (label, unit, help, discrete values) come from the
// parameter database, as for the ECU's own list; an identifier the database does not know shows
// itself as its label.
#include "db/ListeParametres.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MpKon {
public:
    // Files larger than this are not coding files.
    static constexpr size_t kTailleMax = 1 << 20;

    // The coding file to read (a Windows path text).
    void SetKonFilemane(const std::string& fichier) { m_strFichier = fichier; }
    const std::string& GetKonFilename() const { return m_strFichier; }

    // Loads the file's parameters into the list (emptied first), in file order, with their values.
    // False when the file cannot be read, is not a coding file or names no parameter; the list is
    // then empty.
    bool chargerParametres(ListeParametres& liste);

    // One parameter of a coding file: its identifier and its value, as written.
    using Entree = std::pair<std::string, std::string>;
    // Reads a coding file's bytes: its entries, in order. False when a line is neither blank, a
    // comment, a section nor a key, when a section has no identifier or no value, or when the text
    // holds no section at all.
    static bool Lire(std::string_view texte, std::vector<Entree>& entrees);

private:
    std::string m_strFichier;
};
