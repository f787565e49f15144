// The trace cards of the global test: copied out of their cards, kept waiting in the trace
// manager, and stored after the global test's own card. Storing a fault card also writes the
// ECU's result into the new-vehicle report when one is being written.
#include "dispatch/TraceCards.h"

#include "cards/Answers.h"
#include "cards/CodeDefault.h"
#include "cards/LectureZi.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "runtime/debug.h"
#include "tree/CellContent.h"
#include "tree/Tree.h"

#include <cassert>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

DebugStream& Out() { return DebugStream::acqFlux("CTraceManager"); }

// The report elements of the global test: TESTGLOBAL, CALC_TG, LibelleDefaut, STATUT_CALC_TG.
constexpr int kElementTestGlobal = 2;
constexpr int kElementCalcTG = 14;
constexpr int kElementLibelleDefaut = 15;
constexpr int kElementStatutCalcTG = 34;
// The reference that the label of an unlisted fault carries.
constexpr const char* kLibelleNonRepertorie = "@P127858-THESAU";

const char* Flag(int p_iValue) { return TraceFlag(p_iValue); }

// Caller and addressee of the card, and the status fields of its answer.
void FillHeader(CTraceZiDef& p_Card, const IdCard& p_Fiche) {
    p_Card.SetAppelant(std::to_string(p_Fiche.caller));
    p_Card.SetAppele(std::to_string(p_Fiche.addressee));
    // The answer is read without a check: AddWaitingCard has already turned away cards that have
    // none.
    p_Card.SetStatus1(std::to_string(p_Fiche.answer->status_1));
    p_Card.SetStatus2(std::to_string(p_Fiche.answer->status_2));
}

// The items of a tag of the zone that are answers, joined by blanks; else the type's own value
// when it is one.
std::string ZoneValue(const TypeOfCalculo& p_Calculo, const char* p_pTag, const std::string& p_sOwn) {
    // The lines are copied into a temporary zone list because the search by tag is that class's
    // method. Items that are empty or UNDEFINED are passed over: 'A', UNDEFINED and 'B' give 'A
    // B'.
    ListInformationZi l_Zone;
    for (int i = 0; i < p_Calculo.Other_Descrs.GetItemsInContainer(); ++i)
        if (const std::string* l_pLine = p_Calculo.Other_Descrs[i]) l_Zone.StringArray::Add(new std::string(*l_pLine));
    const ListString l_Items = l_Zone.GetListe(p_pTag);
    std::string l_sValue;
    for (int i = 0; i < l_Items.GetItemsInContainer(); ++i) {
        const std::string* l_pItem = l_Items[i];
        if (!l_pItem || l_pItem->empty() || *l_pItem == TypeOfCalculo::UNDEFINED) continue;
        if (!l_sValue.empty()) l_sValue += ' ';
        l_sValue += *l_pItem;
    }
    if (!l_sValue.empty()) return l_sValue;
    // The type's own value is only the fallback, and one that is UNDEFINED or holds a '$' counts
    // as no value, so the result is empty.
    if (p_sOwn == TypeOfCalculo::UNDEFINED || p_sOwn.find('$') != std::string::npos) return std::string();
    return p_sOwn;
}

// Builds the identification card from the first ECU entry of the answer. When the answer is no
// such list, or the list is empty, the card still comes back with its header filled in.
CTraceZi* NewZi(const IdCard& p_Fiche) {
    auto* l_pCard = new CTraceZi;
    FillHeader(*l_pCard, p_Fiche);
    const auto* l_pListe = AnswerAs<StatusListe>(p_Fiche);
    if (!l_pListe || l_pListe->calculos.IsEmpty() || !l_pListe->calculos[0]) return l_pCard;
    const TypeOfCalculo& l_Calc = *l_pListe->calculos[0];
    l_pCard->SetFamily(l_Calc.Familly);
    l_pCard->SetAccurateType(ZoneEcuName(l_Calc));
    l_pCard->SetIdentMoteur(ZoneEngine(l_Calc));
    for (int i = 0; i < l_Calc.Other_Descrs.GetItemsInContainer(); ++i)
        if (const std::string* l_pLine = l_Calc.Other_Descrs[i]) l_pCard->AddLigne(*l_pLine);
    return l_pCard;
}

