// The session-trace writers of the screens' requests and of the diagnosis requests that the
// communication manager serves. An answer's fields are written only when the answer is of the
// class the writer reads; a reading that failed answers with another class and is written as a
// card with its status fields only.
#include "base/CModeRZ2000.h"
#include "cards/Answers.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/GlobalTestRequests.h"
#include "cards/JDD_Data.h"
#include "cards/MDiagAnswers.h"
#include "cards/MDiagRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "cards/cLectureDefauts.h"
#include "dispatch/TraceCards.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/globaldata.h"
#include "pvn/CFacadePVN.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "tracelib/InfoClient.h"
#include "tracelib/tracelib.h"
#include "tracelib/vinkm.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Exec.h"
#include "tree/Tree.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>

namespace {

// The request of the card as class T; null when it is of another class.
template <class T> const T* RequestAs(const IdCard* p_pCard) { return dynamic_cast<const T*>(p_pCard->request); }

// The line at that index of a list, empty when the list has none there.
std::string LineAt(const StringArray& p_List, int p_iIndex) {
    if (p_iIndex < 0 || p_iIndex >= p_List.GetItemsInContainer() || !p_List[p_iIndex]) return std::string();
    return *p_List[p_iIndex];
}

// Every present line of a list under one code.
void StoreLines(CTraceManager& p_Trace, int p_iCode, const StringArray& p_List) {
    for (int i = 0; i < p_List.GetItemsInContainer(); ++i)
        if (const std::string* l_pLine = p_List[i]) p_Trace.TStore(3, p_iCode, *l_pLine);
}

// The fault shown for the one read: same method code and characterisation; null when none is.
CodeDefault* ShownFault(CalculoFlaws& p_Shown, const CodeDefault& p_Read) {
    for (int i = 0; i < p_Shown.GetItemsInContainer(); ++i) {
        CodeDefault* l_pDef = p_Shown[i];
        if (l_pDef && l_pDef->GetCodeMethode() == p_Read.GetCodeMethode() &&
            l_pDef->GetCaracterisation() == p_Read.GetCaracterisation())
            return l_pDef;
    }
    return nullptr;
}

// The oil-change question of the DCU check.
constexpr const char* kQuestionVidange = "$PH$130430";

// A copy of the journal file read, made in the traces' folder under a name of its own: the name,
// or empty when there is no file or it could not be copied.
std::string CopieJournalTrace(const std::string& p_sFichier) {
    std::string l_sContenu;
    if (p_sFichier.empty() || !rt::ReadWholeFile(p_sFichier, l_sContenu)) return std::string();
    const std::string l_sDossier = rt::tracelib::TraceFolder();
    if (!l_sDossier.empty()) rt::CreateDirectories(l_sDossier);
    const std::string l_sChemin = rt::FreeFileName(l_sDossier + "JDD.BIN");
    if (!rt::CreateFileExclusive(l_sChemin, l_sContenu)) return std::string();
    return l_sChemin.substr(l_sChemin.find_last_of('\\') + 1);
}

// The vehicle's VIN (the one identified, else the desktop's vehicle in hand) and the total
// mileage the journal's screen showed head the trace when nothing of the session told them before.
void EnteteJournalTrace(const JDD_Data& p_Journal) {
    rt::tracelib::TraceFile l_Trace;
    rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), l_Trace);
    auto l_Vide = [&](int p_iCode) {
        const auto l_It = l_Trace.heading.find(p_iCode);
        return l_It == l_Trace.heading.end() || l_It->second.empty();
    };
    const CContext* l_pContext = ZORVANE_GlobalExternalData::gObj()->getContext();
    std::string l_sVin = l_pContext ? l_pContext->GetVIN() : std::string();
    CFacadeModeRZ2000 l_oMode;
    if (l_sVin.empty() && (l_oMode.WhichMode() & CModeRZ2000::MODE_PORTAIL)) {
        CInfoBurDiag l_oInfo;
        l_oMode.GetInfoBurDiag(l_oInfo);
        l_sVin = l_oInfo.getValue("shtNoVin=");
    }
    if (l_Vide(TRH_VIN) && !l_sVin.empty()) SetVIN(l_sVin);
    if (l_Vide(TRH_KM) && p_Journal.m_kmtotal != JDD_Data::kKmInconnu) SetKM(std::to_string(p_Journal.m_kmtotal));
}

