#include "cards/MDiagRequests.h"

#include "cards/CopyStrings.h"

ParamIfcNotification::ParamIfcNotification(const ParamIfcNotification& other)
    : GivenParam(other), message(other.message), title(other.title), keys(other.keys), wait_for_key(other.wait_for_key),
      flag_2(other.flag_2), outcome(other.outcome), flag_4(other.flag_4) {
    CopyStrings(lines, other.lines);
    CopyStrings(item_lines, other.item_lines);
}

ParamIfcNotification& ParamIfcNotification::operator=(const ParamIfcNotification& other) {
    if (this == &other) return *this;
    GivenParam::operator=(other);
    message = other.message;
    lines.Flush();
    CopyStrings(lines, other.lines);
    title = other.title;
    item_lines.Flush();
    CopyStrings(item_lines, other.item_lines);
    keys = other.keys;
    wait_for_key = other.wait_for_key;
    flag_2 = other.flag_2;
    outcome = other.outcome;
    flag_4 = other.flag_4;
    return *this;
}

ParamIfcSymptomes::ParamIfcSymptomes(const ParamIfcSymptomes& other)
    : GivenParam(other), selected(other.selected), text(other.text), keys(other.keys) {
    CopyStrings(symptoms, other.symptoms);
}

ParamIfcSymptomes& ParamIfcSymptomes::operator=(const ParamIfcSymptomes& other) {
    if (this == &other) return *this;
    GivenParam::operator=(other);
    symptoms.Flush();
    CopyStrings(symptoms, other.symptoms);
    selected = other.selected;
    text = other.text;
    keys = other.keys;
    return *this;
}

ParamIfcFamilleTrouvee::ParamIfcFamilleTrouvee(const ParamIfcFamilleTrouvee& other)
    : GivenParam(other), fault_values(other.fault_values), text_1(other.text_1), text_2(other.text_2),
      keys(other.keys) {
    CopyStrings(faults, other.faults);
}

ParamIfcFamilleTrouvee& ParamIfcFamilleTrouvee::operator=(const ParamIfcFamilleTrouvee& other) {
    if (this == &other) return *this;
    GivenParam::operator=(other);
    faults.Flush();
    CopyStrings(faults, other.faults);
    fault_values = other.fault_values;
    text_1 = other.text_1;
    text_2 = other.text_2;
    keys = other.keys;
    return *this;
}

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

void ParamLanceZAVUZEV::Print(std::ostream& os) const {
    os << "ParamLanceZAVUZEV\n";
    os << "  famille=" << famille << "\n";
    os << "  fonction=" << fonction << "\n";
}

void ParamEtatSymptomeZAVUZEV::Print(std::ostream& os) const {
    os << "ParamEtatSymptomeZAVUZEV : etat_symptome=" << etat_symptome << "\n";
}

void ParamFinArbreZAVUZEV::Print(std::ostream& os) const { os << "ParamFinArbreZAVUZEV\n"; }