// Builds the fault card in two steps: the request gives family, ECU name and label source, then
// the answer gives the faults. The family has to be set first, because it picks the matching group
// in the answer.
CTraceDef* NewDef(const IdCard& p_Fiche) {
    auto* l_pCard = new CTraceDef;
    FillHeader(*l_pCard, p_Fiche);
    std::string l_sCalculo;
    if (const auto* l_pParam = dynamic_cast<const ParamLectureDef*>(p_Fiche.request)) {
        l_pCard->SetFamily(l_pParam->m_Calculo.Familly);
        l_sCalculo = l_pParam->m_Calculo.AccurateType;
        // The vehicle code is the vehicle's internal name, not its commercial type.
        const std::string& l_sVehicule = l_pParam->m_Car.m_sInternalName;
        // Some names depend on the vehicle. An empty type for family ABRASR on an R8 becomes
        // 'ABS/ESP', and 'TO_INALFA' on HX or HXCAN gets the family in front, so that family F
        // gives 'F-TO_INALFA'.
        if (l_sCalculo.empty() && l_pCard->GetFamily() == "ABRASR" && l_sVehicule == "R8") l_sCalculo = "ABS/ESP";
        if (l_sCalculo == "TO_INALFA" && (l_sVehicule == "HX" || l_sVehicule == "HXCAN"))
            l_sCalculo = l_pCard->GetFamily() + "-TO_INALFA";
        l_pCard->SetSourceLibelle(l_pParam->label_source);
    }
    l_pCard->SetCalculo(l_sCalculo);
    // A reading that could not run answers with a plain list: no faults, no journal.
    const auto* l_pDefauts = AnswerAs<StatusDoubleListe>(p_Fiche);
    if (!l_pDefauts) {
        l_pCard->SetHasJDD("0");
        return l_pCard;
    }
    const AllDef& l_All = l_pDefauts->defauts;
    for (int i = 0; i < l_All.GetItemsInContainer(); ++i) {
        CalculoFlaws* l_pFlaws = l_All[i];
        // Groups of other families are left out. The count stored below is the group's size, null
        // entries included, while the loop adds no fault for a null entry.
        if (!l_pFlaws || l_pFlaws->Familly != l_pCard->GetFamily()) continue;
        l_pCard->SetNbDef(std::to_string(l_pFlaws->GetItemsInContainer()));
        for (int j = 0; j < l_pFlaws->GetItemsInContainer(); ++j) {
            const CodeDefault* l_pDef = (*l_pFlaws)[j];
            if (!l_pDef) continue;
            auto* l_pTr = new CTrDef;
            l_pTr->SetCodeMethode(l_pDef->GetCodeMethode());
            l_pTr->SetPcode(l_pDef->GetPcode());
            const TraceShownFault l_Shown = TraceFaultAsShown(*l_pDef, nullptr);
            l_pTr->SetLibelle(l_Shown.libelle);
            l_pTr->SetVarAss(Flag(l_pDef->IsVariablesAssociees()));
            l_pTr->SetCaracterisation(l_pDef->GetCaracterisation());
            l_pTr->SetDistant(l_Shown.distant);
            l_pTr->SetPermanent(l_Shown.permanent);
            l_pTr->SetNonRepertorie(Flag(l_pDef->IsNonRepertorie()));
            l_pCard->AddDefaut(l_pTr);
        }
    }
    l_pCard->SetHasJDD(std::to_string(l_pDefauts->m_jdd_present));
    return l_pCard;
}

CTraceVA* NewVA(const IdCard& p_Fiche) {
    auto* l_pCard = new CTraceVA;
    FillHeader(*l_pCard, p_Fiche);
    if (const auto* l_pParam = dynamic_cast<const ParamVariableAssociee*>(p_Fiche.request))
        l_pCard->SetIndexDefaut(std::to_string(l_pParam->index_defaut));
    const auto* l_pVA = AnswerAs<StatusVariableAssociee>(p_Fiche);
    if (!l_pVA) return l_pCard;
    for (const VariableAssociee& v : l_pVA->variables)
        l_pCard->AddVariable(new CTrVA(v.GetLibelle(), v.GetValeur(), v.GetUnite()));
    for (int i = 0; i < l_pVA->phrases.GetItemsInContainer(); ++i)
        if (const std::string* l_pLine = l_pVA->phrases[i]) l_pCard->AddLigne(*l_pLine);
    return l_pCard;
}