// Whether the vehicle choice asked the technician about the 16-way socket of the type chosen: it
// asks for a type of the setup's list A that list B does not hold, unless the desktop's internal
// name of the vehicle is one the setup lists with the socket.
bool Prise16VoiesDemandee(const std::string& p_sType) {
    auto l_Holds = [](const char* p_pszKey, const std::string& p_sName) {
        std::string l_sList;
        LoadSetupVar(p_pszKey, "", l_sList);
        return !p_sName.empty() && l_sList.find(";" + p_sName + ";") != std::string::npos;
    };
    if (!l_Holds("ListePrise16VoiesA=", p_sType) || l_Holds("ListePrise16VoiesB=", p_sType)) return false;
    CInfoBurDiag l_oInfo;
    CFacadeModeRZ2000().GetInfoBurDiag(l_oInfo);
    return !l_Holds("NomsInternesPrise16Voies=", l_oInfo.getValue("ppsNomInterne="));
}

} // namespace

CalculoFlaws VOQ_Manager::FaultsAsShown(const CalculoFlaws& p_Read) {
    // The cell whose reading this is still stands: the engine reacts to the answer after it is
    // traced. Its documented faults are matched against a copy of those read, as the screen's are.
    CalculoFlaws l_Shown;
    const TreeCell* l_pCell = m_oMoteurSGML.Current_Cell;
    cLectureDefauts* l_pLecture =
        l_pCell && l_pCell->Content ? l_pCell->Content->ExecDatas.LectureDefauts.get() : nullptr;
    if (!l_pLecture || !l_pLecture->GetDefinition()) return l_Shown;
    CalculoFlaws l_Definition(*l_pLecture->GetDefinition());
    CalculoFlaws l_Read(p_Read);
    ListString l_Distants;
    if (l_Definition.GetSourceLibelle() == SOURCE_LIBELLE_DEF_GPC) l_Definition.GetLibelleDefautGPC(l_Read);
    if (Contexte* l_pContext = m_oMoteurSGML.Context) {
        const SetOfDescrs& l_Keys = l_pContext->GetDefautsDistants();
        for (int i = 0; i < l_Keys.GetItemsInContainer(); ++i)
            if (l_Keys[i]) l_Distants.Add(*l_Keys[i]);
    }
    l_Definition.SortOut(&l_Read, l_Shown, &l_Distants, 0);
    return l_Shown;
}

void VOQ_Manager::traceLectureDef(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 3, 102);
    const auto* l_pParam = RequestAs<ParamLectureDef>(p_pCard);
    if (l_pParam) {
        m_pTrace->TStore(3, 12, l_pParam->m_Calculo.Familly);
        m_pTrace->TStore(3, 19, l_pParam->m_Calculo.AccurateType);
        m_pTrace->TStore(3, 136, l_pParam->label_source);
    }
    m_pTrace->TStore(3, kChampLectureDefauts, kLectureTelleQueMontree);
    if (const auto* l_pAnswer = AnswerAs<StatusDoubleListe>(p_pCard)) {
        const AllDef& l_All = l_pAnswer->defauts;
        for (int i = 0; l_pParam && i < l_All.GetItemsInContainer(); ++i) {
            CalculoFlaws* l_pFlaws = l_All[i];
            if (!l_pFlaws || l_pFlaws->Familly != l_pParam->m_Calculo.Familly) continue;
            m_pTrace->TStore(3, 21, l_pFlaws->GetItemsInContainer());
            CalculoFlaws l_Shown = FaultsAsShown(*l_pFlaws);
            for (int j = 0; j < l_pFlaws->GetItemsInContainer(); ++j) {
                const CodeDefault* l_pDef = (*l_pFlaws)[j];
                if (!l_pDef) continue;
                const TraceShownFault l_Fault = TraceFaultAsShown(*l_pDef, ShownFault(l_Shown, *l_pDef));
                m_pTrace->TStore(3, 18, l_pDef->GetCodeMethode());
                m_pTrace->TStore(3, 23, l_pDef->GetCaracterisation());
                m_pTrace->TStore(3, 116, l_pDef->GetPcode());
                m_pTrace->TStore(3, 103, l_Fault.libelle);
                m_pTrace->TStore(3, 24, TraceFlag(l_pDef->IsVariablesAssociees()));
                m_pTrace->TStore(3, 25, l_Fault.distant);
                m_pTrace->TStore(3, 126, l_Fault.permanent);
                m_pTrace->TStore(3, 117, TraceFlag(l_pDef->IsNonRepertorie()));
            }
        }
        m_pTrace->TStore(3, 22, l_pAnswer->m_jdd_present);
    }
    TraceCardEnd(3, 102);
}

void VOQ_Manager::traceDisplayMenu(IdCard* p_pCard) {
    std::string l_sTree;
    if (g_sLastTracedTree != m_oMoteurSGML.Last_Tree_Name) {
        l_sTree = m_oMoteurSGML.Last_Tree_Name;
        g_sLastTracedTree = l_sTree;
    }
    WriteMenuBlock(p_pCard, l_sTree);
}

