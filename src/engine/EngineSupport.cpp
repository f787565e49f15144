// The helpers that the engine's builders and reactions share.
#include "engine/EngineSupport.h"

#include "base/CGestionSTC.h"
#include "cards/Answers.h"
#include "cards/DispatcherLink.h"
#include "cards/MDiagRequests.h"
#include "cards/TestGlobal.h"
#include "forms/globaldata.h"
#include "framework/application.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"
#include "win/winsys.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
// Small helpers that the cell treatments and the reactions to answers share. They put request
// cards on the card list, build texts from dictionary phrases in displayed and coded form, read
// keys and numbers out of answers, and copy vehicle and ECU data from the context into a request.
// They keep no state between calls: most of them change only what the caller hands over, while the
// remote link, the fetched file and the end of the program act on the process or the disk. Cards
// made here go through AppendCard, which settles who frees them.
constexpr long PHRASE_PR_ENTRY = 125102;
constexpr long PHRASE_PR_ENTRY_2 = 78759;
} // namespace

namespace engine {

int AppendCard(List_IdCard* p_pList, GivenParam* p_pRequest, int p_iAddressee) {
    auto* card = new IdCard;
    card->caller = IdCard::ENGINE;
    card->addressee = p_iAddressee;
    card->request = p_pRequest;
    // A null list takes the same path as a refused Add, so callers need no test of their own
    // before the call.
    if (!p_pList || !p_pList->Add(card)) {
        delete card;
        return 0;
    }
    return 1;
}

void AppendNotification(List_IdCard* p_pList, const std::string& p_sMessage) {
    auto* notification = new ParamIfcNotification;
    notification->message = p_sMessage;
    notification->wait_for_key = 0;
    AppendCard(p_pList, notification, IdCard::SCREEN);
}

std::string PhraseAndSymbol(long p_lNumber, char p_cSymbol) {
    CSentenceExpander text;
    text.setTextFormat(2);
    text.concatCodeAndSymbol(p_lNumber, p_cSymbol, "THESAU");
    return text.getRawData();
}

void AddPhraseLine(ListString& p_Lines, const CSentenceExpander& p_Text) {
    // The qualified call goes straight to the base class, so the displayed text is stored without
    // passing through ListString's own Add. The raw form follows separately; the two adds belong
    // together, one entry in each list per line.
    p_Lines.StringArray::Add(new std::string(p_Text.getText()));
    p_Lines.GetRawStrings().Add("$ET$" + p_Text.getRawData());
}

ListString WithDefaultText(const ListString& p_Lines) {
    const std::string phrase = GetDicoPhrase(78759);
    ListString out;
    if (p_Lines.IsEmpty()) {
        out.Add(phrase);
        return out;
    }
    for (int i = 0; i < p_Lines.GetItemsInContainer(); ++i) {
        // A null entry counts as an empty line. With "" and "b" the result is the phrase and "b";
        // with "a" and "" nothing is replaced, because only index 0 is looked at.
        const std::string line = p_Lines[i] ? *p_Lines[i] : std::string();
        out.Add(i == 0 && line.empty() ? phrase : line);
    }
    return out;
}

void DebugText(const std::string& p_sText) { DebugStream::acqFlux("engine") << p_sText << "\n"; }

std::string JoinLines(const ListString& p_Lines) {
    std::string joined;
    for (int i = 0; i < p_Lines.GetItemsInContainer(); ++i) {
        // The separator depends on the position and not on the content, so a null or empty line
        // keeps its place: "a", null, "b" gives "a__b".
        if (i > 0) joined += "_";
        if (p_Lines[i]) joined += *p_Lines[i];
    }
    return joined;
}

int KeyOf(const IdCard& p_Card) {
    const StatusWithHitKey* answer = AnswerAs<StatusWithHitKey>(p_Card);
    return answer ? answer->GetHitKey().code : Key::_UNDEFINED;
}

int ToInt(const std::string& p_sText) {
    // strtol sets errno on overflow but never clears it, so a stale ERANGE from earlier code would
    // turn a good number into 0.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(p_sText.c_str(), &end, 10);
    // No digit read leaves end at the start of the text. Text after the digits is accepted, so
    // "12abc" gives 12. The int bounds matter where long is wider than int, since the cast would
    // otherwise change the value.
    if (end == p_sText.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

std::string PrPrompt() {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCodeStarAndSymbol(PHRASE_PR_ENTRY, "", '.', "THESAU");
    expander.goToLine(1);
    expander.concatCodeAndSymbol(PHRASE_PR_ENTRY_2, '.', "THESAU");
    return expander.getRawData();
}

void ReleaseRemoteLink() {
    CGestionSTC::getInstance();
    CGestionSTC::freeInstance();
}

int DeleteFetchedFile(const std::string& p_sPath) {
    // An empty path or a missing file gives 0 without a debug line here, unlike a path outside the
    // folder.
    if (p_sPath.empty() || !rt::FileExists(p_sPath)) return 0;
    std::string folder;
    LoadSetupPath("PathFichierTelechargeable=", "C:\\CDTELE\\CALCULO\\", folder);
    if (!rt::IsInsideFolder(p_sPath, folder)) {
        DebugStream::acqFlux("engine").Format("Fichier hors du dossier de téléchargement, non supprimé : %s\n",
                                              p_sPath.c_str());
        return 0;
    }
    return rt::RemoveFile(p_sPath) ? 1 : 0;
}

void EndProgram() {
    TWindow* window = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
    // The trace is ended before the quit is posted. PostQuitMessage only queues the message, so
    // control returns to the caller and the message loop stops later.
    if (DispatcherLink* link = DispatcherLink::Get()) link->EndTraceOfMainWindow(window);
    PostQuitMessage(0);
}

void TakeVehicle(Contexte* p_pContext, TypeOfCar& p_Car, int& p_b16Voies, std::string& p_sMoteur) {
    if (!p_pContext) return;
    // Filled by reference in GetTypeCommercial, then copied to the caller's int.
    int32_t socket16 = 0;
    p_Car.NameOf = p_pContext->GetTypeCommercial(socket16);
    p_b16Voies = socket16;
    p_Car.SerialNumber = p_pContext->GetSerialNumber();
    p_sMoteur = p_pContext->GetIdentificationMoteur();
}

void TakeIdentifiedEcu(const Contexte* p_pContext, TypeOfCalculo& p_Calculo) {
    const SetOfResultatsTestGlobal* results = p_pContext ? p_pContext->GetResultatsTestGlobal() : nullptr;
    if (!results) return;
    // The first result of the same family wins and null entries are skipped. Only AccurateType
    // changes; the family used for the match stays.
    for (int i = 0; i < results->GetItemsInContainer(); ++i) {
        const ResultatTestGlobal* result = (*results)[i];
        if (result && result->famille == p_Calculo.Familly) {
            p_Calculo.AccurateType = result->calculateur;
            return;
        }
    }
}

} // namespace engine