// The fault's sentences as the screen showed them, in the sentence form: the phrases they are
// made of.
std::string RawSentences(CodeDefault& p_Def) {
    const ListString* l_pSentences = p_Def.GetSentences();
    return l_pSentences ? TraceSentences(l_pSentences->GetRawStrings()) : std::string();
}

} // namespace

// Turns a raw line into label markup: it first cuts the line into name and text items, then writes
// them in order. '$PH$12$PR$5. $PH$7' becomes '@P12-THESAU@\*5@T.@\+@P7-THESAU@T.', where the
// value's closing full stop is replaced by the markup's own.
std::string TraceSentences(const std::string& p_sRaw) {
    // The items of the raw form: a name ("PH", "PR", "TL", "ET") and its text.
    std::vector<std::pair<std::string, std::string>> l_Items;
    for (size_t l_iAt = p_sRaw.find('$'); l_iAt != std::string::npos;) {
        // An item runs from one '$' to the next but one: in '$PH$123$TL$abc' the name is 'PH', the
        // text '123', and the search goes on at the '$' before 'TL'. Text ahead of the first '$'
        // belongs to no item, nor does a last '$' with none after it.
        const size_t l_iName = p_sRaw.find('$', l_iAt + 1);
        if (l_iName == std::string::npos) break;
        const size_t l_iNext = p_sRaw.find('$', l_iName + 1);
        l_Items.emplace_back(
            p_sRaw.substr(l_iAt + 1, l_iName - l_iAt - 1),
            p_sRaw.substr(l_iName + 1, l_iNext == std::string::npos ? l_iNext : l_iNext - l_iName - 1));
        l_iAt = l_iNext;
    }
    // A line that holds no item is in its own form already (a label of the label base).
    if (l_Items.empty()) return p_sRaw;
    // A phrase followed by another phrase, or by nothing, ends its sentence, as on the screen; a
    // phrase's value ended by a full stop ends it too. A blank stands between sentences and around
    // free texts.
    auto l_Literal = [](const std::string& p_sText) {
        // '@' opens a markup code, so one inside a value or free text is doubled: 'a@b' is written
        // 'a@@b'.
        std::string l_sOut;
        for (char c : p_sText)
            l_sOut += c == '@' ? std::string("@@") : std::string(1, c);
        return l_sOut;
    };
    std::string l_sMarkup;
    // Remembers that a blank is owed before the next phrase or ET text; writing it late keeps a
    // line from ending in a blank.
    bool l_bBlank = false;
    for (size_t i = 0; i < l_Items.size(); ++i) {
        const auto& [l_sName, l_sText] = l_Items[i];
        const bool l_bLast = i + 1 == l_Items.size();
        bool l_bEnd = false;
        if (l_sName == "PH" || l_sName == "ET") {
            if (l_bBlank) l_sMarkup += "@\\+";
            l_bBlank = false;
            if (l_sName == "ET") {
                // This text goes in unchanged, without doubling '@', and the loop moves on, so it
                // adds no full stop.
                l_sMarkup += l_sText;
                continue;
            }
            // The number is rewritten from its value, so '0012' gives P12, and whatever follows
            // the digits is ignored.
            l_sMarkup += "@P" + std::to_string(std::strtol(l_sText.c_str(), nullptr, 10)) + "-THESAU";
            l_bEnd = l_bLast || l_Items[i + 1].first == "PH";
        } else if (l_sName == "PR") {
            std::string l_sValue = l_sText;
            // The length test guards the subtraction, which would wrap round for a value shorter
            // than two characters. '5. ' is written as '5' and the full stop is added below.
            l_bEnd = l_sValue.size() >= 2 && l_sValue.compare(l_sValue.size() - 2, 2, ". ") == 0;
            if (l_bEnd) l_sValue.erase(l_sValue.size() - 2);
            l_sMarkup += "@\\*" + l_Literal(l_sValue);
        } else if (l_sName == "TL") {
            // A free text writes its own blank unless it opens the line, so a blank owed from
            // before is not written twice.
            if (!l_sMarkup.empty()) l_sMarkup += "@\\+";
            l_sMarkup += "@T" + l_Literal(l_sText);
            l_bBlank = true;
            l_bEnd = l_bLast;
        }
        if (!l_bEnd) continue;
        l_sMarkup += "@T.";
        l_bBlank = true;
    }
    return l_sMarkup;
}