void VOQ_Manager::WriteMenuBlock(IdCard* p_pCard, const std::string& p_sTree) {
    assert(m_pTrace != nullptr && "m_pTrace != NULL");
    m_pTrace->TStore(1, 9, "DEBUT");
    m_pTrace->TStore(2, 1, "DEBUT");
    m_pTrace->TStore(2, 1, p_pCard->caller);
    m_pTrace->TStore(2, 2, p_pCard->addressee);
    if (p_pCard->answer) {
        m_pTrace->TStore(2, 3, p_pCard->answer->status_1);
        m_pTrace->TStore(2, 4, p_pCard->answer->status_2);
    }
    const auto* l_pAnswer = AnswerAs<StatusDisplayMenu>(p_pCard);
    const int l_iChoix = l_pAnswer ? l_pAnswer->item : 0;
    if (!p_sTree.empty()) m_pTrace->TStore(3, 1, p_sTree);
    if (l_pAnswer && !l_pAnswer->langue.empty()) {
        // The interface language changed from the menu, which answers F1 to be shown again in
        // it: the change is what the technician did, no choice in the menu nor a step back.
        m_pTrace->TStore(3, 5, static_cast<int>(Key::_LANGUE));
        m_pTrace->TStore(3, kChampLangueInterface, l_pAnswer->langue);
        TraceCardEnd(9, 1);
        return;
    }
    m_pTrace->TStore(3, 2, l_iChoix);
    // An index outside the menu gives empty texts.
    const EltDisplay* l_pElt = nullptr;
    if (const auto* l_pParam = RequestAs<ParamDisplayMenu>(p_pCard))
        if (l_iChoix >= 0 && l_iChoix < l_pParam->menu.GetItemsInContainer()) l_pElt = l_pParam->menu[l_iChoix];
    m_pTrace->TStore(3, 3, l_pElt ? LineAt(l_pElt->comments, 0) : std::string());
    m_pTrace->TStore(3, 4, l_pElt ? LineAt(l_pElt->comments.GetRawStrings(), 0) : std::string());
    m_pTrace->TStore(3, 5, l_pAnswer ? l_pAnswer->GetHitKey().code : 0);
    TraceCardEnd(9, 1);
}

void VOQ_Manager::traceDisplayUsualCells(IdCard* p_pCard) {
    g_sLastTracedTree = m_oMoteurSGML.Last_Tree_Name;
    WriteUsualCellsBlock(p_pCard);
}

void VOQ_Manager::WriteUsualCellsBlock(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 10, 2);
    const auto* l_pAnswer = AnswerAs<StatusDisplayUsualCells>(p_pCard);
    const int l_iKey = l_pAnswer ? l_pAnswer->GetHitKey().code : 0;
    if (g_bLastComFailed == 1 && l_iKey != 0) {
        // The display after a failed exchange: the communication-failure phrase in its place.
        m_pTrace->TStore(3, 63, "1");
        g_bLastComFailed = 0;
        m_pTrace->TStore(3, 4, "$PH$37431");
    } else {
        m_pTrace->TStore(3, 63, "0");
        if (const auto* l_pParam = RequestAs<ParamDisplayUsualCells>(p_pCard)) {
            // The lines of the usual display as the screen showed them: its format sheet. The
            // plain text list stands in when the sheet is empty; beside a sheet it holds only the
            // previous cell's comments (a fault or journal reading), already written with their
            // own card.
            const UsualDisplay& l_Display = l_pParam->display;
            const ListString& l_Text =
                l_Display.formatted_text.Lines.IsEmpty() ? l_Display.text : l_Display.formatted_text.Lines;
            const ListRawStrings& l_Raw = l_Text.GetRawStrings();
            for (int i = 0; i < l_Text.GetItemsInContainer(); ++i) {
                if (!l_Text[i]) continue;
                if (i >= l_Raw.GetItemsInContainer() || !l_Raw[i]) {
                    m_pTrace->TStore(3, 4, "");
                    continue;
                }
                const std::string& l_sRaw = *l_Raw[i];
                m_pTrace->TStore(3, 4, l_sRaw);
                CFacadePVN l_oPVN;
                if (l_oPVN.getModePVN() != 3 || l_sRaw != kQuestionVidange) continue;
                if (l_iKey == Key::_YES) {
                    l_oPVN.setVidange(1);
                } else {
                    l_oPVN.setVidange(0);
                    l_oPVN.setRAZIndicateur(0);
                }
                traceDCU_Vidange(p_pCard);
                if (l_oPVN.getRAZIndicateur() == 0) traceDCU_RAZ(p_pCard);
            }
        }
    }
    if (l_pAnswer) m_pTrace->TStore(3, 5, l_iKey);
    TraceCardEnd(10, 2);
}

