/*
 * Writes answers as text, the common status part ahead of the fields that each answer class adds;
 * the Print overrides call their base first to keep that order.
 */
#include "cards/Answers.h"

void PrintObjectOpening(std::ostream& os, const Status& answer, const char* className) {
    os << "Objet " << className << std::endl;
    os << "Contenu Status de la fiche" << std::endl;
    // The qualified call prints the status part alone, even when the answer's own class overrides
    // Print.
    answer.Status::Print(os);
}

void PrintSynoptique(std::ostream& os, const std::string& arbre, const std::string& textes) {
    os << "derouler_descriptif_synoptique=" << arbre << "\ntextes_fonction=" << textes << "\n";
}

void StatusWithHitKey::Print(std::ostream& os) const {
    Status::Print(os);
    hit_key.Print(os);
}

void StatusListe::Print(std::ostream& os) const {
    Status::Print(os);
    calculos.Print(os);
}

void StatusDoubleListe::Print(std::ostream& os) const {
    Status::Print(os);
    defauts.Print(os);
    os << "m_jdd_present = " << m_jdd_present << std::endl;
}

void StatusStrings::Print(std::ostream& os) const {
    Status::Print(os);
    strings.Print(os);
}
