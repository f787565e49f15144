// The screens of a fault reading's result (request 18): the fault list with its associated values
// and prints, and the HTML fault report.
#include "screens/ApplicationLink.h"
#include "screens/TEvMainWindow.h"

#include "base/CInet.h"
#include "base/DebugPrintf.h"
#include "base/StringTripperParams.h"
#include "cards/GlobalTestRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "cards/cLectureDefauts.h"
#include "com/COM_Manager.h"
#include "db/engine_db.h"
#include "dispatch/CTraceManager.h"
#include "dispatch/VOQ_Manager.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/print.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/filename.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "winlib/dialvariable.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// The number also stands literally in the phrase text built in ValeursAssociees, so the two must
// be changed together.
constexpr long kPhraseValeursAssociees = 51062;
// Label of last resort for the report, used when a fault has neither a label nor any sentence
// text.
constexpr long kPhraseLibelleVide = 66206;

CContext& Context() { return *ZORVANE_GlobalExternalData::gObj()->getContext(); }

VOQ_Manager* Dispatcher() { return ApplicationLink::ProgramDispatcher(); }

// Without a communication manager the answer is false, so callers follow the path of a real
// exchange.
bool ModeSimu() {
    COM_Manager* com = COM_Manager_Factory::getInstance();
    return com && com->IsModeSimu();
}

void TraceLoad(IdCard* card, int mode) {
    if (VOQ_Manager* voq = Dispatcher()) voq->trace_load(card, mode);
}

// Needs the trace object as well as the dispatcher; without either one the card is silently left
// untraced.
void TraceReturned(IdCard* card) {
    VOQ_Manager* voq = Dispatcher();
    if (voq && voq->m_pTrace) voq->trace_param_returned(card);
}

// The display label of the ECU of a result list, for the vehicle of the global context.
std::string EcuLabel(CalculoFlaws& result) {
    std::string label, raw;
    Calculator_Sentences().Calculator_sentence(result.GetFamilly(), label, raw, Context().GetNomInterne());
    return label;
}

// The sentences of every fault of a copy of the result list, in order.
ListString FaultTexts(const CalculoFlaws& result) {
    AllDef faults;
    // The collecting tool works on an AllDef, so the single list is wrapped in one. A copy goes
    // in, which leaves the caller's list untouched.
    faults.Add(new CalculoFlaws(result));
    AllDef_With_Tools tools(faults);
    ListString texts;
    tools.CollectSentences(texts);
    return texts;
}

// The ECU's accurate type, when the zone reading knew it: an unknown type prints nothing.
std::string KnownEcuType() {
    const std::string type = Context().GetCalculatorType();
    return type == TypeOfCalculo::UNDEFINED ? std::string() : type;
}

// The text of one fault: its sentences, one after the other.
std::string FaultText(CodeDefault& fault) {
    std::string text;
    // A fault without a sentence list gives an empty text. Null and empty sentences are skipped
    // before the space is added, so "A", "" and "B" give "A B" with a single space.
    const ListString* sentences = fault.GetSentences();
    for (int i = 0; sentences && i < sentences->GetItemsInContainer(); ++i) {
        if (!(*sentences)[i] || (*sentences)[i]->empty()) continue;
        if (!text.empty()) text += " ";
        text += *(*sentences)[i];
    }
    return text;
}

CPrintElement Element(const std::string& text, const TFont* font, unsigned flags = 0) {
    return CPrintElement(text, font, flags);
}

// F8 of the list: the date, the vehicle, the ECU and every fault text.
void PrintFaultList(TWindow* parent, CLectureDefautsForm& form) {
    cLectureDefauts* own = form.GetLectureDefauts();
    // A form without a reading prints from an empty list: the heading and vehicle lines come out,
    // with no fault below them.
    CalculoFlaws result = own ? *own->GetResultat() : CalculoFlaws();
    const ListString texts = FaultTexts(result);
    CSetPrintElement set(&FontManager::GetPrinterNormal());
    set.Add(Element(make_date_time(), &FontManager::GetPrinterBig(), 0x200));
    set.AddInfosVehicule();
    set.Add(Element(EcuLabel(result), &FontManager::GetPrinterBold(), 0x4000));
    set.Add("", nullptr);
    set.Add(KnownEcuType(), nullptr);
    set.Add("", nullptr);
    for (int i = 0; i < texts.GetItemsInContainer(); ++i) {
        if (!texts[i]) continue;
        // Four spaces indent the fault under the ECU label, and the empty line after it separates
        // it from the next.
        set.Add("    " + *texts[i], &FontManager::GetPrinterNormal());
        set.Add("", &FontManager::GetPrinterNormal());
    }
    Print(parent, set, form.GetTitle(), form.GetSubtitle());
}