void VOQ_Manager::traceAffLectureDef(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 11, 7);
    if (const auto* l_pAnswer = AnswerAs<StatusAffLectureDef>(p_pCard)) {
        m_pTrace->TStore(3, 5, l_pAnswer->hit_key.code);
        m_pTrace->TStore(3, 2, l_pAnswer->item);
    }
    const auto* l_pParam = RequestAs<ParamAffLectureDef>(p_pCard);
    if (l_pParam && l_pParam->lecture) {
        cLectureDefauts& l_Lecture = *l_pParam->lecture;
        const bool l_bGPC = l_Lecture.GetDefinition()->GetSourceLibelle() == SOURCE_LIBELLE_DEF_GPC;
        m_pTrace->TStore(3, 176, l_bGPC ? "GPC" : "SGML");
        CalculoFlaws& l_Resultat = *l_Lecture.GetResultat();
        for (int i = 0; i < l_Resultat.GetItemsInContainer(); ++i) {
            CodeDefault* l_pDef = l_Resultat[i];
            if (!l_pDef) continue;
            if (l_bGPC) {
                m_pTrace->TStore(3, 4, l_pDef->Getlibelle());
                continue;
            }
            // The sentence lines in the sentence form, from their raw lines, joined by single
            // blanks. A sentence with no raw form (a label the label base gave, in real mode) is
            // recorded in its own sentence form.
            const ListString* l_pSentences = l_pDef->GetSentences();
            std::string l_sTexte;
            const int l_iLines = l_pSentences ? l_pSentences->GetItemsInContainer() : 0;
            for (int k = 0; k < l_iLines; ++k) {
                std::string l_sLigne = TraceSentences(LineAt(l_pSentences->GetRawStrings(), k));
                if (l_sLigne.empty()) l_sLigne = LineAt(*l_pSentences, k);
                if (l_sLigne.empty()) continue;
                if (!l_sTexte.empty()) l_sTexte += "@\\+";
                l_sTexte += l_sLigne;
            }
            if (l_sTexte.empty()) l_sTexte = l_pDef->Getlibelle();
            m_pTrace->TStore(3, 4, l_sTexte);
        }
    }
    TraceCardEnd(11, 7);
}

void VOQ_Manager::traceTestGlobal(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 8, 6);
    const auto* l_pParam = RequestAs<ParamTestGlobal>(p_pCard);
    if (l_pParam) {
        const SetOfResultatsTestGlobal& l_Resultats = l_pParam->resultats;
        for (int i = 0; i < l_Resultats.GetItemsInContainer(); ++i) {
            const ResultatTestGlobal* l_pRes = l_Resultats[i];
            if (!l_pRes) continue;
            m_pTrace->TStore(3, 12, l_pRes->famille);
            m_pTrace->TStore(3, 10, l_pRes->image);
            m_pTrace->TStore(3, 14, l_pRes->libelle_brut);
            m_pTrace->TStore(3, 15, l_pRes->code_zi);
            // The line as its phrases, which print in the trace's language; a line of none as shown.
            m_pTrace->TStore(3, 16, l_pRes->zi_phrases.empty() ? l_pRes->zi : l_pRes->zi_phrases);
            m_pTrace->TStore(3, 17, l_pRes->defaut_local);
            m_pTrace->TStore(3, 18, l_pRes->complement);
        }
    }
    if (const auto* l_pAnswer = AnswerAs<StatusTestGlobal>(p_pCard)) {
        m_pTrace->TStore(3, 5, l_pAnswer->GetHitKey().code);
        m_pTrace->TStore(3, 2, l_pAnswer->item_choisi);
    }
    const bool l_bWaiting = !m_pTrace->m_WaitingCards.IsEmpty();
    m_pTrace->TStore(3, 62, l_bWaiting ? "0" : "1");
    TraceCardEnd(8, 6);
    if (l_bWaiting) m_pTrace->StoreWaitingCards(l_pParam ? l_pParam->resultats.GetItemsInContainer() : -1);
}