std::string TraceSentences(const StringArray& p_RawLines) {
    std::string l_sText;
    for (int i = 0; i < p_RawLines.GetItemsInContainer(); ++i) {
        const std::string* l_pLine = p_RawLines[i];
        const std::string l_sLine = l_pLine ? TraceSentences(*l_pLine) : std::string();
        // Null and empty lines are skipped before the separator is written, so no double or
        // leading blank appears between lines.
        if (l_sLine.empty()) continue;
        if (!l_sText.empty()) l_sText += "@\\+";
        l_sText += l_sLine;
    }
    return l_sText;
}

// Settles label, status and location of a fault as they were shown. What was read comes first; the
// displayed fault, when given, fills an empty label, first with its own label and then with its
// sentences.
TraceShownFault TraceFaultAsShown(const CodeDefault& p_Read, CodeDefault* p_pShown) {
    TraceShownFault l_Shown;
    l_Shown.libelle = p_Read.Getlibelle();
    if (l_Shown.libelle.empty() && p_pShown) {
        l_Shown.libelle = p_pShown->Getlibelle();
        if (l_Shown.libelle.empty()) l_Shown.libelle = RawSentences(*p_pShown);
    }
    int l_iStatut = p_Read.Getstatut();
    int l_iLocalisation = p_Read.GetLocalisation();
    int l_iStatutDit = E_STATUT_INDEFINI;
    int l_iLocalisationDite = E_LOC_INDEFINI;
    // A status or location worded in the label counts only where the reading left it undefined: an
    // undefined status with a label that says intermittent gives '0', but a status read as
    // permanent stays '1'.
    if (StatutDuLibelle(l_Shown.libelle, l_iStatutDit, l_iLocalisationDite)) {
        if (l_iStatut == E_STATUT_INDEFINI) l_iStatut = l_iStatutDit;
        if (l_iLocalisation == E_LOC_INDEFINI) l_iLocalisation = l_iLocalisationDite;
    }
    if (l_iStatut == E_STATUT_PERMANENT)
        l_Shown.permanent = "1";
    else if (l_iStatut == E_STATUT_FUGITIF)
        l_Shown.permanent = "0";
    const bool l_bDistant =
        p_Read.IsDistant() || (p_pShown && p_pShown->IsDistant()) || l_iLocalisation == E_LOC_DISTANT;
    l_Shown.distant = TraceFlag(l_bDistant);
    return l_Shown;
}

std::string ZoneEcuName(const TypeOfCalculo& p_Calculo) {
    return ZoneValue(p_Calculo, ListInformationZi::TAG_C, p_Calculo.AccurateType);
}

std::string ZoneEngine(const TypeOfCalculo& p_Calculo) {
    return ZoneValue(p_Calculo, ListInformationZi::TAG_M, p_Calculo.TypeMoteur);
}

int TraceKeyCode(const Status* p_pAnswer) {
    if (const auto* l_pKey = AnswerAs<StatusWithHitKey>(p_pAnswer)) return l_pKey->GetHitKey().code;
    return 0;
}

namespace {
// The family of a waiting zone or fault reading; empty for the other cards.
const std::string& WaitingFamily(const CTraceZiDef& p_Card) {
    static const std::string kNone;
    // The casts rely on the flags, so a flag may be set only in a card of that very class.
    if (p_Card.GetIsZi()) return static_cast<const CTraceZi&>(p_Card).GetFamily();
    if (p_Card.GetIsDef()) return static_cast<const CTraceDef&>(p_Card).GetFamily();
    return kNone;
}
} // namespace

void CTraceManager::AddWaitingCard(IdCard* pFiche) {
    assert(pFiche != nullptr && "pFiche != NULL");
    // Holds in builds without assertions too; the code below reads request and answer without
    // checking them.
    if (!pFiche || !pFiche->request || !pFiche->answer) return;
    CTraceZiDef* l_pCard = nullptr;
    switch (pFiche->request->code) {
    case IdCard::_LECTUREZI:
        l_pCard = NewZi(*pFiche);
        break;
    case IdCard::_LECTUREDEF:
        l_pCard = NewDef(*pFiche);
        break;
    case IdCard::_VARIABLE_ASSOCIEE:
        l_pCard = NewVA(*pFiche);
        break;
    default:
        return;
    }
    Out() << "CTraceManager::AddWaitingCard " << pFiche->request->code << "\n";
    // A family read again before the screen is answered (its complete reading, F11) is kept as read
    // last, in the place of its first reading: the print lists each family once, as it was shown.
    const std::string& l_sFamille = WaitingFamily(*l_pCard);
    // Cards match on kind and family, so a zone and a fault card of one family both stay. With
    // zone A, fault A and fault B waiting, a new fault A takes the second place. Cards without a
    // family skip the search and are added at the end.
    for (int i = 0; !l_sFamille.empty() && i < m_WaitingCards.GetItemsInContainer(); ++i) {
        CTraceZiDef* l_pAncienne = m_WaitingCards[i];
        if (!l_pAncienne || l_pAncienne->GetIsZi() != l_pCard->GetIsZi() ||
            l_pAncienne->GetIsDef() != l_pCard->GetIsDef() || WaitingFamily(*l_pAncienne) != l_sFamille)
            continue;
        // The slot takes the new card before the old one is deleted, so the list never points at a
        // destroyed card. l_sFamille belongs to the new card and stays valid.
        m_WaitingCards[i] = l_pCard;
        delete l_pAncienne;
        return;
    }
    AddCard(l_pCard);
}