// F8 of the associated-values dialog.
void PrintValeursAssociees(TWindow* parent, DialVariableAssocieeForm& dialog) {
    const TFont& normal = FontManager::GetPrinterNormal();
    CSetPrintElement set(&normal);
    set.Add(Element(GetDicoPhrase(kPhraseValeursAssociees), &FontManager::GetPrinterBig(), 0x200));
    set.Add(make_date_time(), &normal);
    set.Add("", &normal);
    set.AddInfosVehicule();
    set.Add(dialog.GetLibelleCalculateur(), &normal);
    set.Add(KnownEcuType(), &normal);
    set.Add("    " + dialog.GetTexteDefaut(), &FontManager::GetPrinterBold());
    set.Add("", &FontManager::GetPrinterBold());
    // For right-to-left languages the pieces themselves are put in reverse order. A label "Speed"
    // with value 10 and unit "km/h" prints as "Speed :" then "10 km/h", or as "km/h 10" then ":
    // Speed".
    const bool rightToLeft = LEXA_GlobalExternalData::gObj()->getBidi() != 0;
    // Prints the dialog's own sentence for no values, so the page does not end after the fault
    // without a word.
    if (dialog.GetVariables().empty()) set.Add(dialog.TexteAucuneValeur(), &normal);
    for (const VariableAssociee& v : dialog.GetVariables()) {
        if (rightToLeft) {
            set.Add(Element(v.GetUnite() + " " + v.GetValeur(), &normal, 0x400 | 0x800));
            set.Add(Element(": " + v.GetLibelle(), &normal, 0x400 | 0x800));
        } else {
            set.Add(Element(v.GetLibelle() + " :", &normal, 0x400 | 0x800));
            set.Add(Element(v.GetValeur() + " " + v.GetUnite(), &normal, 0x400 | 0x800));
        }
    }
    Print(parent, set, dialog.GetTitle(), dialog.GetSubtitle());
}

// One showing of the fault list: its request, its card, the answer being built (attached to the
// card at the end, or earlier by the associated values) and the dialog while it is open.
class FaultListScreen {
public:
    FaultListScreen(TEvMainWindow& main, IdCard& card, ParamAffLectureDef& request)
        : m_rMain(main), m_rCard(card), m_rRequest(request) {}

    void Run();

private:
    // The answer lives in one place at a time: in m_pPending until Attach, on the card afterwards.
    // Going through this method lets the key handlers write to it without knowing which.
    StatusAffLectureDef& Answer() { return m_pPending ? *m_pPending : *m_pAttached; }
    // The plain pointer is taken before the move empties m_pPending. A second call does nothing,
    // so Run may attach at the end even when the associated values have already done so.
    void Attach() {
        if (m_pPending) {
            m_pAttached = m_pPending.get();
            m_rCard.answer = std::move(m_pPending);
        }
    }
    // A key of the form; true when it ends the screen.
    bool FormKey(int key);
    void DialogKey(int key);
    void ValeursAssociees();
    void CloseDialog();

    TEvMainWindow& m_rMain;
    IdCard& m_rCard;
    ParamAffLectureDef& m_rRequest;
    std::unique_ptr<StatusAffLectureDef> m_pPending = std::make_unique<StatusAffLectureDef>();
    StatusAffLectureDef* m_pAttached = nullptr;
    // Not deleted by this class, and it can be destroyed while messages are handled, so
    // m_FormAlive must be read before it is used after any wait, print or dialog.
    CLectureDefautsForm* m_pForm = nullptr;
    std::shared_ptr<const bool> m_FormAlive;
    // Being non-null is what marks the dialog as open, and Run uses that to decide who receives
    // the keys.
    std::unique_ptr<DialVariableAssocieeForm> m_pDialog;
};

