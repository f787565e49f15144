/*
 * Turns the tagged lines of a cell body into payload objects, walking them through the inherited
 * line index m_iIndex. A reader starts on its opening line, takes an attribute or text from it,
 * steps forward, hands nested elements to other readers and finally demands its closing tag. Since
 * they all move the same index, nested elements are accepted only in the order the code tests
 * them. The first failure goes back through the callers as -1 at once, leaving the index where
 * reading stopped; the small stepping helpers report 1 or 0 instead.
 */
#include "tree/ExecTextualMethods.h"

#include "base/DebugPrintf.h"
#include "base/Harness.h"
#include "base/StringTripperParams.h"
#include "base/Value.h"
#include "base/VehicleTypes.h"
#include "cards/LectPar.h"
#include "runtime/debug.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
void Trace(const char* text) { DebugPrintf("%s\n", text); }

// The text's leading integer (optional sign, then digits), 0 when none; kept within 32 bits.
int32_t LeadingInt(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the next multiplication well inside 64 bits, at most
        // 2147483647 * 10 + 9. So "99999999999" gives 2147483647, and the same text with a minus
        // gives -2147483647.
        if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// The text's leading real number, 0 when none or not finite.
float LeadingReal(const std::string& text) {
    const char* begin = text.data();
    // std::from_chars takes a minus but no plus sign, so a leading plus is stepped over by hand.
    // It skips no blanks either: "12.5 V" gives 12.5, while " 12.5" gives 0.
    if (!text.empty() && text[0] == '+') ++begin;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    (void)end;
    // from_chars also parses "inf" and "nan", hence the finite check; a number outside the range
    // of float comes back as an error.
    if (error != std::errc() || !std::isfinite(value)) return 0.0f;
    return value;
}

// An attribute of the line, "" when missing.
std::string Attribute(const char* line, const char* name) {
    std::string value;
    pStringTripperParams->ExtractParam(line, name, value, " >");
    // Whatever the extraction left in the string is dropped on error, so LeadingInt finds no
    // digits and gives 0 for a missing attribute.
    if (pStringTripperParams->m_iErreur) value.clear();
    return value;
}
} // namespace

const char* Exec_Textual_Methods::Line() const {
    const char* line = CurrentLine();
    return line ? line : "";
}

