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
class StatusZAVUZEV : public Status {
public:
    // The tree kind of a symptom tree.
    static constexpr int ARBRE_SYMPTOME = 6;

    StatusZAVUZEV() { code = IdCard::_TESTACT; }

    StatusZAVUZEV* NewEmpty() const override { return new StatusZAVUZEV; }
    StatusZAVUZEV* Clone() const override { return new StatusZAVUZEV(*this); }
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
class StatusIfcAttente : public Status {
public:
    StatusIfcAttente() { code = IdCard::_ZAVUZEV_ATTENTE; }

    StatusIfcAttente* NewEmpty() const override { return new StatusIfcAttente; }
    StatusIfcAttente* Clone() const override { return new StatusIfcAttente(*this); }
    void Print(std::ostream& os) const override;

    // Key codes and the flag.
    bool operator==(const StatusIfcAttente& other) const;
    bool operator!=(const StatusIfcAttente& other) const { return !(*this == other); }

    Key touche_appuyee{0};
    int is_timeout = 0; // 1 when the wait ran out; the key then stays _UNDEFINED
};

// Code 31: the notification window.
class StatusIfcNotification : public Status {
public:
    StatusIfcNotification() { code = IdCard::_IFC_NOTIFICATION; }

    StatusIfcNotification* NewEmpty() const override { return new StatusIfcNotification; }
    StatusIfcNotification* Clone() const override { return new StatusIfcNotification(*this); }
    void Print(std::ostream& os) const override;

    // Key codes.
    bool operator==(const StatusIfcNotification& other) const;
    bool operator!=(const StatusIfcNotification& other) const { return !(*this == other); }

    Key touche_appuyee{0};
};

// Code 32: nobody makes it.
class StatusIfcFonctions : public Status {
public:
    StatusIfcFonctions() { code = 32; }

    StatusIfcFonctions* NewEmpty() const override { return new StatusIfcFonctions; }
    StatusIfcFonctions* Clone() const override { return new StatusIfcFonctions(*this); }
    void Print(std::ostream& os) const override;

    // Key codes and the selected entry.
    bool operator==(const StatusIfcFonctions& other) const;
    bool operator!=(const StatusIfcFonctions& other) const { return !(*this == other); }

    Key touche_appuyee{0};
    int item_selectionne = 0;
};

// Code 33: the symptom list.
class StatusIfcSymptomes : public Status {
public:
    StatusIfcSymptomes() { code = IdCard::_ZAVUZEV_SYMPTOMES; }

    StatusIfcSymptomes* NewEmpty() const override { return new StatusIfcSymptomes; }
    StatusIfcSymptomes* Clone() const override { return new StatusIfcSymptomes(*this); }
    void Print(std::ostream& os) const override;

    // Key codes and the selected entry.
    bool operator==(const StatusIfcSymptomes& other) const;
    bool operator!=(const StatusIfcSymptomes& other) const { return !(*this == other); }

    Key touche_appuyee{0};    // _VALID, _PREV, _NO_ZAVUZEV or _RESTART
    int item_selectionne = 0; // the symptom selected with _VALID, from 0
};

// Code 34: the family-found list.
class StatusIfcFamilleTrouvee : public Status {
public:
    StatusIfcFamilleTrouvee() { code = IdCard::_ZAVUZEV_FAMILLE_TROUVEE; }

    StatusIfcFamilleTrouvee* NewEmpty() const override { return new StatusIfcFamilleTrouvee; }
    StatusIfcFamilleTrouvee* Clone() const override { return new StatusIfcFamilleTrouvee(*this); }
    void Print(std::ostream& os) const override;

    // Key codes and the selected entry.
    bool operator==(const StatusIfcFamilleTrouvee& other) const;
    bool operator!=(const StatusIfcFamilleTrouvee& other) const { return !(*this == other); }

    Key touche_appuyee{0};    // _VALID, _NEXT_ZAVUZEV, _NO_ZAVUZEV or _RESTART
    int item_selectionne = 0; // the family selected with _VALID, from 0
};
