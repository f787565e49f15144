/*
 * Prints and compares the answers that carry a pressed key and, depending on the type, a selected
 * entry, a timeout flag or a symptom tree. Each Print first writes the opening through
 * PrintObjectOpening, then the type's own fields; the three list answers share PrintListe for
 * this. The comparisons look at the fields of the type itself and leave out the Status part, so a
 * field added to one of these types has to be added to both its Print and its operator==.
 */
#include "cards/MDiagAnswers.h"

namespace {
// The print of the ZAVUZEV lists: the key, then the entry selected.
void PrintListe(std::ostream& os, const Status& answer, const char* name, const Key& touche, int item) {
    PrintObjectOpening(os, answer, name);
    os << "touche_appuyee = ";
    touche.Print(os);
    os << "item_selectionne = " << item << std::endl;
}
} // namespace

void StatusZAVUZEV::Print(std::ostream& os) const {
    PrintObjectOpening(os, *this, "StatusZAVUZEV");
    // An empty arbre_symptome means that no tree was asked for; the title and type are then not
    // printed.
    if (!arbre_symptome.empty()) {
        os << "déroulement demandé de l'arbre de symptôme " << arbre_symptome << std::endl;
        os << "titre_arbre=" << titre_arbre << std::endl;
        os << "type_arbre=" << type_arbre;
    } else {
        os << "pas de déroulement demandé d'un arbre de symptôme";
    }
    // Ends the last line of whichever branch ran, as neither ends it itself.
    os << std::endl;
    os << "ZAVUZEV_disponible=" << ZAVUZEV_disponible << std::endl;
    os << "touche_appuyee=";
    touche_appuyee.Print(os);
    os << "aller_cellule_suivante=" << aller_cellule_suivante << std::endl;
}

// Title and type count even when arbre_symptome is empty, so two answers with the same print can
// still differ.
bool StatusZAVUZEV::operator==(const StatusZAVUZEV& other) const {
    return arbre_symptome == other.arbre_symptome && titre_arbre == other.titre_arbre &&
           type_arbre == other.type_arbre && ZAVUZEV_disponible == other.ZAVUZEV_disponible &&
           touche_appuyee == other.touche_appuyee && aller_cellule_suivante == other.aller_cellule_suivante;
}

void StatusIfcAttente::Print(std::ostream& os) const {
    PrintObjectOpening(os, *this, "StatusIfcAttente");
    os << "touche_appuyee = ";
    touche_appuyee.Print(os);
    os << "is_timeout = " << is_timeout << std::endl;
}

// The same key with a different timeout flag makes two different answers.
bool StatusIfcAttente::operator==(const StatusIfcAttente& other) const {
    return touche_appuyee == other.touche_appuyee && is_timeout == other.is_timeout;
}

void StatusIfcNotification::Print(std::ostream& os) const {
    PrintObjectOpening(os, *this, "StatusIfcNotification");
    os << "touche_appuyee = ";
    touche_appuyee.Print(os);
}

bool StatusIfcNotification::operator==(const StatusIfcNotification& other) const {
    return touche_appuyee == other.touche_appuyee;
}

void StatusIfcFonctions::Print(std::ostream& os) const {
    PrintListe(os, *this, "StatusIfcFonctions", touche_appuyee, item_selectionne);
}

// The same entry chosen with another key is a different answer, and so is another entry with the
// same key.
bool StatusIfcFonctions::operator==(const StatusIfcFonctions& other) const {
    return touche_appuyee == other.touche_appuyee && item_selectionne == other.item_selectionne;
}

void StatusIfcSymptomes::Print(std::ostream& os) const {
    PrintListe(os, *this, "StatusIfcSymptomes", touche_appuyee, item_selectionne);
}

bool StatusIfcSymptomes::operator==(const StatusIfcSymptomes& other) const {
    return touche_appuyee == other.touche_appuyee && item_selectionne == other.item_selectionne;
}

void StatusIfcFamilleTrouvee::Print(std::ostream& os) const {
    PrintListe(os, *this, "StatusIfcFamilleTrouvee", touche_appuyee, item_selectionne);
}

bool StatusIfcFamilleTrouvee::operator==(const StatusIfcFamilleTrouvee& other) const {
    return touche_appuyee == other.touche_appuyee && item_selectionne == other.item_selectionne;
}