void CTraceManager::StoreWaitingCards(int expected) {
    Out() << "CTraceManager::StoreWaitingCards " << expected << "\n";
    int l_iStored = 0;
    while (!m_WaitingCards.IsEmpty()) {
        CTraceZiDef* l_pCard = m_WaitingCards[0];
        // The card leaves the list before it is stored and is deleted here, so Detach must not
        // destroy it. Each turn shortens the list, which ends the loop.
        m_WaitingCards.Detach(0);
        if (l_pCard && l_pCard->GetIsZi()) {
            StoreCard(static_cast<CTraceZi*>(l_pCard));
            ++l_iStored;
        } else if (l_pCard && l_pCard->GetIsDef()) {
            StoreCard(static_cast<CTraceDef*>(l_pCard));
        } else if (l_pCard && l_pCard->GetIsVA()) {
            StoreCard(static_cast<CTraceVA*>(l_pCard));
        }
        delete l_pCard;
    }
    if (expected == -1) return;
    // Only identification cards are counted: with 3 expected and 1 stored, two empty ones follow;
    // with more stored than expected, none.
    for (; l_iStored < expected; ++l_iStored) {
        CTraceZi l_Empty;
        StoreCard(&l_Empty);
    }
}

namespace {
void StoreHeader(CTraceManager& p_Trace, const CTraceZiDef& p_Card) {
    p_Trace.TStore(2, 1, p_Card.GetAppelant());
    p_Trace.TStore(2, 2, p_Card.GetAppele());
    p_Trace.TStore(2, 3, p_Card.GetStatus1());
    p_Trace.TStore(2, 4, p_Card.GetStatus2());
}
} // namespace

int CTraceManager::StoreCard(CTraceZi* p_Card) {
    assert(p_Card != nullptr && "p_Card != NULL");
    if (!p_Card) return 0;
    // The records of a card are nested: level 1 opens, level 2 opens within it, and they close in
    // reverse, so each FIN matches its DEBUT.
    TStore(1, 1, "DEBUT");
    TStore(2, 100, "DEBUT");
    StoreHeader(*this, *p_Card);
    TStore(3, 12, p_Card->GetFamily());
    TStore(3, 19, p_Card->GetAccurateType());
    TStore(3, 20, p_Card->GetIdentMoteur());
    for (const std::string& l_sLigne : p_Card->GetLignes())
        TStore(3, 7, l_sLigne);
    TStore(2, 100, "FIN");
    return TStore(1, 1, "FIN");
}