void FaultListScreen::Run() {
    // An answer already on the card comes from an earlier showing, and its line is selected again.
    // The pointer is used before the wait and not after, since Attach replaces the card's answer.
    const auto* previous = AnswerAs<StatusAffLectureDef>(m_rCard);
    if (previous) m_pPending->item = previous->item;
    // Added to the request's own set before the form is built, because the form receives that same
    // set.
    m_rRequest.keys.Add(Key::_VARIABLE_ASSOCIEE);
    std::string title, subtitle;
    m_rMain.GetScreenTitles(title, subtitle);
    m_pForm = new CLectureDefautsForm(&m_rMain, title, subtitle, m_rRequest.lecture.get(), &m_rRequest.keys);
    m_FormAlive = m_pForm->LifeToken();
    auto mainAlive = m_rMain.LifeToken();
    m_rMain.NouveauWinOverMainWin(m_pForm);
    m_pForm->Create();
    m_pForm->ShowWindow(SW_SHOW);
    m_pForm->UpdateWindow();
    // Stays undefined until a key is handled, so a wait that ends otherwise does not report a key
    // nobody pressed.
    m_pPending->hit_key = Key(Key::_UNDEFINED);
    if (previous && *m_FormAlive) m_pForm->SetSelIndex(m_pPending->item);

    // A key goes to the associated-values box while it is open, else to the form.
    bool mainGone = false;
    rt::win::WaitFor how;
    how.label = "DisplayLectureDefautResult";
    how.window = m_pForm->GetHandle();
    how.alive = m_FormAlive;
    // Run by the wait again and again; true ends the screen. The main window is checked first
    // because the key handlers below use it.
    how.done = [&] {
        if (!*mainAlive) return mainGone = true;
        if (m_pDialog) {
            DialogKey(m_pDialog->getKey());
        } else if (FormKey(m_pForm->getKey())) {
            return true;
        }
        // Copied at each pass so that the last chosen line is still known if the form disappears
        // before a key ends the screen.
        if (*m_FormAlive) Answer().item = m_pForm->GetSelIndex();
        return false;
    };
    const rt::win::WaitEnd end = rt::win::ModalWait(how);
    // With the main window gone, the run stops without attaching the pending answer to the card.
    if (mainGone || (end == rt::win::WaitEnd::Gone && !*mainAlive)) return;
    // The wait can end while the associated values are still shown, so their dialog is closed
    // before the answer is handed over.
    m_pDialog.reset();
    Attach();
    DebugPrintf("Fin TEvMainWindow::DisplayLectureDefautResult\n");
}

// Enter, F1, an accepted F5 and a confirmed F7 end the screen. The other keys do their work and
// return false, which keeps the list open.
bool FaultListScreen::FormKey(int key) {
    switch (key) {
    case VK_RETURN:
        Answer().hit_key = Key(Key::_VALID);
        // The line is read before the next call takes the form off the main window.
        Answer().item = m_pForm->GetSelIndex();
        m_rMain.DetruireWinOverMainWin();
        return true;
    case VK_F1:
        Answer().hit_key = Key(Key::_PREV);
        return true;
    case VK_F5:
        DebugPrintf("Appuie sur Touche F5\n");
        // Find gives a negative number for a key that is not in the set, so F5 is ignored unless
        // the request offered it.
        if (m_rRequest.keys.Find(Key::_JDD) < 0) return false;
        DebugPrintf("JDD_DISPO\n");
        Answer().hit_key = Key(Key::_JDD);
        Answer().item = m_pForm->GetSelIndex();
        m_rMain.DetruireWinOverMainWin();
        return true;
    case VK_F6:
        // Set before the call, because ValeursAssociees may attach the answer and pass the card to
        // the trace, which must then show this key.
        Answer().hit_key = Key(Key::_VARIABLE_ASSOCIEE);
        ValeursAssociees();
        return false;
    case VK_F7:
        if (m_rMain.confirmGetBack()) {
            Answer().hit_key = Key(Key::_RESTART);
            return true;
        }
        // The question was a window of its own, so the form is checked again before it gets the
        // focus back.
        if (*m_FormAlive) m_pForm->SetFocus();
        return false;
    case VK_F8:
        PrintFaultList(&m_rMain, *m_pForm);
        if (*m_FormAlive) m_pForm->SetFocus();
        return false;
    case VK_F9: {
        CInet inet;
        inet.setURLKelmonix();
        inet.SetKelmonixParametres();
        inet.Execute();
        return false;
    }
    default:
        return false;
    }
}

