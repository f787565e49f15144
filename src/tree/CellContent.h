#pragma once
// The parsed content of one tree cell: what it displays (text, images, help, menu), what it
// executes, what it adds to the context, its trace markers, what it launches, and the flags and
// texts of its one-line elements. The cell readers fill it when the engine first reaches the
// cell; the engine dispatches the cell by the parts that are set. The content owns everything
// its pointers hold.
#include "base/FormatSheet.h"
#include "base/HtmlFile.h"
#include "base/ListString.h"
#include "base/SGMLTextMultiLine.h"
#include "cards/ContexteItems.h"
#include "framework/containers.h"
#include "tree/Exec.h"
#include "tree/Help.h"
#include "tree/MenuOne.h"
#include "tree/Trace.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

// The images of a cell, in reading order; the set owns them.
class SetOfImages : public TIArrayAsVector<Image> {
public:
    SetOfImages() : TIArrayAsVector<Image>(2, 0, 66) {}
    // Copies of the source's images from its last to its first: the copy holds them reversed.
    SetOfImages(const SetOfImages& other);
    SetOfImages& operator=(const SetOfImages& other) {
        Copy(&other);
        return *this;
    }
    virtual ~SetOfImages() = default;

    // Replaces the images as the copy constructor does; 0 without a source, else 1.
    int Copy(const SetOfImages* other);
    // Takes ownership; 1 when appended, 0 when the set cannot grow.
    int Add(Image* image) { return TIArrayAsVector<Image>::Add(image); }

    // The same number of images, and every image of the other set found in this one.
    int operator==(const SetOfImages& other) const;
    int operator!=(const SetOfImages& other) const { return *this == other ? 0 : 1; }

    void Print(std::ostream& os) const;
};

// What the cell displays.
class UsualContent {
public:
    SetOfImages Images; // "<img"
    TFormatSheet Texte; // "<par>" and "<lis"
};

class Former_Usual {
public:
    int32_t HelpAvailable = 0;     // set by the key builder
    std::unique_ptr<Help> Aide;    // "<aide"
    std::unique_ptr<MenuOne> Menu; // the body of a menu cell ("<mlien")
};

class ExecContent {
public:
    Exec ExecDatas;
};

class ContexteContent {
public:
    Ajout_Contexte AjoutContexte; // "<ajoutcontexte"
};

// A launch element ("<lance").
class Lance {
public:
    int32_t Flag = 0;               // 1 once the element was read
    std::string Type = "UNDEFINED"; // its "type" attribute
};

// The launch of a system-diagnosis tree ("<zavuzev").
class LanceZAVUZEV {
public:
    ListString texte;
    std::string famille;
    std::string fonction; // the function description
};

// The state of a symptom ("<etatsymptome").
class EtatSymptomeZAVUZEV {
public:
    ListString texte;
    std::string type;
};

class TCellContent : public UsualContent,
                     public Former_Usual,
                     public ExecContent,
                     public ContexteContent,
                     public Marqueur_Trace,
                     public Lance {
public:
    TCellContent() = default;
    TCellContent(const TCellContent&) = delete;
    TCellContent& operator=(const TCellContent&) = delete;
    ~TCellContent() override = default;

    // "HELP" and its text, "Menu", "Other text " and the text lines, then the images.
    void Print(std::ostream& os) const;

    int32_t Vide = 0;                                  // "<vide>"
    int32_t VisuMemoTep = 0;                           // "<visumemotep"
    std::unique_ptr<LanceZAVUZEV> LanceZavuzev;        // "<zavuzev"
    std::unique_ptr<EtatSymptomeZAVUZEV> EtatSymptome; // "<etatsymptome"
    std::string LienInet;                              // the link of "<inet"
    std::string ActionPVN;                             // the action of "<pvn"
    int32_t MajDistance = 0;                           // "<majdistance"
    int32_t VehInterne = 0;                            // "<vehinterne"
    std::string Veh;                                   // its "veh" attribute
    int32_t Prise16V = 0;                              // its "prise16v" attribute is "oui"
    int32_t ConfigTelecodageAuto = 0;                  // "<configtelecodageauto"
    int32_t SaisieIdPDV = 0;                           // "<SaisieIdPDV"
    int32_t SaisieIdClient = 0;                        // "<SaisieIdClient"
    int32_t ChoixPays = 0;                             // "<choixpays"
    StringArray ListePays{33, 0, 32};                  // its countries (owned)
    int32_t HtmlFile = 0;                              // "<htm"
    std::unique_ptr<CHtmlFile> FichierHTML;            // its page
    std::string TypeDemandeAssistance;                 // the type of "<demandeassistance"
    int32_t FicheQualiteSaisie = 0;                    // "<fichequalite" of type "saisie"
    int32_t FicheQualiteAutre = 0;                     // "<fichequalite" of another type
    std::string OperationSurequipement;                // "<surequipement"
    std::string LcdvSurequipement;
    int32_t EcranInfo = 0;    // "<ecraninfo"
    int32_t TestBatterie = 0; // "<test_batterie"
    std::string ActionMPM;    // the action of "<mpmgraphiques"
};