void VOQ_Manager::traceSaisie(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 13, 4);
    m_pTrace->TStore(3, 5, "7");
    // A number nobody typed (and the desktop did not give) is no entry: the screen answers 0 then.
    if (const auto* l_pAnswer = AnswerAs<StatusSaisie>(p_pCard); l_pAnswer && !l_pAnswer->texte1.empty()) {
        char l_sBuffer[32];
        std::snprintf(l_sBuffer, sizeof l_sBuffer, "%ld", static_cast<long>(l_pAnswer->numero));
        m_pTrace->TStore(3, 9, static_cast<const char*>(l_sBuffer));
    }
    TraceCardEnd(13, 4);
}

void VOQ_Manager::traceLectureZI(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 1, 100);
    if (const auto* l_pAnswer = AnswerAs<StatusListe>(p_pCard)) {
        const SetOfCalculo& l_Calculos = l_pAnswer->calculos;
        for (int i = 0; i < l_Calculos.GetItemsInContainer(); ++i) {
            const TypeOfCalculo* l_pCalc = l_Calculos[i];
            if (!l_pCalc) continue;
            m_pTrace->TStore(3, 12, l_pCalc->Familly);
            // The ECU's system and engine as its zone names them; empty when it names none.
            m_pTrace->TStore(3, 19, ZoneEcuName(*l_pCalc));
            m_pTrace->TStore(3, 20, ZoneEngine(*l_pCalc));
            StoreLines(*m_pTrace, 7, l_pCalc->Other_Descrs);
        }
    }
    TraceCardEnd(1, 100);
}

void VOQ_Manager::traceEffDef(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 4, 103);
    if (const auto* l_pParam = RequestAs<ParamEffDef>(p_pCard)) m_pTrace->TStore(3, 12, l_pParam->m_Calculo.Familly);
    if (const auto* l_pAnswer = AnswerAs<StatusStatus>(p_pCard)) {
        // Cleared as the engine reads it: a failed answer never is, whatever its value.
        const bool l_bEfface = l_pAnswer->status_1 != Status::_MISFUNCTION && l_pAnswer->value > 0;
        m_pTrace->TStore(3, 27, TraceFlag(l_bEfface));
        m_pTrace->TStore(3, 28, TraceFlag(l_pAnswer->refused));
    }
    TraceCardEnd(4, 103);
}

void VOQ_Manager::traceContexteItem(IdCard* p_pCard) {
    assert(m_pTrace != nullptr && "m_pTrace != NULL");
    const auto* l_pChoix = AnswerAs<StatusContexteItems>(p_pCard);
    if (l_pChoix) {
        const int l_iIndex = l_pChoix->items.GetSelectedIndex();
        const Contexte_Items* l_pItem =
            l_iIndex >= 0 && l_iIndex < l_pChoix->items.GetItemsInContainer() ? l_pChoix->items[l_iIndex] : nullptr;
        const std::string l_sType = l_pItem ? l_pItem->name + "|" + TraceFlag(l_pChoix->prise_16_voies) : std::string();
        // The session's vehicle taken again: nothing new was chosen.
        if (!l_sType.empty() && l_sType == m_sTypeTrace) return;
        m_sTypeTrace = l_sType;
    }
    TraceCardBegin(p_pCard, 14, 3);
    if (const auto* l_pAnswer = l_pChoix) {
        const int l_iIndex = l_pAnswer->items.GetSelectedIndex();
        const Contexte_Items* l_pItem =
            l_iIndex >= 0 && l_iIndex < l_pAnswer->items.GetItemsInContainer() ? l_pAnswer->items[l_iIndex] : nullptr;
        m_pTrace->TStore(3, 6, l_pItem ? l_pItem->name : std::string());
        m_pTrace->TStore(3, 52, TraceFlag(l_pAnswer->prise_16_voies));
        m_pTrace->TStore(3, 2, l_pItem ? l_iIndex : -1);
        m_pTrace->TStore(3, 8, TraceFlag(l_pItem ? l_pItem->category : 0));
        m_pTrace->TStore(3, kChampPrise16Demandee, TraceFlag(l_pItem && Prise16VoiesDemandee(l_pItem->name)));
    }
    TraceCardEnd(14, 3);
}

void VOQ_Manager::traceLectureParam(IdCard* p_pCard) {
    // Only the readings of a local download are written.
    const auto* l_pParam = RequestAs<ParamLectureParam>(p_pCard);
    if (!l_pParam || l_pParam->operation_type != 3) return;
    TraceCardBegin(p_pCard, 53, 141);
    m_pTrace->TStore(3, 19, l_pParam->m_Calculo.AccurateType);
    m_pTrace->TStore(3, 12, l_pParam->m_Calculo.Familly);
    TraceCardEnd(53, 141);
}

