#pragma once
// The readers of a cell's execution part: parameter readings with their values, documented
// tests and harness channels.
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

class Exec_Textual_Methods : public Tree_Textual_Methods {
public:
    Exec_Textual_Methods() = default;
    ~Exec_Textual_Methods() override = default;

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

private:
    int LoadValeurParts(FullParam* p_pValue, bool p_bUnitAndMode);
    int LoadVoie(VoieTot* p_pChannel, const char* end);
};
