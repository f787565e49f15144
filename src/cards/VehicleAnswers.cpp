/*
 * Prints vehicle answers to a stream and compares two of them by content. The identification and
 * associated-variable answers start with PrintObjectOpening and then write labelled values,
 * whereas the journal answer writes its own heading. The comparisons cover the members declared in
 * these classes, not their inherited part.
 */
#include "cards/VehicleAnswers.h"

void StatusIdentificationVehicule::Print(std::ostream& os) const {
    PrintObjectOpening(os, *this, "StatusIdentificationVehicule");
    os << "systemes = " << std::endl;
    systemes.Print(os);
    os << "options = " << std::endl;
    options.Print(os);
    os << "moteur = " << moteur << std::endl;
    os << "NomInterne = " << NomInterne << std::endl;
    os << "Silhouette = " << Silhouette << std::endl;
    os << "n° VIN = " << vin << std::endl;
    os << "Kilometrage = " << km << std::endl;
}

bool StatusIdentificationVehicule::operator==(const StatusIdentificationVehicule& other) const {
    return systemes == other.systemes && options == other.options && moteur == other.moteur &&
           NomInterne == other.NomInterne && Silhouette == other.Silhouette && vin == other.vin && km == other.km;
}

void StatusVariableAssociee::Print(std::ostream& os) const {
    PrintObjectOpening(os, *this, "StatusVariableAssociee");
    os << "Variables associées :" << std::endl;
    for (const VariableAssociee& variable : variables)
        os << variable.GetLibelle() << "  " << variable.GetValeur() << "  " << variable.GetUnite() << std::endl;
    // A null phrase still gets its line, with nothing after the label, so the printed lines match
    // the phrase count.
    for (int i = 0; i < phrases.GetItemsInContainer(); ++i)
        os << "phrase : " << (phrases[i] ? *phrases[i] : std::string()) << std::endl;
}

bool StatusVariableAssociee::operator==(const StatusVariableAssociee& other) const {
    return variables == other.variables && phrases == other.phrases;
}

// The file name and etat_jdd are not printed.
void StatusLireJDD::Print(std::ostream& os) const { os << "StatusLireJDD\nm_journal=\n" << m_journal << "\n"; }