void VOQ_Manager::traceTestAct(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 5, 104);
    const auto* l_pParam = RequestAs<ParamTestActionneurs>(p_pCard);
    if (l_pParam && l_pParam->test.ecu_test) {
        m_pTrace->TStore(3, 12, l_pParam->test.calculo.Familly);
        // The command as its cell names it; its function's name when the cell names none.
        const std::string l_sMots = TraceCommandWords(l_pParam->test.texts, m_oMoteurSGML.Current_Cell);
        m_pTrace->TStore(3, 29, l_sMots.empty() ? l_pParam->test.param.text : l_sMots);
    }
    if (const auto* l_pAnswer = AnswerAs<StatusStatus>(p_pCard)) m_pTrace->TStore(3, 30, l_pAnswer->value);
    TraceCardEnd(5, 104);
}

void VOQ_Manager::traceLectureZiFlash(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 2, 101);
    if (const auto* l_pParam = RequestAs<ParamLectureZiFlash>(p_pCard))
        m_pTrace->TStore(3, 12, l_pParam->m_Calculo.Familly);
    if (const auto* l_pAnswer = AnswerAs<StatusStrings>(p_pCard))
        m_pTrace->TStore(3, 26, LineAt(l_pAnswer->strings, 0));
    TraceCardEnd(2, 101);
}

void VOQ_Manager::traceVariableAssociee(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 25, 107);
    if (const auto* l_pParam = RequestAs<ParamVariableAssociee>(p_pCard))
        m_pTrace->TStore(3, 33, l_pParam->index_defaut);
    if (const auto* l_pAnswer = AnswerAs<StatusVariableAssociee>(p_pCard)) {
        for (const VariableAssociee& v : l_pAnswer->variables) {
            m_pTrace->TStore(3, 34, v.GetLibelle());
            m_pTrace->TStore(3, 35, v.GetValeur());
            m_pTrace->TStore(3, 36, v.GetUnite());
        }
        StoreLines(*m_pTrace, 4, l_pAnswer->phrases);
    }
    TraceCardEnd(25, 107);
}

void VOQ_Manager::traceIfcNotification(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 33, 114);
    if (const auto* l_pParam = RequestAs<ParamIfcNotification>(p_pCard)) {
        m_pTrace->TStore(3, 3, l_pParam->message);
        m_pTrace->TStore(3, 72, l_pParam->wait_for_key);
        StoreLines(*m_pTrace, 4, l_pParam->lines);
    }
    if (const auto* l_pAnswer = AnswerAs<StatusIfcNotification>(p_pCard))
        m_pTrace->TStore(3, 5, l_pAnswer->touche_appuyee.code);
    TraceCardEnd(33, 114);
}

void VOQ_Manager::traceIdentification(IdCard* p_pCard) {
    const auto* l_pIdentification = AnswerAs<StatusIdentificationVehicule>(p_pCard);
    if (l_pIdentification) {
        // The same vehicle identified again in the session says nothing new.
        std::string l_sIdentification = l_pIdentification->moteur + "|" + l_pIdentification->vin + "|" +
                                        l_pIdentification->km + "|" + l_pIdentification->NomInterne;
        for (const ListString* l_pList : {&l_pIdentification->systemes, &l_pIdentification->options})
            for (int i = 0; i < l_pList->GetItemsInContainer(); ++i)
                if (const std::string* l_pLine = (*l_pList)[i]) l_sIdentification += "|" + *l_pLine;
        if (l_sIdentification == m_sIdentificationTrace) return;
        m_sIdentificationTrace = l_sIdentification;
    }
    TraceCardBegin(p_pCard, 26, 18);
    if (const auto* l_pAnswer = l_pIdentification) {
        m_pTrace->TStore(3, 20, l_pAnswer->moteur);
        m_pTrace->TStore(3, 50, l_pAnswer->vin);
        m_pTrace->TStore(3, 51, l_pAnswer->km);
        m_pTrace->TStore(3, 8, l_pAnswer->NomInterne);
        StoreLines(*m_pTrace, 53, l_pAnswer->systemes);
        StoreLines(*m_pTrace, 54, l_pAnswer->options);
        // The vehicle answered it to the engine: no screen shows what it read.
        m_pTrace->TStore(3, kChampIdentificationMontree, "0");
    }
    TraceCardEnd(26, 18);
}

void VOQ_Manager::traceOptionsAuxiliaires(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 24, 17);
    if (const auto* l_pParam = RequestAs<ParamOptionsAuxiliaires>(p_pCard))
        StoreLines(*m_pTrace, 4, l_pParam->options.GetRawStrings());
    if (const auto* l_pAnswer = AnswerAs<StatusOptionsAuxiliaires>(p_pCard)) {
        m_pTrace->TStore(3, 49, l_pAnswer->nb_options);
        // A flag missing from a shorter array reads as not chosen.
        for (int i = 0; i < l_pAnswer->nb_options; ++i) {
            const bool l_bChoisie =
                static_cast<size_t>(i) < l_pAnswer->choisies.size() && l_pAnswer->choisies[static_cast<size_t>(i)] != 0;
            m_pTrace->TStore(3, 48, TraceFlag(l_bChoisie));
        }
    }
    TraceCardEnd(24, 17);
}

