/*
 * Writes system-diagnosis requests to a stream as text: some put a name or heading beside the base
 * line, while the tree and symptom-state requests leave that line out.
 */
#include "cards/MDiagRequests.h"

void ParamIfcFamilleTrouvee::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "Pannes élémentaires :\n";
}

void ParamResetMDiag::Print(std::ostream& os) const {
    os << "ParamResetMDiag\n";
    GivenParam::Print(os);
}

void ParamFinIHMZAVUZEV::Print(std::ostream& os) const {
    os << "ParamFinIHMZAVUZEV\n";
    GivenParam::Print(os);
}

// The borrowed contexte and trace pointers stay out of the text.
void ParamLanceZAVUZEV::Print(std::ostream& os) const {
    os << "ParamLanceZAVUZEV\n";
    os << "  famille=" << famille << "\n";
    os << "  fonction=" << fonction << "\n";
}

void ParamEtatSymptomeZAVUZEV::Print(std::ostream& os) const {
    os << "ParamEtatSymptomeZAVUZEV : etat_symptome=" << etat_symptome << "\n";
}

void ParamFinArbreZAVUZEV::Print(std::ostream& os) const { os << "ParamFinArbreZAVUZEV\n"; }
