/*
 * Writes two service-screen answers as text, each putting its base class's print ahead of the
 * fields it adds itself.
 */
#include "cards/ServiceAnswers.h"

void StatusInet::Print(std::ostream& os) const {
    Status::Print(os);
    PrintSynoptique(os, derouler_descriptif_synoptique, textes_fonction);
}

void StatusSaisieCodesPR::Print(std::ostream& os) const {
    os << "StatusSaisieCodesPR\nStatusWithHitKey=";
    StatusWithHitKey::Print(os);
    os << "m_code_VIN=" << m_code_VIN << "\n";
    os << "m_bConnexionPresente=" << m_bConnexionPresente << "\n";
}