void VOQ_Manager::traceSaisieCodesPR(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 29, 110);
    if (const auto* l_pParam = RequestAs<ParamSaisieCodesPR>(p_pCard)) {
        m_pTrace->TStore(3, 64, l_pParam->fonctionnalite);
        m_pTrace->TStore(3, 50, l_pParam->vin);
        m_pTrace->TStore(3, 7, l_pParam->lcdv);
        m_pTrace->TStore(3, 3, l_pParam->message);
        m_pTrace->TStore(3, 62, l_pParam->ask_connection);
    }
    if (const auto* l_pAnswer = AnswerAs<StatusSaisieCodesPR>(p_pCard)) {
        m_pTrace->TStore(3, 95, l_pAnswer->m_code_VIN);
        m_pTrace->TStore(3, 65, l_pAnswer->m_bConnexionPresente);
        m_pTrace->TStore(3, 5, l_pAnswer->GetHitKey().code);
        m_pTrace->TStore(3, kChampQuestionConnexion, TraceFlag(l_pAnswer->question_montree != 0));
        m_pTrace->TStore(3, kChampSaisieVinMontree, TraceFlag(l_pAnswer->saisie_montree != 0));
    }
    TraceCardEnd(29, 110);
}

void VOQ_Manager::traceTelecodageConfig(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 34, 115);
    if (const auto* l_pAnswer = AnswerAs<StatusTelecodageConfig>(p_pCard))
        m_pTrace->TStore(3, 5, l_pAnswer->GetHitKey().code);
    TraceCardEnd(34, 115);
}

void VOQ_Manager::traceLireJDD(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 7, 106);
    if (const auto* l_pAnswer = AnswerAs<StatusLireJDD>(p_pCard)) {
        // The file the ECU dumped is the next reading's too: the trace keeps a copy of its own,
        // beside it, with the layout it was read in, for its print.
        const std::string l_sCopie = CopieJournalTrace(l_pAnswer->fichier);
        m_pTrace->TStore(3, 32, l_sCopie);
        if (!l_sCopie.empty()) {
            m_pTrace->TStore(3, kChampPhaseJournal, l_pAnswer->m_journal.m_iPhase != 0 ? "1" : "0");
            // The cell that read it still stands: the engine shows the journal after its trace.
            std::string l_sEvenements;
            std::vector<std::string> l_Textes;
            if (l_pAnswer->status_1 == Status::_NO_ERROR)
                for (const auto& l_Evenement : m_oMoteurSGML.JournalEventsShown(l_pAnswer->m_journal)) {
                    l_sEvenements += (l_sEvenements.empty() ? "" : " ") + std::to_string(l_Evenement.index);
                    l_Textes.push_back(l_Evenement.text);
                }
            m_pTrace->TStore(3, kChampEvenementsJournal, l_sEvenements);
            for (const std::string& l_sTexte : l_Textes)
                m_pTrace->TStore(3, kChampTextesJournal, l_sTexte);
            // A second-layout journal's screen sorts its events: its card tells them in its order.
            if (l_pAnswer->m_journal.m_iPhase == 0) m_pTrace->TStore(3, kChampJournalALEcran, "1");
            EnteteJournalTrace(l_pAnswer->m_journal);
        }
    }
    TraceCardEnd(7, 106);
}