void CTraceManager::StoreCard(CTraceDef* p_Card) {
    assert(p_Card != nullptr && "p_Card != NULL");
    if (!p_Card) return;
    CFacadePVN l_oPVN;
    const std::string& l_sCalculo = p_Card->GetCalculo();
    // Without an ECU name the card goes to the trace only, and nothing is written to the report.
    // The outer element is opened before the inner one.
    if (!l_sCalculo.empty()) {
        l_oPVN.startTraceElement(kElementTestGlobal);
        l_oPVN.startTraceElement(kElementCalcTG, l_sCalculo);
    }
    TStore(1, 3, "DEBUT");
    TStore(2, 102, "DEBUT");
    StoreHeader(*this, *p_Card);
    TStore(3, 12, p_Card->GetFamily());
    TStore(3, 19, l_sCalculo);
    TStore(3, 136, p_Card->GetSourceLibelle());
    TStore(3, 21, p_Card->GetNbDef());
    TStore(3, 22, p_Card->GetHasJDD());
    TStore(3, kChampLectureDefauts, kLectureTelleQueMontree);
    bool l_bReported = false;
    const TIArrayAsVector<CTrDef>& l_Defauts = p_Card->GetDefauts();
    for (int i = 0; i < l_Defauts.GetItemsInContainer(); ++i) {
        const CTrDef* l_pDef = l_Defauts[i];
        if (!l_pDef) continue;
        // Only a labelled permanent fault reaches the report, and only while one is being written;
        // the other faults are still stored in the trace below.
        if (l_oPVN.getModePVN() != 0 && !l_sCalculo.empty() && !l_pDef->GetLibelle().empty() &&
            l_pDef->GetPermanent() == "1") {
            l_oPVN.storeTraceElement(kElementLibelleDefaut, l_pDef->GetLibelle());
            // An unlisted fault appears in the report but as 'OK'. It also counts as reported, so
            // the passed entry at the end is not added.
            const bool l_bNonRep = l_pDef->GetLibelle().find(kLibelleNonRepertorie) != std::string::npos;
            l_oPVN.storeTraceElement(kElementStatutCalcTG, l_bNonRep ? "OK" : "NOK");
            l_bReported = true;
        }
        // All eight fields are stored for each fault, empty ones too, so that the values of one
        // code keep the order of the faults and the n-th of each belong together.
        TStore(3, 18, l_pDef->GetCodeMethode());
        TStore(3, 23, l_pDef->GetCaracterisation());
        TStore(3, 116, l_pDef->GetPcode());
        TStore(3, 103, l_pDef->GetLibelle());
        TStore(3, 24, l_pDef->GetVarAss());
        TStore(3, 25, l_pDef->GetDistant());
        TStore(3, 126, l_pDef->GetPermanent());
        TStore(3, 117, l_pDef->GetNonRepertorie());
    }
    TStore(2, 102, "FIN");
    TStore(1, 3, "FIN");
    const int l_iMode = l_oPVN.getModePVN();
    if (l_sCalculo.empty() || l_iMode == 0) return;
    if (!l_bReported) {
        // No failing fault: the ECU passed.
        CSentenceExpander l_oExpander;
        l_oExpander.setTextFormat(2);
        l_oExpander.clearText();
        l_oExpander.concatCodeAndSymbol(l_iMode == 3 ? 132825 : 128150, 46, "THESAU");
        l_oPVN.storeTraceElement(kElementLibelleDefaut, l_oExpander.getRawData());
        l_oPVN.storeTraceElement(kElementStatutCalcTG, "OK");
    }
    l_oPVN.endTraceElement(kElementCalcTG);
    l_oPVN.endTraceElement(kElementTestGlobal);
}

int CTraceManager::StoreCard(CTraceVA* p_Card) {
    assert(p_Card != nullptr && "p_Card != NULL");
    if (!p_Card) return 0;
    TStore(1, 25, "DEBUT");
    TStore(2, 107, "DEBUT");
    StoreHeader(*this, *p_Card);
    TStore(3, 33, p_Card->GetIndexDefaut());
    const TIArrayAsVector<CTrVA>& l_Variables = p_Card->GetVariables();
    for (int i = 0; i < l_Variables.GetItemsInContainer(); ++i) {
        const CTrVA* l_pVA = l_Variables[i];
        if (!l_pVA) continue;
        // A variable takes three records in a fixed order; a null entry stores none, so the three
        // series stay in step.
        TStore(3, 34, l_pVA->GetLibelle());
        TStore(3, 35, l_pVA->GetValeur());
        TStore(3, 36, l_pVA->GetUnite());
    }
    const ListString& l_Lignes = p_Card->GetLignes();
    for (int i = 0; i < l_Lignes.GetItemsInContainer(); ++i)
        if (const std::string* l_pLine = l_Lignes[i]) TStore(3, 4, *l_pLine);
    TStore(2, 107, "FIN");
    return TStore(1, 25, "FIN");
}

std::string TraceCommandWords(const ListString& p_Own, const TreeCell* p_pCell) {
    // The command's own words win; the cell's text is used only when they come out empty, and
    // without a cell or content the result is empty.
    std::string l_sWords = TraceSentences(p_Own.GetRawStrings());
    if (l_sWords.empty() && p_pCell && p_pCell->Content)
        l_sWords = TraceSentences(p_pCell->Content->Texte.Lines.GetRawStrings());
    return l_sWords;
}