// Asks the ECU for the values belonging to the selected fault, through a card of its own, then
// opens the dialog on them. Each early return leaves the list as it was, with no dialog.
void FaultListScreen::ValeursAssociees() {
    const int line = m_pForm->GetSelIndex();
    // Recorded before the checks, so the answer holds the line even when no values can be asked
    // for.
    Answer().item = line;
    CalculoFlaws& result = *m_rRequest.lecture->GetResultat();
    // Covers an empty list, no selection, and a null entry; nothing is sent in those cases.
    if (line < 0 || line >= result.GetItemsInContainer() || !result[line]) return;
    CodeDefault& fault = *result[line];
    if (!fault.IsVariablesAssociees()) return;

    List_IdCard cards;
    auto* request = new ParamVariableAssociee;
    // The request carries the fault's own index, which need not be its line in the list.
    request->index_defaut = fault.GetIndex();
    auto* vaCard = new IdCard;
    vaCard->caller = IdCard::SCREEN;
    vaCard->addressee = IdCard::COMMUNICATION;
    vaCard->request = request;
    cards.Add(vaCard);
    auto formAlive = m_FormAlive;
    if (COM_Manager* com = COM_Manager_Factory::getInstance()) com->Run(&cards);
    // Checked after the exchange and before anything else, since the code below takes the dialog's
    // titles from the form.
    if (!*formAlive) return;
    // In simulation both cards go through the trace, the list's card first. This has to come
    // before the answer is read from vaCard just below.
    if (ModeSimu()) {
        TraceLoad(&m_rCard, 2);
        TraceLoad(vaCard, 2);
    }
    auto* answer = AnswerAs<StatusVariableAssociee>(*vaCard);
    // A missing answer or an error status ends here, so the dialog opens on received values and
    // not on a failed exchange.
    if (!answer || answer->status_1 != Status::_NO_ERROR) return;

    answer->phrases.Add("@P51062-THESAU@\\+@T:@\\+@T" + fault.GetCodeMethode() + "@\\+@T" + fault.GetCaracterisation());
    std::vector<VariableAssociee> values;
    CSentenceExpander expander;
    // Two forms are kept of each variable: the answer's phrases take label and unit as received,
    // while the dialog gets them expanded. The value goes into both unchanged. The one expander is
    // cleared before each text, otherwise the unit would follow the label.
    for (const VariableAssociee& received : answer->variables) {
        expander.clearText();
        expander << received.GetLibelle();
        const std::string label = expander.getText();
        expander.clearText();
        expander << received.GetUnite();
        const std::string unit = expander.getText();
        answer->phrases.Add(received.GetLibelle() + "@\\+@\\+@T" + received.GetValeur() + "@\\+@\\+@T" +
                            received.GetUnite());
        values.emplace_back(label, received.GetValeur(), unit);
    }
    // The list's answer must be on its card before the card is traced as returned.
    Attach();
    if (!CTraceManager::IsSimulating()) {
        TraceReturned(&m_rCard);
        TraceReturned(vaCard);
    }
    // From here on the dialog works from `values`, which were built above; `answer` is not used
    // again.
    cards.Destroy_Given_Card(IdCard::_VARIABLE_ASSOCIEE, List_IdCard::_STATUS);

    // The texts are kept one per sentence and a fault may have several: the selected fault's own.
    const std::string phrase = GetDicoPhrase(kPhraseValeursAssociees);
    m_pDialog = std::make_unique<DialVariableAssocieeForm>(&m_rMain, m_pForm->GetTitle(), m_pForm->GetSubtitle(),
                                                           EcuLabel(result), phrase, FaultText(fault), values);
    m_pDialog->Create();
    m_pDialog->ShowWindow(SW_SHOW);
    m_pDialog->UpdateWindow();
    m_pDialog->SetFocus();
    // Matched by the Pop(1) in CloseDialog, so a new way of closing the dialog has to keep the
    // pair balanced.
    FacadeClientHistoric().Push(1, phrase, 0);
}