int Exec_Textual_Methods::Advance() {
    // The index may come to rest on LineCount(), one past the last line, but no step is taken from
    // there.
    if (m_iIndex >= LineCount()) return 0;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::NextCheck(const char* tag) {
    if (m_iIndex >= LineCount()) return 0;
    // The step comes before the check, so after a mismatch the index rests on the unexpected line,
    // no longer on the opening one.
    ++m_iIndex;
    return Check(tag);
}

int Exec_Textual_Methods::OneLine(const char* end) {
    // Two steps in all: with the opening line at 7, the closing line must be at 8 and the index
    // ends at 9.
    if (!NextCheck(end)) return 0;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::TagTextElement(const char* end, std::string& p_sText) {
    p_sText.clear();
    // The text must be taken before NextCheck moves the index. Unlike OneLine, success leaves the
    // index on the closing line, so the caller has to step past it.
    pStringTripperParams->GetTagText(Line(), p_sText);
    return NextCheck(end);
}

// ---------------------------------------------------------------- parameter readings

int Exec_Textual_Methods::LoadLectureParam(LectPar* p_pPayload) {
    if (m_iIndex >= LineCount()) return -1;
    ++m_iIndex;
    if (LoadValeur(&p_pPayload->value) <= 0) return -1;
    if (Starts("<famille")) {
        if (LoadFamille(&p_pPayload->calculo) < 1) return -1;
        p_pPayload->ecu_side = 1;
        p_pPayload->harness_side = 0;
    }
    // Tested independently of the family: if both elements are present, both are stored and the
    // harness flags win because they are written last.
    if (Starts("<faisceau")) {
        if (LoadFaisceau(&p_pPayload->faisceau) < 1) return -1;
        p_pPayload->ecu_side = 0;
        p_pPayload->harness_side = 1;
    }
    if (Starts("<testval")) {
        if (LoadTestVal(&p_pPayload->test) < 1) return -1;
        p_pPayload->has_test = 1;
        // Needs both the operator and the first bound, so it waits until the whole test is read. A
        // bound whose text holds no number also reads as 0 and takes this path.
        if (p_pPayload->test.test.operateur == TestParam::EGAL && p_pPayload->test.Ref1.value == 0.0f)
            p_pPayload->SetToleranceEgal();
    }
    const char* closing = nullptr;
    // The expected closing tag follows from the payload's kind, not from the opening line, so the
    // caller must set m_eTypeOperation before the call.
    switch (p_pPayload->m_eTypeOperation) {
    case 1:
        Trace("Fermeture balise : <lectureparam>");
        closing = "</lectureparam";
        break;
    case 2:
        Trace("Fermeture balise : <mpm>");
        closing = "</mpm";
        break;
    case 3:
        Trace("Fermeture balise : <tchgtcalclocal>");
        closing = "</tchgtcalclocal";
        break;
    default:
        DebugStream::acqFlux("Exec_Textual_Methods")
            .Format("%s%d\n\n", "Fermeture balise inconnue : ", static_cast<int>(p_pPayload->m_eTypeOperation));
        return -1;
    }
    if (!Check(closing)) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadFamille(TypeOfCalculo* p_pType) {
    std::string value;
    if (!TagTextElement("</famille", value)) {
        // The text is kept even when the closing line is wrong, as in the two readers below.
        p_pType->Familly = value;
        return -1;
    }
    p_pType->Familly = value;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadSysteme(TypeOfCalculo* p_pType) {
    std::string value;
    const int placed = TagTextElement("</systeme", value);
    p_pType->AccurateType = value;
    if (!placed) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadTypeMoteur(TypeOfCalculo* p_pType) {
    // Checks its own opening tag, which LoadFamille and LoadSysteme leave to their caller; on
    // another element it gives -1 without moving the index.
    if (!Check("<typemoteur")) return -1;
    std::string value;
    const int placed = TagTextElement("</typemoteur", value);
    p_pType->TypeMoteur = value;
    if (!placed) return -1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- values

int Exec_Textual_Methods::LoadValeurParts(FullParam* p_pValue, bool p_bUnitAndMode) {
    if (m_iIndex >= LineCount()) return -1;
    std::string classe;
    pStringTripperParams->ExtractParam(Line(), "classe", classe, " >");
    // A missing class does not fail the element: the type becomes "Error param" and reading goes
    // on.
    p_pValue->SetType(pStringTripperParams->m_iErreur ? std::string("Error param") : classe);
    ++m_iIndex;
    // Without the flag a "<unit" or "<mode" line is not consumed, so the closing check below meets
    // it and the value fails. With it, the order is unit, mode, val, each optional.
    if (p_bUnitAndMode && Starts("<unit") && LoadUnit(p_pValue) < 1) return -1;
    if (p_bUnitAndMode && Starts("<mode") && LoadMode(p_pValue) < 1) return -1;
    if (Starts("<val") && LoadVal(p_pValue) < 1) return -1;
    if (!Check("</valeur")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadValeur(FullParam* p_pValue) { return LoadValeurParts(p_pValue, true); }

int Exec_Textual_Methods::LoadTestValeur(FullParam* p_pValue) {
    Trace("Exec_Textual_Methods::LoadTestValeur(FullParam& TheValue)");
    return LoadValeurParts(p_pValue, false);
}

int Exec_Textual_Methods::LoadUnit(Unit* p_pUnit) {
    std::string text;
    pStringTripperParams->GetTagText(Line(), text);
    p_pUnit->Set(text);
    if (!NextCheck("</unit")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadMode(Mode* p_pMode) {
    std::string text;
    pStringTripperParams->GetTagText(Line(), text);
    p_pMode->mode = text;
    if (!NextCheck("</mode")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadVal(FullParam* p_pValue) {
    std::string text;
    pStringTripperParams->GetTagText(Line(), text);
    // "infini" is looked for anywhere in the text and takes priority over a number; otherwise
    // "12.5" gives 12.5.
    p_pValue->value = text.find("infini") != std::string::npos ? 200000.0f : LeadingReal(text);
    if (!NextCheck("</val")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadType(Param* p_pParam) {
    std::string text;
    pStringTripperParams->GetTagText(Line(), text);
    p_pParam->text = text;
    if (!NextCheck("</type")) return -1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- documented tests

int Exec_Textual_Methods::LoadTestVal(TestFromDoc* p_pTest) {
    if (m_iIndex >= LineCount()) return -1;
    std::string type;
    pStringTripperParams->ExtractParam(Line(), "type", type, " >");
    p_pTest->test.SetOperateur(pStringTripperParams->m_iErreur ? std::string() : type);
    ++m_iIndex;
    if (LoadValeur(&p_pTest->Ref1) < 1) return -1;
    // A second "<valeur" is the optional upper or other bound; when it is absent Ref2 keeps what
    // it held before the call.
    if (Starts("<valeur") && LoadValeur(&p_pTest->Ref2) < 1) return -1;
    if (Starts("<tolerance") && LoadTolerance(p_pTest->test.tolerance) < 1) return -1;
    if (!Check("</testval")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadTestValExecFunc(TestFromDoc* p_pTest) {
    if (m_iIndex >= LineCount()) return -1;
    std::string type;
    pStringTripperParams->ExtractParam(Line(), "type", type, " >");
    p_pTest->test.SetOperateur(pStringTripperParams->m_iErreur ? std::string() : type);
    Trace("(LoadTestValExecFunc");
    ++m_iIndex;
    if (LoadTestValeur(&p_pTest->Ref1) <= 0) {
        Trace("(LoadTestValeur(TheParams.Ref1)<=0)");
        return -1;
    }
    if (Starts("<valeur") && LoadTestValeur(&p_pTest->Ref2) < 1) return -1;
    if (!Check("</testval")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadTolerance(int32_t& p_iTolerance) {
    std::string text;
    if (!TagTextElement("</tolerance", text)) return -1;
    ++m_iIndex;
    // Written only once the closing line is confirmed, so a faulty element leaves the caller's
    // tolerance unchanged.
    p_iTolerance = LeadingInt(text);
    return 1;
}

// ---------------------------------------------------------------- harness

int Exec_Textual_Methods::LoadPlus() { return OneLine("</plus") ? 1 : -1; }
int Exec_Textual_Methods::LoadMoins() { return OneLine("</moins") ? 1 : -1; }
int Exec_Textual_Methods::LoadTrig() { return OneLine("</trig") ? 1 : -1; }

int Exec_Textual_Methods::LoadFaisceau(Faisceau* p_pHarness) {
    if (m_iIndex >= LineCount()) return -1;
    p_pHarness->channel_a.channel = LeadingInt(Attribute(Line(), "voiea"));
    p_pHarness->channel_b.channel = LeadingInt(Attribute(Line(), "voieb"));
    ++m_iIndex;
    // The supply, ground and trigger elements only raise their flags and never lower them, so the
    // harness must arrive with these cleared. Both polarities land on channel_a; channel_b
    // receives just its number.
    if (Starts("<plus")) {
        if (LoadPlus() < 1) return -1;
        p_pHarness->channel_a.to_battery = 1;
    }
    if (Starts("<moins")) {
        if (LoadMoins() < 1) return -1;
        p_pHarness->channel_a.to_ground = 1;
    }
    if (Starts("<trig")) {
        if (LoadTrig() < 1) return -1;
        p_pHarness->trigger = 1;
    }
    if (!Check("</faisceau")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadFrequence(int32_t& p_iOut) {
    std::string text;
    pStringTripperParams->GetTagText(Line(), text);
    // Stored before the closing line is checked, so the output changes even when the result is -1;
    // LoadRapport does the same.
    p_iOut = LeadingInt(text);
    if (!NextCheck("</frequence")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadRapport(int32_t& p_iOut) {
    std::string text;
    pStringTripperParams->GetTagText(Line(), text);
    p_iOut = LeadingInt(text);
    if (!NextCheck("</rapport")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadVoie(VoieTot* p_pChannel, const char* end) {
    if (m_iIndex >= LineCount()) return -1;
    p_pChannel->channel = LeadingInt(Attribute(Line(), "numero"));
    ++m_iIndex;
    // Exactly one polarity is required here, whereas LoadFaisceau accepts none or both. Each
    // branch writes both flags, so a reused payload keeps no stale polarity.
    if (Starts("<plus")) {
        if (LoadPlus() < 1) return -1;
        p_pChannel->to_ground = 0;
        p_pChannel->to_battery = 1;
    } else if (Starts("<moins")) {
        if (LoadMoins() < 1) return -1;
        p_pChannel->to_ground = 1;
        p_pChannel->to_battery = 0;
    } else {
        return -1;
    }
    if (Starts("<trig")) {
        if (LoadTrig() < 1) return -1;
        p_pChannel->trigger = 1;
    }
    if (Starts("<frequence")) {
        if (LoadFrequence(p_pChannel->frequency) < 1) return -1;
    } else {
        p_pChannel->frequency = 0;
    }
    if (Starts("<rapport")) {
        if (LoadRapport(p_pChannel->ratio) < 1) return -1;
    } else {
        // The default 50 applies only when the element is absent: a "<rapport" line without a
        // number gives 0.
        p_pChannel->ratio = 50;
    }
    if (!Check(end)) return -1;
    ++m_iIndex;
    return 1;
}

// Both channels share one layout and differ only in the closing tag that LoadVoie demands.
int Exec_Textual_Methods::LoadVoieA(VoieTot* p_pChannel) { return LoadVoie(p_pChannel, "</voiea"); }
int Exec_Textual_Methods::LoadVoieB(VoieTot* p_pChannel) { return LoadVoie(p_pChannel, "</voieb"); }
