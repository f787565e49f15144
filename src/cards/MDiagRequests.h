#pragma once
// Requests of the system diagnosis (ZAVUZEV): to the MDiag module (reset, start a tree, record a
// symptom state, end a tree) and to its screens (waiting window, notification, symptom list,
// family found, closing of the windows). The waiting window, the notification and the symptom
// list print the base line only.
#include "base/Key.h"
#include "base/ListString.h"
#include "cards/CopyStrings.h"
#include "cards/IdCard.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class Contexte;
class Trace;

// Code 30: a waiting window with a progress bar.
class ParamIfcAttente : public GivenParam {
public:
    ParamIfcAttente() { code = IdCard::_ZAVUZEV_ATTENTE; }

    ParamIfcAttente* NewEmpty() const override { return new ParamIfcAttente; }

    int wait_value_1 = -1; // handed to the waiting window after its texts
    int wait_value_2 = -1;
    std::string wait_text_1;
    std::string wait_text_2;
    SetOfKey keys; // Key::_PREV enables the previous-page key
};

// Code 31: a text window with a message.
class ParamIfcNotification : public GivenParam {
public:
    ParamIfcNotification() { code = IdCard::_IFC_NOTIFICATION; }

    ParamIfcNotification* NewEmpty() const override { return new ParamIfcNotification; }

    std::string message;             // '@' starts phrase markup
    CopiedStrings lines{17, 0, 16};    // shown when message is empty
    std::string title;               // second text of the window
    CopiedStrings item_lines{2, 0, 1}; // filled by the MDiag module
    SetOfKey keys;
    int wait_for_key = 1; // 1 answer with the key pressed; 0 answer at once and leave the window open
    int flag_2 = 0;
    int outcome = 0; // of the operation reported: 1 takes the cell's "YES" way, -1 its "NO" way
    int flag_4 = 0;
};

// Code 33: the symptoms to choose from.
class ParamIfcSymptomes : public GivenParam {
public:
    ParamIfcSymptomes() { code = IdCard::_ZAVUZEV_SYMPTOMES; }

    ParamIfcSymptomes* NewEmpty() const override { return new ParamIfcSymptomes; }

    CopiedStrings symptoms{2, 0, 256};
    int selected = -1; // the preselected symptom; -1 none
    std::string text;
    SetOfKey keys;
};

// Code 34: the ECU family found and its elementary faults.
class ParamIfcFamilleTrouvee : public GivenParam {
public:
    ParamIfcFamilleTrouvee() { code = IdCard::_ZAVUZEV_FAMILLE_TROUVEE; }

    ParamIfcFamilleTrouvee* NewEmpty() const override { return new ParamIfcFamilleTrouvee; }
    // Base line, "Pannes élémentaires :".
    void Print(std::ostream& os) const override;

    CopiedStrings faults{2, 0, 256};
    std::vector<int16_t> fault_values; // one per fault, same index
    std::string text_1;
    std::string text_2;
    SetOfKey keys;
};

// Code 35: the MDiag module resets its state.
class ParamResetMDiag : public GivenParam {
public:
    ParamResetMDiag() { code = IdCard::_RESET_MDIAG; }

    ParamResetMDiag* NewEmpty() const override { return new ParamResetMDiag; }
    void Print(std::ostream& os) const override;
};

// Code 36: the screen closes its system-diagnosis windows.
class ParamFinIHMZAVUZEV : public GivenParam {
public:
    ParamFinIHMZAVUZEV() { code = IdCard::_FINIHM_ZAVUZEV; }

    ParamFinIHMZAVUZEV* NewEmpty() const override { return new ParamFinIHMZAVUZEV; }
    void Print(std::ostream& os) const override;
};

// Code 39: start a system-diagnosis tree. The context and the trace writer are the engine's:
// the request only points to them.
class ParamLanceZAVUZEV : public GivenParam {
public:
    ParamLanceZAVUZEV() { code = IdCard::_LANCE_ZAVUZEV; }

    ParamLanceZAVUZEV* NewEmpty() const override { return new ParamLanceZAVUZEV; }
    void Print(std::ostream& os) const override;

    std::string famille;          // the ECU family of the tree
    std::string fonction;         // the cell's descriptor that begins with "PTE_"
    Contexte* contexte = nullptr; // borrowed
    Trace* trace = nullptr;       // borrowed
};

// Code 40: record the state of a symptom.
class ParamEtatSymptomeZAVUZEV : public GivenParam {
public:
    ParamEtatSymptomeZAVUZEV() { code = IdCard::_ETAT_SYMPTOME_ZAVUZEV; }

    ParamEtatSymptomeZAVUZEV* NewEmpty() const override { return new ParamEtatSymptomeZAVUZEV; }
    void Print(std::ostream& os) const override;

    std::string etat_symptome;
};

// Code 41: end of a system-diagnosis tree.
class ParamFinArbreZAVUZEV : public GivenParam {
public:
    ParamFinArbreZAVUZEV() { code = IdCard::_FIN_ARBRE_ZAVUZEV; }

    ParamFinArbreZAVUZEV* NewEmpty() const override { return new ParamFinArbreZAVUZEV; }
    void Print(std::ostream& os) const override;
};