// Run sends keys here while the dialog is open, so F1 closes the dialog and not the list under it.
// Keys other than F1 and F8 are ignored.
void FaultListScreen::DialogKey(int key) {
    if (key == VK_F1) {
        CloseDialog();
    } else if (key == VK_F8) {
        PrintValeursAssociees(&m_rMain, *m_pDialog);
        if (m_pDialog) m_pDialog->SetFocus();
    }
}

void FaultListScreen::CloseDialog() {
    FacadeClientHistoric().Pop(1);
    m_pDialog.reset();
    if (!*m_FormAlive) return;
    if (ModeSimu()) {
        TraceLoad(&m_rCard, 1);
        // The load may have changed the card, so the selection follows the answer found on it now
        // and not the line selected before.
        if (const auto* answer = AnswerAs<StatusAffLectureDef>(m_rCard)) m_pForm->SetSelIndex(answer->item);
    }
    m_pForm->SetFocus();
}

} // namespace

// --- The choice of the screen ---

void TEvMainWindow::DisplayLectureDefaut(IdCard* card) {
    // The HTML report needs two things: the setup value exactly "1", and a non-zero result from
    // the database for this ECU. The defaults "0" and 0 lead to the plain list.
    std::string complete;
    LoadSetupPath("ActivateLectDefComplete=", "0", complete);
    int compatible = 0;
    {
        // The block closes and destroys the database object before a screen opens, so it is not
        // held while the user reads.
        BdD_LectDefCompatibility database;
        database.open("");
        database.isNewLectDefEcuCompatible(Context().GetNomInterne(), compatible);
        database.close();
    }
    if (complete == "1" && compatible != 0)
        DisplayLectureDefautHtml(card);
    else
        DisplayLectureDefautResult(card);
}

// --- The fault list ---

void TEvMainWindow::DisplayLectureDefautResult(IdCard* card) {
    DebugPrintf("TEvMainWindow::DisplayLectureDefautResult\n");
    auto* request = dynamic_cast<ParamAffLectureDef*>(card->request);
    // A card with another kind of request shows nothing and its answer is left as it was.
    if (!request) return;
    FaultListScreen(*this, *card, *request).Run();
}

// --- The HTML report ---

void TEvMainWindow::CompleteFaultForReport(CodeDefault& fault, int labelType) {
    std::string label = fault.Getlibelle();
    // The phrases the label was made of: a label read with the fault names them itself; one made
    // of the cell's sentences names them in the sentences' raw twins, the shown lines being
    // already expanded.
    std::string phrases = label;
    if (label.empty()) {
        DebugPrintf("DisplayLectureDefautHtml => Récupération des libellés\n");
        const ListString sentences = *fault.GetSentences();
        DebugPrintf("DisplayLectureDefautHtml => getSentences => %d\n", sentences.GetItemsInContainer());
        for (int j = 0; j < sentences.GetItemsInContainer(); ++j) {
            DebugPrintf("DisplayLectureDefautHtml => j = %d\n", j);
            // The break goes between sentences: "A" and "B" give "A", a line break, then "B". A
            // null sentence still leaves its empty line.
            if (j > 0) label += "\n";
            if (sentences[j]) label += *sentences[j];
        }
        // phrases is still empty at this point, because it started as a copy of the empty label.
        // It therefore holds raw strings alone, each closed by a line break.
        const ListRawStrings& raw = sentences.GetRawStrings();
        for (int j = 0; j < raw.GetItemsInContainer(); ++j)
            if (raw[j]) phrases += *raw[j] + "\n";
    }
    if (label.empty()) label = "@P" + std::to_string(kPhraseLibelleVide) + "-THESAU";
    // Without raw strings the status is looked for in the label itself, which by now is at least
    // the fallback phrase.
    if (phrases.empty()) phrases = label;
    fault.SetLibelle(label);
    // For this label type the fault keeps the status and location it came with; the label has
    // already been set.
    if (labelType == LIBELLE_DEF_ABSOLU) return;
    int statut = E_STATUT_INDEFINI;
    int localisation = E_LOC_INDEFINI;
    // Both values are stored when the phrases yield them. Otherwise the undefined starting values
    // are dropped and do not overwrite what the fault holds.
    if (StatutDuLibelle(phrases, statut, localisation)) {
        fault.SetLocalisation(localisation);
        fault.SetStatut(statut);
    }
}

