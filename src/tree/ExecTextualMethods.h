#pragma once
// The readers of a cell's body: the dispatch of its tags (Load), the "<exec" block with its zone
// readings, fault readings and clearings, global tests, identification and remote download; the
// parameter readings with their values, documented tests and harness channels; coding, actuator
// tests and application functions; context additions, country choice, HTML pages and the
// system-diagnosis elements.
//
// Every reader starts on its element's first line and leaves the line index after its last
// line; it gives 1, or -1 for a faulty element (what was read before stays in the payload). An
// element is never read past the end of its block.
#include "tree/TreeTextualMethods.h"

#include <cstdint>

class FullParam;
class Unit;
class Mode;
class Param;
class TestFromDoc;
class Faisceau;
class VoieTot;
class LectPar;
class TypeOfCalculo;
class Exec;
class LectureZi;
class LectureZiFlash;
class Etat;
class TelechargementCalcDistance;
class cLectureDefauts;
class ClearDef;
class TestGlobal;
class EnvTelecodage;
class TestAct;
class ExecFuncAppli;
class Ajout_Contexte;
class Saisie;
class SetTypeMin;
class EltTypeMin;
class Charge;
class SetOfContexte_Items;
class Contexte_Items;
class TCellContent;
class LanceZAVUZEV;
class EtatSymptomeZAVUZEV;
class MesureAutonome;
class Contexte;
class TDictionnaire;
class ListString;

class Exec_Textual_Methods : public Tree_Textual_Methods {
public:
    Exec_Textual_Methods() = default;
    ~Exec_Textual_Methods() override = default;

    // Reads the whole cell body from the current line (its opening line) into the content: 1, or
    // -1 for a faulty body; a menu body ("<mlien") gives 1 or 0. The context decides the
    // "<partdiag" sections; isRES is 1 in a result cell.
    virtual int Load(TCellContent* p_pContent, Contexte* p_pContexte, TDictionnaire** p_ppDico, int p_iIsRES);

    // ------------------------------------------------------------ "<exec" and its elements
    int LoadExec(Exec* p_pExec, TDictionnaire** p_ppDico);
    int LoadLectureZi(LectureZi* p_pPayload, TDictionnaire** p_ppDico);
    int LoadLectureZiFlash(LectureZiFlash* p_pPayload, TDictionnaire** p_ppDico);
    int LoadEtat(Etat* p_pEtat, TDictionnaire** p_ppDico);
    int LoadArret(ListString* p_pList, TDictionnaire** p_ppDico);
    int LoadNonReco(ListString* p_pList, TDictionnaire** p_ppDico);
    int LoadErreur(ListString* p_pList, TDictionnaire** p_ppDico);
    int LoadSysteme(TypeOfCalculo* p_pType);
    int LoadTypeMoteur(TypeOfCalculo* p_pType);
    int LoadIdentification(Exec* p_pExec, TDictionnaire** p_ppDico);
    int LoadTchgtCalcDistance(TelechargementCalcDistance* p_pPayload);

    // ------------------------------------------------------------ fault reading and clearing
    int LoadLectureDef(cLectureDefauts* p_pPayload, TDictionnaire** p_ppDico);
    int LoadDef(cLectureDefauts* p_pPayload, int p_iTypeLibelle);
    int LoadEffacementDef(ClearDef* p_pPayload, TDictionnaire** p_ppDico);
    int LoadRetour(ClearDef* p_pPayload, TDictionnaire** p_ppDico);
    int LoadOk(ClearDef* p_pPayload, TDictionnaire** p_ppDico);
    int LoadNotOk(ClearDef* p_pPayload, TDictionnaire** p_ppDico);

    // ------------------------------------------------------------ global test
    int LoadTestGlobal(TestGlobal* p_pPayload, TDictionnaire** p_ppDico);
    int LoadTgFamille(TestGlobal* p_pPayload);
    int LoadFonction(TestGlobal* p_pPayload, TDictionnaire** p_ppDico);

    // ------------------------------------------------------------ coding, actuator tests, functions
    int LoadTelecodage(EnvTelecodage* p_pPayload, TDictionnaire** p_ppDico, int p_iIsRES);
    int LoadTestActionneur(TestAct* p_pPayload, TDictionnaire** p_ppDico, int p_iIsRES);
    int LoadExecFuncAppli(ExecFuncAppli* p_pPayload, TDictionnaire** p_ppDico, int p_iIsRES);

