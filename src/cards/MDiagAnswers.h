#pragma once
// The answers of the system diagnosis (ZAVUZEV): StatusZAVUZEV, with which the MDiag module
// answers the engine, and the answers of the four ZAVUZEV screens to the MDiag module. Each holds
// its own key, touche_appuyee.
#include "base/Key.h"
#include "cards/Answers.h"

#include <ostream>
#include <string>

// The end of a system-diagnosis tree (code 41), answered with code 13, the code of the actuator
// test: read it with AnswerAs<StatusZAVUZEV>.
class StatusZAVUZEV : public CodedStatus<StatusZAVUZEV, Status, IdCard::_TESTACT> {
public:
    // The tree kind of a symptom tree.
    static constexpr int ARBRE_SYMPTOME = 6;

    void Print(std::ostream& os) const override;

    // Every field but the key's label.
    bool operator==(const StatusZAVUZEV& other) const;
    bool operator!=(const StatusZAVUZEV& other) const { return !(*this == other); }

    std::string arbre_symptome; // the symptom tree to run; empty for none
    std::string titre_arbre;
    int type_arbre = 0; // the kind the engine loads the tree with
    int ZAVUZEV_disponible = 1;
    Key touche_appuyee{0}; // the key that ended the operation
    int aller_cellule_suivante = 0;
};

// Code 30: the wait window.
class StatusIfcAttente : public CodedStatus<StatusIfcAttente, Status, IdCard::_ZAVUZEV_ATTENTE> {
public:
    void Print(std::ostream& os) const override;

    // Key codes and the flag.
    bool operator==(const StatusIfcAttente& other) const;
    bool operator!=(const StatusIfcAttente& other) const { return !(*this == other); }

    Key touche_appuyee{0};
    int is_timeout = 0; // 1 when the wait ran out; the key then stays _UNDEFINED
};

// Code 31: the notification window.
class StatusIfcNotification : public CodedStatus<StatusIfcNotification, Status, IdCard::_IFC_NOTIFICATION> {
public:
    void Print(std::ostream& os) const override;

    // Key codes.
    bool operator==(const StatusIfcNotification& other) const;
    bool operator!=(const StatusIfcNotification& other) const { return !(*this == other); }

    Key touche_appuyee{0};
};

// Code 32: nobody makes it.
class StatusIfcFonctions : public CodedStatus<StatusIfcFonctions, Status, 32> {
public:
    void Print(std::ostream& os) const override;

    // Key codes and the selected entry.
    bool operator==(const StatusIfcFonctions& other) const;
    bool operator!=(const StatusIfcFonctions& other) const { return !(*this == other); }

    Key touche_appuyee{0};
    int item_selectionne = 0;
};

// Code 33: the symptom list.
class StatusIfcSymptomes : public CodedStatus<StatusIfcSymptomes, Status, IdCard::_ZAVUZEV_SYMPTOMES> {
public:
    void Print(std::ostream& os) const override;

    // Key codes and the selected entry.
    bool operator==(const StatusIfcSymptomes& other) const;
    bool operator!=(const StatusIfcSymptomes& other) const { return !(*this == other); }

    Key touche_appuyee{0};    // _VALID, _PREV, _NO_ZAVUZEV or _RESTART
    int item_selectionne = 0; // the symptom selected with _VALID, from 0
};

// Code 34: the family-found list.
class StatusIfcFamilleTrouvee : public CodedStatus<StatusIfcFamilleTrouvee, Status, IdCard::_ZAVUZEV_FAMILLE_TROUVEE> {
public:
    void Print(std::ostream& os) const override;

    // Key codes and the selected entry.
    bool operator==(const StatusIfcFamilleTrouvee& other) const;
    bool operator!=(const StatusIfcFamilleTrouvee& other) const { return !(*this == other); }

    Key touche_appuyee{0};    // _VALID, _NEXT_ZAVUZEV, _NO_ZAVUZEV or _RESTART
    int item_selectionne = 0; // the family selected with _VALID, from 0
};