void TEvMainWindow::DisplayLectureDefautHtml(IdCard* card) {
    DebugPrintf("TEvMainWindow::DisplayLectureDefautHtml ()\n");
    auto* request = dynamic_cast<ParamAffLectureDef*>(card->request);
    if (!request) return;
    CalculoFlaws* result = request->lecture->GetResultat();
    // The labels are completed in the result itself, so this must precede insertDefaults and
    // showFaults, which are both given that result.
    for (int i = 0; i < result->GetItemsInContainer(); ++i)
        if (CodeDefault* fault = (*result)[i]) CompleteFaultForReport(*fault, result->GetTypeLibelle());

    // The names come from vehicle data: each part stays a plain file name in the report folder.
    std::string folder;
    LoadSetupPath("PathLectDefXml=", "", folder);
    const std::time_t now = rt::WallTime();
    std::tm local{};
    localtime_r(&now, &local);
    char date[48], hour[48];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. 5 March 2024 at 09:07 gives
    // "20240305" and "0907", so names sort by time.
    std::snprintf(date, sizeof date, "%d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::snprintf(hour, sizeof hour, "%02d%02d", local.tm_hour, local.tm_min);
    // Named to the minute: a second reading of the same minute takes a counter, never the first's files.
    const std::string base = rt::FreeFileStem(
        folder + "\\" + date + "_" + hour + "_" + rt::FileNamePart(Context().GetVehicleType()) + "_" +
            rt::FileNamePart(Context().GetVIN()) + "_" + rt::FileNamePart(result->Kind_Of_AccurateType()),
        {".xml", ".htm"});
    const std::string report = base + ".xml";
    const std::string page = base + ".htm";

    // A fresh set for the page: back, restart and print are offered whatever the request holds,
    // and the journal key when the request has it.
    SetOfKey keys;
    for (int code : {Key::_PREV, Key::_RESTART, Key::_PRINT})
        keys.Add(code);
    if (request->keys.Find(Key::_JDD) >= 0) keys.Add(Key::_JDD);

    MontreSablier();
    auto* window = new CLectureDefautsHtmlForm(this, &keys, "", "", "", "");
    // Taken before any message is handled, since the window may be destroyed while the page is
    // shown.
    auto windowAlive = window->LifeToken();
    auto life = LifeToken();
    // The faults are handed over first and written by toXml next; both come before openFile, which
    // needs the page to exist.
    CLectureDefautsHtmlForm::insertDefaults(result);
    // A report of one ECU's faults comes from the test of that ECU.
    CLectureDefautsHtmlForm::toXml(report, page, "@P105059-THESAU@\\*");
    window->Create();
    window->createHTMLControl();
    window->affichageValid(1);
    window->showWindow(1);
    window->refreshData();
    window->setKeepFocus(1);
    // A page that does not open is just logged; the window stays up and still waits for a key.
    if (window->openFile(page))
        DebugPrintf("Fichier '%s' ouvert avec succès\n", page.c_str());
    else
        DebugPrintf("Erreur lors de l'ouverture du fichier : '%s'\n", page.c_str());
    window->showFaults(*result);
    window->UpdateWindow();
    CacheSablier();

    // The answer names the fault chosen on the page, as the list's answer names its line.
    auto answer = std::make_unique<StatusAffLectureDef>();
    answer->hit_key = CLectureDefautsHtmlForm::waitForAction(*window);
    // A vanished window or a negative index for no selection both become 0, so the answer does not
    // carry a negative line.
    answer->item = *windowAlive ? std::max(window->GetSelIndex(), 0) : 0;
    card->answer = std::move(answer);

    // The two files serve this one showing and are removed whichever key ended it, but not before
    // the wait is over, as the window shows the page until then.
    rt::RemoveFile(report);
    rt::RemoveFile(page);
    if (*windowAlive) {
        // The focus hold set above is released before the window is deleted. If the window is
        // already gone, neither step may run.
        window->setKeepFocus(0);
        delete window;
    }
    if (*life) DebugPrintf("TEvMainWindow::DisplayLectureDefautHtml => END\n");
}