    // ------------------------------------------------------------ context, country, HTML, system diagnosis
    int LoadAjoutContexte(Ajout_Contexte* p_pAjout, TDictionnaire** p_ppDico);
    int LoadSaisie(Saisie* p_pSaisie, TDictionnaire** p_ppDico);
    int LoadListeMin(SetTypeMin* p_pList, TDictionnaire** p_ppDico);
    int LoadEltMin(EltTypeMin* p_pElt, TDictionnaire** p_ppDico);
    int LoadCharge(Charge* p_pCharge);
    int LoadDecharge();
    int LoadListeType(SetOfContexte_Items* p_pList);
    int LoadTypeTourisme(SetOfContexte_Items* p_pList);
    int LoadTypeUtilitaire(SetOfContexte_Items* p_pList);
    int LoadContexteItem(Contexte_Items* p_pItem);
    int LoadChoixPays(TCellContent* p_pContent);
    int LoadHTMLFile(TCellContent* p_pContent);
    int LoadEncodedText(std::string& p_sOut);
    using Tree_Textual_Methods::LoadEncodedText;
    int LoadZavuzev(LanceZAVUZEV* p_pPayload, TDictionnaire** p_ppDico);
    int LoadEtatSymptome(EtatSymptomeZAVUZEV* p_pPayload, TDictionnaire** p_ppDico);
    int LoadMesuAutonome(MesureAutonome* p_pPayload);

    // "<lectureparam", "<mpm" or "<tchgtcalclocal", by the payload's kind.
    int LoadLectureParam(LectPar* p_pPayload);

    int LoadValeur(FullParam* p_pValue);
    // The "<valeur" of an application function's test: no unit, no mode.
    int LoadTestValeur(FullParam* p_pValue);
    int LoadUnit(Unit* p_pUnit);
    int LoadMode(Mode* p_pMode);
    // 200000 for a text holding "infini".
    int LoadVal(FullParam* p_pValue);
    int LoadType(Param* p_pParam);

    int LoadTestVal(TestFromDoc* p_pTest);
    // An application function's test: one or two bounds without unit nor mode, and no tolerance.
    int LoadTestValExecFunc(TestFromDoc* p_pTest);
    int LoadTolerance(int32_t& p_iTolerance);

    int LoadFaisceau(Faisceau* p_pHarness);
    int LoadVoieA(VoieTot* p_pChannel);
    int LoadVoieB(VoieTot* p_pChannel);
    int LoadPlus();
    int LoadMoins();
    int LoadTrig();
    int LoadFrequence(int32_t& p_iOut);
    int LoadRapport(int32_t& p_iOut);

    // "<famille": the ECU family.
    int LoadFamille(TypeOfCalculo* p_pType);

protected:
    // The current line, or "" past the block.
    const char* Line() const;
    // Moves to the next line and checks that it begins with `tag`; 1, else 0.
    int NextCheck(const char* tag);
    // The one-line element whose closing line is `end`: 1 when in place.
    int OneLine(const char* end);
    // The text of the current line after its ">", then its closing line `end`.
    int TagTextElement(const char* end, std::string& p_sText);

    // Moves past the current line; 0 at the end of the block.
    int Advance();

private:
    int LoadValeurParts(FullParam* p_pValue, bool p_bUnitAndMode);
    int LoadVoie(VoieTot* p_pChannel, const char* end);
    // A zone reading from its opening line: paragraphs, its states (without a state list, none are
    // read), its ECU type (family "TOUS" when none is given), then its closing line `end`.
    int LoadZoneReading(ListString& p_Text, Etat* p_pEtat, TypeOfCalculo& p_Calculo, TDictionnaire** p_ppDico,
                        const char* end);
    // The "<par" paragraphs of a state text appended to the list, then its closing line `end`.
    int LoadEtatTexte(ListString* p_pList, TDictionnaire** p_ppDico, const char* end);
    // The closing line of an element whose end tag depends on the DTD version: `oldTag` under the
    // old DTD, `finalTag` under the final one, either (the old first) under the mixed one.
    int CheckClosingByDtd(const char* oldTag, const char* finalTag);
    // The entries of a vehicle-type list up to its closing line `end`, each of the category.
    int LoadTypeItems(SetOfContexte_Items* p_pList, const char* end, int32_t p_iCategory);
    // The "<par" paragraphs from the current line on, each appended to the text once read whole;
    // -1 at a faulty paragraph.
    int LoadParagraphs(ListString& p_Text, TDictionnaire** p_ppDico);
    // The "<par" paragraphs that open a system-diagnosis element (from its opening line) appended
    // to the text; -1 when the next line is no "<par" or a paragraph is faulty.
    int LoadOpeningPar(ListString& p_Text, TDictionnaire** p_ppDico);
};

// The reader that callers build: the whole dispatch of Exec_Textual_Methods.
class Textual_Methods : public Exec_Textual_Methods {
public:
    Textual_Methods() = default;
    ~Textual_Methods() override = default;
};