void VOQ_Manager::traceAfficherJDD(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 12, 8);
    if (const auto* l_pAnswer = AnswerAs<StatusAfficherJDD>(p_pCard)) {
        m_pTrace->TStore(3, 2, l_pAnswer->item);
        m_pTrace->TStore(3, 5, l_pAnswer->GetHitKey().code);
        m_pTrace->TStore(3, 55, l_pAnswer->retour);
        m_pTrace->TStore(3, 174, l_pAnswer->libelle1);
        m_pTrace->TStore(3, 175, l_pAnswer->libelle2);
        // The events of a second-layout journal in the order its screen listed them, once it listed
        // them (a sort chosen), with their texts.
        const auto* l_pParam = RequestAs<ParamAfficherJDD>(p_pCard);
        if (l_pParam && l_pParam->journal.m_iPhase == 0 && l_pAnswer->libelle2 != StatusAfficherJDD::LIBELLE_AUCUN &&
            !l_pAnswer->libelle2.empty()) {
            const JDD_Data& l_Journal = l_pParam->journal;
            const size_t l_iNombre = std::min<size_t>(l_Journal.m_nbdefauts, l_Journal.m_pDefauts.size());
            std::string l_sOrdre;
            for (size_t i = 0; i < l_iNombre; ++i) {
                const JDD_Defaut& l_Evenement = l_Journal.m_pDefauts[i];
                if (l_Evenement.m_iRang < 0) continue;
                l_sOrdre += (l_sOrdre.empty() ? "" : " ") + std::to_string(l_Evenement.m_iRang);
                m_pTrace->TStore(3, kChampTextesJournal, l_Evenement.m_textes);
            }
            m_pTrace->TStore(3, kChampOrdreJournal, l_sOrdre);
        }
    }
    TraceCardEnd(12, 8);
}

void VOQ_Manager::traceEcranBranchement(IdCard* p_pCard) {
    // A connection screen that went on without showing (nothing to plug in) is no screen of the
    // session.
    if (const auto* l_pAnswer = AnswerAs<StatusEcranBranchement>(p_pCard); l_pAnswer && !l_pAnswer->montre) return;
    TraceCardBegin(p_pCard, 30, 111);
    if (const auto* l_pParam = RequestAs<ParamEcranBranchement>(p_pCard)) {
        m_pTrace->TStore(3, 64, l_pParam->fonctionnalite);
        m_pTrace->TStore(3, 50, l_pParam->vin);
    }
    if (const auto* l_pAnswer = AnswerAs<StatusEcranBranchement>(p_pCard)) {
        m_pTrace->TStore(3, 50, l_pAnswer->vin);
        m_pTrace->TStore(3, 5, l_pAnswer->GetHitKey().code);
    }
    TraceCardEnd(30, 111);
}

void VOQ_Manager::traceInfoIdClient(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 17, 10);
    if (const auto* l_pParam = RequestAs<ParamInfoIdClient>(p_pCard)) {
        const InfoClient* l_pInfo = l_pParam->info_client.get();
        std::string l_Values[8];
        if (l_pInfo) {
            l_Values[0] = TraceFlag(l_pInfo->GetSecurite() == 1);
            l_Values[1] = TraceFlag(l_pInfo->GetPanne() == 1);
            l_Values[2] = l_pInfo->GetConstatation();
            l_Values[3] = l_pInfo->GetDiagnosticCause();
            l_Values[4] = l_pInfo->GetRemedeIntervention();
            l_Values[5] = std::to_string(l_pInfo->GetResultat());
            l_Values[6] = l_pInfo->GetRemarque();
            l_Values[7] = l_pInfo->GetDateDebGarantie();
        }
        for (int i = 0; i < 8; ++i) {
            m_pTrace->TStore(3, 37, l_pParam->complements[static_cast<size_t>(i)]);
            if (l_pInfo) m_pTrace->TStore(3, 38, l_Values[i]);
        }
        // The customer also heads the printed trace.
        if (l_pInfo) {
            const std::string l_Client[11] = {l_pInfo->GetLastName(),
                                              l_pInfo->GetFirstName(),
                                              l_pInfo->GetNomInterlocuteur(),
                                              l_Values[0],
                                              l_Values[1],
                                              l_Values[2],
                                              l_Values[3],
                                              l_Values[4],
                                              l_Values[5],
                                              l_Values[6],
                                              l_Values[7]};
            for (int i = 0; i < 11; ++i)
                StoreHeading(TRH_CLIENT + i, l_Client[i].c_str());
        }
    }
    TraceCardEnd(17, 10);
}

void VOQ_Manager::traceExecFuncAppli(IdCard* p_pCard) {
    const auto* l_pParam = RequestAs<ParamExecFuncAppli>(p_pCard);
    const int l_iType = l_pParam ? l_pParam->operation_kind : 0;
    const int l_iElement = l_iType == 1 ? 137 : l_iType == 2 ? 138 : 139;
    TraceCardBegin(p_pCard, 52, l_iElement);
    if (l_pParam) {
        if (l_iType == 3) m_pTrace->TStore(3, 180, l_pParam->operation_name);
        m_pTrace->TStore(3, 12, l_pParam->test.calculo.Familly);
        m_pTrace->TStore(3, 181, l_pParam->test.param.text);
    }
    if (const auto* l_pAnswer = AnswerAs<StatusExecFuncAppli>(p_pCard)) m_pTrace->TStore(3, 182, l_pAnswer->value);
    TraceCardEnd(52, l_iElement);
}
