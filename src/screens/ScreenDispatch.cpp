/*
 * Routes the requests posted to the main window: path texts go to the session trace, and screen
 * cards are run one after the other, by a handler chosen from the code of the card's request. A
 * handler casts the request to the type it expects, shows its title or dialogue, and hands the
 * result back by setting the card's answer. Returning false means the request was not one it could
 * serve, and the card then gets a beep. Dialogues let messages run, so the window can be destroyed
 * under a handler; the life token is taken beforehand and tested afterwards, and a handler that
 * finds it dead returns true without answering or touching the window.
 */
#include "screens/ScreenDispatch.h"

#include "assist/CAutomateDemandeAssistance.h"
#include "assist/COska.h"
#include "base/CLignCom.h"
#include "base/CModeRZ2000.h"
#include "base/DebugPrintf.h"
#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "com/CCOMBoardSession.h"
#include "dispatch/CTraceManager.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "framework/application.h"
#include "phrases/phrases.h"
#include "runtime/display.h"
#include "runtime/fileutil.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "screens/ExitInfo.h"
#include "screens/ScreenLoop.h"
#include "screens/SessionTrace.h"
#include "screens/TEvMainWindow.h"
#include "tracelib/tracelib.h"
#include "tracelib/vinkm.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "winlib/choixvehicule.h"
#include "winlib/saisiecodes.h"
#include "winlib/textwindow.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The mode is a set of bits, so the two tests below mask it instead of comparing it.
int LaunchMode() { return CFacadeModeRZ2000().WhichMode(); }
bool IsPortal() { return (LaunchMode() & CModeRZ2000::MODE_PORTAIL) != 0; }
bool IsIndependant() { return (LaunchMode() & CModeRZ2000::INDEPENDANT) != 0; }

// The label carries its own "=" sign, as in "ppsDAM=". Callers treat an empty result as no value
// given.
std::string LauncherValue(const char* label) {
    CInfoBurDiag info;
    CFacadeModeRZ2000().GetInfoBurDiag(info);
    return info.getValue(label);
}

// Our box when the launcher's vehicle is none of the tool's.
constexpr long kPhraseVehiculeLanceurInconnu = 999462;

std::string Phrase(long number) {
    std::string text = GetDicoPhrase(number);
    strip_etoiles_and_capitalize(text);
    return text;
}

// A whole name of a list of the form ";name;name;".
bool ListHolds(const char* setupKey, const std::string& name) {
    // The name is searched with its separators, so "AB" is found in ";ABC;AB;" but not in ";ABC;".
    // An empty name is refused first, as it would otherwise search for ";;".
    std::string list;
    LoadSetupVar(setupKey, "", list);
    return !name.empty() && list.find(";" + name + ";") != std::string::npos;
}

// The fields of a path text: a first field ended by "$", then steps ended by "$", each of
// `fieldsPerStep` fields separated by "|" (the last field is what remains after the last cut;
// missing fields are empty). A last step without its "$" is taken as it stands.
struct PathText {
    std::string first;
    std::vector<std::vector<std::string>> steps;
};

// With three fields per step, "A$1|2|3$4|5$" gives first "A" and the steps {1, 2, 3} and {4, 5,
// ""}. With two, a step "1|2|3" gives "1" and "2|3", since the last field keeps any further bars.
// A text without "$" is all first field and has no steps.
PathText CutPath(const std::string& text, size_t fieldsPerStep) {
    PathText path;
    size_t pos = text.find('$');
    path.first = text.substr(0, pos);
    std::string rest = pos == std::string::npos ? std::string() : text.substr(pos + 1);
    while (!rest.empty()) {
        pos = rest.find('$');
        std::string step = rest.substr(0, pos);
        rest = pos == std::string::npos ? std::string() : rest.substr(pos + 1);
        std::vector<std::string> fields;
        // Cuts one field fewer than asked; the remainder is pushed after the loop. Once the bars
        // run out, step becomes empty and the later fields come out empty, so a step has exactly
        // fieldsPerStep fields as long as that number is at least one.
        while (fields.size() + 1 < fieldsPerStep) {
            const size_t bar = step.find('|');
            fields.push_back(step.substr(0, bar));
            step = bar == std::string::npos ? std::string() : step.substr(bar + 1);
        }
        fields.push_back(step);
        path.steps.push_back(std::move(fields));
    }
    return path;
}

} // namespace

TT2KWindow& ScreenDispatch::W() { return m_rWindow.Window(); }

// --- Measurement paths ---

void ScreenDispatch::RecordPath(int kind, const std::string& text) {
    CTraceManager* trace = SessionTraceManager(&W());
    // The path is dropped silently when there is no trace manager or it is not recording.
    if (!trace || !trace->m_bRecording) return;
    const bool measurement = kind == 2;
    const int outer = measurement ? 28 : 27;
    const int inner = measurement ? 109 : 108;
    // The number of codes also sets how many fields CutPath makes per step: three for kind 2, two
    // otherwise. That keeps the index into stepCodes in range below, so a code added here changes
    // the cutting too.
    const std::vector<int> stepCodes = measurement ? std::vector<int>{57, 56, 59} : std::vector<int>{60, 61};
    const PathText path = CutPath(text, stepCodes.size());
    // Two nested blocks are opened, outer then inner, and closed in the reverse order after the
    // steps. They are written even when the path has no step.
    trace->TStore(1, outer, "DEBUT");
    trace->TStore(2, inner, "DEBUT");
    trace->TStore(3, 58, path.first);
    for (const auto& step : path.steps)
        for (size_t i = 0; i < step.size(); ++i)
            trace->TStore(3, stepCodes[i], step[i]);
    trace->TStore(2, inner, "FIN");
    trace->TStore(1, outer, "FIN");
}

// --- The dispatch ---

LRESULT ScreenDispatch::NotifyRequest(WPARAM wParam, LPARAM lParam) {
    // wParam decides what lParam points to: a std::string for 1 and 2, a List_IdCard for 0. Any
    // other value is ignored before lParam is read as either.
    DebugPrintf("TEvMainWindow::NotifyRequest (%d, %p)\n", static_cast<int>(wParam), reinterpret_cast<void*>(lParam));
    if (wParam == 1 || wParam == 2) {
        if (const auto* text = reinterpret_cast<const std::string*>(lParam))
            RecordPath(static_cast<int>(wParam), *text);
        return 0;
    }
    if (wParam != 0) return 0;
    auto* list = reinterpret_cast<List_IdCard*>(lParam);
    assert(list != nullptr && "pList_Of_Request != NULL");
    if (!list) return 0;
    m_rWindow.ForgetLostCards(*list);
    List_IdCard& screenCards = m_rWindow.ScreenCards();
    // The cards are gathered in the window's own container, not in a local one, so they can be
    // reached through the window while their screens are up.
    list->Select_Cards_For(screenCards, IdCard::SCREEN);
    if (screenCards.GetItemsInContainer() > 0) {
        // Taken before the first card is run, because a card's screen can outlive the window.
        auto life = W().LifeToken();
        m_rWindow.InNotifyRequest() = 1;
        // The count is read again at each turn, so a change to the container made while a screen
        // is up is taken into account.
        for (int i = 0; i < screenCards.GetItemsInContainer(); ++i) {
            if (IdCard* card = screenCards[i]) DispatchCard(card);
            // With the window gone, the flag and the container reached through it must not be
            // touched, so the remaining cards are left and the clean-up below is skipped.
            if (!*life) return 0;
        }
        m_rWindow.InNotifyRequest() = 0;
        // The cards are taken out without being deleted: this container only borrows them, and
        // their answers are still to be read.
        screenCards.Flush(List_IdCard::NoDelete);
    }
    DebugPrintf("TEvMainWindow::NotifyRequest End\n");
    return 0;
}

// A handler that returns true ends the dispatch; one that returns false leaves the switch and
// reaches the beep. A card without a request is left alone, without a beep.
void ScreenDispatch::DispatchCard(IdCard* card) {
    if (!card->request) return;
    std::string title, subtitle;
    switch (card->request->code) {
    case IdCard::_DISPLAYTREETITLE:
        DebugPrintf("DISPLAYTREETITLE\n");
        if (DisplayTreeTitle(card)) return;
        break;
    case IdCard::_DISPLAYBIGTITLE:
        DebugPrintf("DISPLAYBIGTITLE\n");
        if (DisplayBigTitle(card)) return;
        break;
    case IdCard::_SAISIE:
        DebugPrintf("SAISIE\n");
        if (DisplaySaisie(card)) return;
        break;
    case IdCard::_CONTEXTEITEM:
        if (DisplayChoixTypeVehicule(card)) return;
        break;
    case IdCard::_TESTACT:
        DebugPrintf("TESTACTIONNEUR: ");
        // Tele-assistance is tried first because AnswerWithoutScreen accepts any card. In the
        // other order its screen would not be reached.
        if (DisplayTeleAssistance(card)) return;
        if (AnswerWithoutScreen(card)) return;
        break;
    case IdCard::_MEMOTRACE:
        DebugPrintf("MEMOTRACE\n");
        if (DisplayMemoTrace(card)) return;
        break;
    case IdCard::_EVOLPRINTTRACE:
        DebugPrintf("EVOLPRINTTRACE\n");
        DebugPrintf("Lancement du dialogue impression\n");
        if (DisplayPrintTrace(card)) return;
        break;
    case IdCard::_FINIHM_ZAVUZEV:
        DebugPrintf("FINIHM_ZAVUZEV\n");
        // A plain Status is enough here: there is nothing to show and no value to report.
        card->answer = std::make_unique<Status>();
        return;
    case IdCard::_DEMANDE_ASSISTANCE:
        DebugPrintf("Lancement du dialogue de demande d'assistance\n");
        if (DisplayDemandeAssistance(card)) return;
        break;
    case IdCard::_LANCE_PVN:
        DebugPrintf("LANCE_PVN\n");
        if (DispatchPVN(card)) return;
        break;
    case IdCard::_LANCE_TELECODAGE:
        DebugPrintf("LANCE_TELECODAGE: ");
        return;
    case IdCard::_EXEC_FUNC_APPLI:
        AnswerWithoutScreen(card);
        return;
    default:
        // Codes without a case of their own are offered to the window's general screens before the
        // card is given up with a beep.
        if (m_rWindow.DisplayScreen(card)) return;
        break;
    }
    // No screen for this card (yet): the simple beep, and the card stays as it is.
    ::MessageBeep(0xFFFFFFFF);
}

// --- Titles ---

bool ScreenDispatch::DisplayTreeTitle(IdCard* card) {
    auto* request = dynamic_cast<ParamTitleTree*>(card->request);
    if (!request) return false;
    auto answer = std::make_unique<StatusTitleTree>();
    answer->status_1 = answer->status_2 = 0;
    card->answer = std::move(answer);
    // The new request is referenced before the old one is released. When the same request comes
    // twice, releasing first could drop its last reference and leave the window holding a dead
    // object.
    GivenParam::AddRef(request);
    GivenParam::Release(m_rWindow.TreeTitleRequest());
    m_rWindow.TreeTitleRequest() = request;
    m_rWindow.ShowTreeTitle(request->title_lines);
    return true;
}

bool ScreenDispatch::DisplayBigTitle(IdCard* card) {
    auto* request = dynamic_cast<ParamBigTitle*>(card->request);
    if (!request) return false;
    auto answer = std::make_unique<StatusBigTitle>();
    answer->status_1 = answer->status_2 = 1;
    // Same order as for the tree title: the reference is taken before the held request is
    // released, which matters when both are the same object.
    GivenParam::AddRef(request);
    const std::string header = request->min_type + " " + request->chassis_number + " ";
    card->answer = std::move(answer);
    GivenParam::Release(m_rWindow.BigTitleRequest());
    m_rWindow.BigTitleRequest() = request;
    m_rWindow.UpdateRightHeader(header);
    return true;
}

// --- Chassis-number entry ---

bool ScreenDispatch::DisplaySaisie(IdCard* card) {
    auto* request = dynamic_cast<ParamSaisie*>(card->request);
    if (!request) return false;
    m_rWindow.DetruireWinOverMainWin();
    std::string value;
    // Under the launcher nothing is typed: the value comes from its data, the second label being
    // read only when the first gives nothing. Otherwise the technician enters it in a window.
    if (IsPortal()) {
        value = LauncherValue("ppsDAM=");
        if (value.empty()) value = LauncherValue("ppsNch=");
    } else {
        std::string title, subtitle;
        m_rWindow.GetScreenTitles(title, subtitle);
        // A request without a prompt of its own falls back on its first text.
        const std::string prompt = !request->prompt.empty() ? request->prompt : request->text_1;
        auto* window = new TT2KSaisieCodesWindow(&W(), title, subtitle, 6, "", prompt, request->input_value,
                                                 "0123456789", 1, request->input_type, 0);
        window->setLeftBitmap(request->left_bitmap, request->left_text);
        window->setRightBitmap(request->right_bitmap, request->right_text);
        window->affichageValid(1);
        auto windowAlive = window->LifeToken();
        auto life = W().LifeToken();
        window->Create();
        window->ShowWindow(SW_SHOW);
        // The wait is entered only when no code is there yet once the window is shown. It ends on
        // the same test, a code that is no longer empty.
        if (window->getCode().empty()) {
            rt::win::WaitFor how;
            how.label = "chassis-number entry";
            how.window = window->GetHandle();
            // The done test reads the window through a raw pointer, so the wait is also given the
            // token that tells whether that window still exists.
            how.alive = windowAlive;
            how.done = [window] { return !window->getCode().empty(); };
            rt::win::ModalWait(how);
        }
        // This window may have gone meanwhile, and the entry with it (its child).
        if (!*life) return true;
        // An entry window that has closed by itself must be neither read nor deleted. The value
        // then stays empty and the card is still answered, with number 0.
        if (*windowAlive) {
            value = window->getCode();
            delete window;
        }
    }
    auto answer = std::make_unique<StatusSaisie>();
    // The conversion drops leading zeros and gives 0 for an empty text: "012345" becomes 12345
    // here, while texte1 and the history keep "012345".
    answer->numero = static_cast<int32_t>(std::atol(value.c_str()));
    answer->texte1 = value; // what was typed or given: the session trace records no number nobody gave
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetNumChassis(answer->numero);
    FacadeClientHistoric().Push(1, value, 0);
    card->answer = std::move(answer);
    return true;
}

// --- Vehicle-type choice ---

bool ScreenDispatch::DisplayChoixTypeVehicule(IdCard* card) {
    auto* request = dynamic_cast<ParamContexteItems*>(card->request);
    if (!request) return false;
    DebugPrintf("MENUSAISIETYPEVEHICULE\n");
    auto answer = std::make_unique<StatusContexteItems>();
    m_rWindow.DetruireWinOverMainWin();
    // Tested before WaitingForKey is raised, so this way out has no flag to lower.
    if (request->items.GetItemsInContainer() == 0) {
        // Nothing to choose from: no item selected, no vehicle type, no socket.
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetVehiculeType("");
        card->answer = std::move(answer);
        return true;
    }
    SetOfContexte_Items working(request->items);
    // Filled in step with labels and pictures, so that one index designates the same vehicle in
    // all three.
    SetOfContexte_Items kept;
    const MenuDisplay menu = working.ToMenuDisplay();
    std::vector<std::string> labels, pictures;
    m_rWindow.WaitingForKey() = 1;
    const bool independant = IsIndependant();
    for (int i = 0; i < menu.GetItemsInContainer(); ++i) {
        const EltDisplay* element = menu[i];
        std::string label;
        // A label is all the comment lines of the menu element joined without a separator; an
        // element that is null gives an empty label.
        if (element)
            for (int l = 0; l < element->comments.GetItemsInContainer(); ++l)
                if (const std::string* line = element->comments[l]) label += *line;
        // On a tool started alone, blank entries are not offered. In the other modes they stay in
        // the lists, which keeps the positions of the request's items.
        if (independant && (label.empty() || label == ";")) continue;
        labels.push_back(label);
        // The picture name is the first eight characters of the label, or the whole label when it
        // is shorter.
        pictures.push_back(label.substr(0, 8));
        kept.Add(new Contexte_Items(label));
    }
    // Skipping entries shifts the positions, so the items must be replaced by the kept ones. With
    // the menu "A", ";", "B" the choice of "B" has index 1; in the unfiltered items that index
    // would mark ";".
    if (independant) working = kept;
    std::string title, subtitle;
    m_rWindow.GetScreenTitles(title, subtitle);
    int selected = -1;
    // A vehicle of the launcher that no label names is not taken for another one: the technician is
    // told, and chooses it as on a tool started alone; leaving the choice chooses no vehicle.
    bool unknownVehicle = false;
    if (IsPortal()) {
        DebugPrintf("Choix vehicule avec CInfoBurDiag\n");
        const std::string vehicle = LauncherValue("ppsVehArchi=");
        // The comparison is exact and the loop runs to the end, so if two labels are equal the
        // last one is selected.
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == vehicle) {
                selected = static_cast<int>(i);
                DebugPrintf("Veh Found at indice = %d\n", selected);
            }
        if (selected == -1) {
            DebugPrintf("Vehicule non trouve !!!!!!!!!!!!!!!!!!!\n");
            unknownVehicle = true;
            auto life = W().LifeToken();
            MessageBoxT2K(&W(), title, subtitle, "",
                          OurPhrase(kPhraseVehiculeLanceurInconnu,
                                    "Le véhicule « * » donné par le lanceur n'est pas connu de l'outil : choisissez le "
                                    "véhicule.",
                                    vehicle),
                          "", 4, "", -1);
            if (!*life) return true;
        }
    }
    // Also entered under the launcher when its vehicle matched no label; selected is then still -1
    // and is set only if the choice window survives.
    if (!IsPortal() || unknownVehicle) {
        auto life = W().LifeToken();
        auto* window = new TChoixVehiculeWindow(&W(), title, subtitle);
        auto windowAlive = window->LifeToken();
        DebugPrintf("Choix vehicule avec TChoixVehiculeWindow\n");
        window->setVehList(labels);
        window->setBmpList(pictures);
        window->setHelpMsg(request->text_1);
        window->Execute();
        if (!*life) return true;
        if (*windowAlive) {
            selected = window->getSelIndex();
            delete window;
        }
    }
    // Must come before the fallback to the first vehicle below, which would otherwise answer with
    // a vehicle nobody chose.
    if (selected == -1 && unknownVehicle) {
        // No vehicle: no item selected, no vehicle type, no socket.
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetVehiculeType("");
        card->answer = std::move(answer);
        m_rWindow.WaitingForKey() = 0;
        return true;
    }
    // Reached only without the launcher, when the choice window gave no selection: the first
    // vehicle of the list is then taken.
    if (selected == -1) {
        DebugPrintf("Vehicule non trouve !!!!!!!!!!!!!!!!!!!\n");
        selected = 0;
    }
    // The list can be empty once blank entries are filtered out, and index 0 is then out of range:
    // the label is left empty and, by the same check on the items below, none is marked.
    const std::string label = selected < static_cast<int>(labels.size()) ? labels[static_cast<size_t>(selected)] : "";
    if (selected < working.GetItemsInContainer())
        if (Contexte_Items* item = working[selected]) item->selected = 1;
    answer->items = working;
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetVehiculeType(label);

    const std::string key = ";" + label + ";";
    std::string listA, listB;
    LoadSetupVar("ListePrise16VoiesA=", "", listA);
    LoadSetupVar("ListePrise16VoiesB=", "", listB);
    // List B is looked at first and settles the socket by itself, so a label present in both lists
    // raises no question. List A only says that it may be so: the launcher's internal name decides
    // if it is known, else the technician does. A label in neither list keeps the answer's initial
    // value.
    if (listB.find(key) != std::string::npos) {
        answer->prise_16_voies = 1;
    } else if (listA.find(key) != std::string::npos) {
        const std::string internalName = LauncherValue("ppsNomInterne=");
        DebugPrintf("l_bur_non_interne = %s\n", internalName.c_str());
        if (ListHolds("NomsInternesPrise16Voies=", internalName)) {
            answer->prise_16_voies = 1;
        } else {
            std::string question = GetDicoPhrase(68060);
            std::string number = "16";
            // The "16" goes in with the question, and number is afterwards the text put in the
            // message box.
            SubstituerAvecPhrase(number, question);
            strip_etoiles_and_capitalize(number);
            auto life = W().LifeToken();
            const int hit = MessageBoxT2K(&W(), "", "", "", number, "", 1, "", request->message_option);
            if (!*life) return true;
            // Only F3 counts as yes; any other way out of the box answers 0.
            answer->prise_16_voies = hit == VK_F3 ? 1 : 0;
        }
    }
    card->answer = std::move(answer);
    m_rWindow.WaitingForKey() = 0;
    return true;
}

// --- Tele-assistance ---

bool ScreenDispatch::AnswerWithoutScreen(IdCard* card) {
    // No screen runs these tests and functions: the engine goes on without ending the program.
    if (card->answer) return true;
    auto answer = std::make_unique<StatusStatus>();
    answer->value = 0;
    card->answer = std::move(answer);
    return true;
}

bool ScreenDispatch::DisplayTeleAssistance(IdCard* card) {
    auto* request = dynamic_cast<ParamTestActionneurs*>(card->request);
    // Returning false is the normal way out for other tests: DispatchCard then answers them
    // without a screen.
    if (!request || static_cast<const Value&>(request->test.param).text != "teleassistance") return false;
    DebugPrintf("Teleassistance\n");
    // In simulation only a message is shown, and the answer is a StatusStatus, without vin or km.
    if (CTraceManager::IsSimulating()) {
        OuvreDialogue1(Phrase(110763).c_str(), Phrase(110769).c_str());
        card->answer = std::make_unique<StatusStatus>();
        return true;
    }
    std::string title, subtitle;
    m_rWindow.GetScreenTitles(title, subtitle);
    std::string vin, km;
    auto life = W().LifeToken();
    if (request->dam_present) {
        vin = request->vin;
        km = request->km;
        // A missing vin replaces both values with fillers, so a km that came alone in the request
        // is not kept.
        if (vin.empty()) {
            vin = "VF000000000000000";
            km = "000000";
        }
        std::string other = "0000000";
        // When the entry is refused, nothing is stored and no dialogue follows, but the card is
        // still answered with vin and km as they stand.
        if (SaisieVINKM(vin, km, other, 0, 0)) {
            if (!*life) return true;
            SetVIN(vin);
            SetKM(km);
            CopyTrToMemo(0, vin, km, other, 0);
            std::string label = GetLabel("C:\\");
            // Removes the first dot of the volume label: "ABCDEFGH.IJK" is written as
            // "ABCDEFGHIJK".
            if (const size_t dot = label.find('.'); dot != std::string::npos) label.erase(dot, 1);
            // A file that cannot be opened is passed over, and the assistance dialogue is shown
            // all the same.
            if (std::FILE* file = rt::OpenFile("C:\\VOLUME.TXT", "w")) {
                std::fputs(label.c_str(), file);
                std::fclose(file);
            }
            m_rWindow.DisplayDialogTeleAssist(title, subtitle);
        }
    } else {
        MessageBoxT2K(&W(), title, subtitle, "", Phrase(110770), Phrase(110771), 5, "", -1);
    }
    if (!*life) return true;
    auto answer = std::make_unique<StatusTestActionneurs>();
    answer->vin = vin;
    answer->km = km;
    card->answer = std::move(answer);
    return true;
}

// --- Session trace: memorisation and printing ---

bool ScreenDispatch::PrintSessionTrace(const std::string& title, const std::string& subtitle) {
    std::string dictionary;
    int rightToLeft = 0;
    m_rWindow.TracePrintLanguage(dictionary, rightToLeft);
    CAutomateDemandeAssistance automaton(title, subtitle, dictionary, rightToLeft, m_rWindow.MainWindow());
    // The result tells whether the trace was printed. The print card reports it in its status; the
    // memorisation card does not use it.
    return automaton.ImpressionTrace();
}

bool ScreenDispatch::DisplayMemoTrace(IdCard* card) {
    auto* request = dynamic_cast<ParamTraceEvoluee*>(card->request);
    if (!request) return false;
    m_rWindow.DeleteMessageWindow();
    // Memorising is the default: a request that ends neither the session nor the trace asks no
    // question and goes straight to the F2 branch.
    int choice = VK_F2;
    std::string title, subtitle;
    m_rWindow.GetScreenTitles(title, subtitle);
    auto life = W().LifeToken();
    const bool portal = IsPortal();
    if (request->end_of_session || request->end_of_trace) {
        FacadeClientHistoric::Clear();
        CCOMBoardSession::getInstance()->ChangerEtatSessionVCI(FacadeClientHistoric().isSessionFlagUp());
        if (TT2KWindow::GetExit() && !IsTraceUnoffered()) {
            // This session's trace was offered already, and nothing was recorded since. What it
            // recorded since (the ECU's part of a tree read after its end cell) is offered again:
            // the next session's trace takes its place.
            choice = VK_F7;
        } else if (portal) {
            // Under the launcher no question is asked: choice keeps F2 and the trace is memorised.
            TT2KWindow::SetExit(1);
        } else {
            CSentenceExpander expander;
            expander.setTextFormat(2);
            expander.concatCode(86104);
            std::string question = expander.getText();
            strip_etoiles_and_capitalize(question);
            // F2 memorises, F5 prints, and any other key does neither.
            choice = MessageBoxT2K(&W(), "", "", "", question, "", 7, "", -1);
            if (!*life) return true;
            // Marked whatever the technician chose: a refusal counts as an offer too, so the same
            // recording is not proposed twice.
            MarkTraceOffered();
        }
    }
    std::string vin = request->vin;
    std::string km = request->km;
    if (choice == VK_F2) {
        DebugPrintf("Lancement du dialogue mémorisation\n");
        std::string dictionary;
        int rightToLeft = 0;
        m_rWindow.TracePrintLanguage(dictionary, rightToLeft);
        CAutomateDemandeAssistance automaton(title, subtitle, dictionary, rightToLeft, m_rWindow.MainWindow());
        automaton.execute(0, vin, km, request->serial_number, request->dam_present);
        if (!*life) return true;
        MarkTraceOffered();
    } else if (choice == VK_F5) {
        DebugPrintf("Lancement du dialogue impression\n");
        PrintSessionTrace(title, subtitle);
        if (!*life) return true;
    }

    if (portal && request->end_of_session) {
        // Lowers the exit flag that the portal branch above may have raised, before the exit is
        // put to the technician.
        TT2KWindow::SetExit(0);
        TApplication* app = W().GetApplication();
        if (app && app->GetMainWindow()) {
            CTraceManager* trace = SessionTraceManager(&W());
            // The trace is closed before the exit confirmation is shown, and only if it was still
            // recording.
            if (trace && trace->m_bRecording) trace->TEndTrace(1);
            StandardExitInfo info(title, subtitle);
            ExitConfirmationProcess process(&info, &W());
            const int quit = process.execute();
            if (!*life) return true;
            m_rWindow.Quit() = quit;
            // The window keeps whatever the confirmation returned, but only 1 posts the quit
            // message. The handler goes on, so the card is answered before the message loop sees
            // it.
            if (quit == 1) {
                SourisAttente();
                ::PostQuitMessage(0);
            }
        }
    }
    auto answer = std::make_unique<StatusTraceEvoluee>(IdCard::_MEMOTRACE);
    answer->vin = vin;
    answer->km = km;
    card->answer = std::move(answer);
    // SendMessage runs the focused window's handler before it returns, so the answer is put on the
    // card first. Without a focused window in this thread there is nothing to send to.
    if (HWND focus = ::GetFocus()) {
        ::SendMessageA(focus, WM_KEYDOWN, VK_RETURN, 0);
        ::SendMessageA(focus, WM_KEYUP, VK_RETURN, 0);
    }
    return true;
}

// False means only that the window went away during the dialogue, and the caller must then leave
// it alone. True covers both a trace just offered and nothing left to offer.
bool ScreenDispatch::OfferSessionTrace() {
    if (!IsTraceUnoffered()) return true;
    DebugPrintf("Lancement du dialogue mémorisation\n");
    std::string title, subtitle;
    m_rWindow.GetScreenTitles(title, subtitle);
    std::string dictionary;
    int rightToLeft = 0;
    m_rWindow.TracePrintLanguage(dictionary, rightToLeft);
    // There is no card here to give the vehicle, so it is taken from the session trace.
    SessionVehicle vehicle = SessionTraceVehicle(&W());
    auto life = W().LifeToken();
    CAutomateDemandeAssistance automaton(title, subtitle, dictionary, rightToLeft, m_rWindow.MainWindow());
    automaton.execute(0, vehicle.vin, vehicle.km, vehicle.serial, vehicle.dam);
    if (!*life) return false;
    // Marked only after the dialogue has run, so a window destroyed meanwhile leaves the trace
    // unoffered.
    MarkTraceOffered();
    return true;
}

bool ScreenDispatch::DisplayPrintTrace(IdCard* card) {
    if (!dynamic_cast<ParamTraceEvoluee*>(card->request)) return false;
    std::string title, subtitle;
    m_rWindow.GetScreenTitles(title, subtitle);
    auto life = W().LifeToken();
    const bool printed = PrintSessionTrace(title, subtitle);
    if (!*life) return true;
    auto answer = std::make_unique<StatusTraceEvoluee>(IdCard::_EVOLPRINTTRACE);
    // Nothing printed (no trace runs, the print menu left, the printer failed): the walk does not
    // go on to the cell that says the trace was sent.
    if (!printed) answer->status_1 = Status::_MISFUNCTION;
    card->answer = std::move(answer);
    return true;
}

// --- Assistance request ---

bool ScreenDispatch::DisplayDemandeAssistance(IdCard* card) {
    auto* request = dynamic_cast<ParamDemandeAssistance*>(card->request);
    if (!request) return false;
    auto life = W().LifeToken();
    if (request->vehicule_connu) {
        // The exchange flag: the request goes to the exchange launcher.
        COska oska;
        oska.execute(request->type_commercial, request->vin, request->km, request->serial_number, request->type_demande,
                     &W());
        if (!*life) return true;
    } else {
        auto* window = new TStandardTextWindow(&W(), "", "", "", "", "", "");
        auto windowAlive = window->LifeToken();
        window->ConfigureMessage(1, 0);
        window->affichageValid(1);
        CSentenceExpander expander;
        expander.setTextFormat(2);
        expander << "@P135673-thesau@T.@\\n@\\n@P29615-thesau@\\+@T:@\\n@P70087-thesau@T.";
        window->SetText("", expander.getText(), "", 1, 0);
        // The wait starts only if the screen could be shown; otherwise the handler goes straight
        // to the clean-up.
        if (screenloop::ShowScreen(*window)) screenloop::WaitForKey(*window);
        if (!*life) return true;
        if (*windowAlive) delete window;
    }
    auto answer = std::make_unique<StatusDemandeAssistance>();
    // Both branches answer with the same key, whatever key closed the text window.
    answer->hit_key = Key(Key::_PREV);
    answer->vin = request->vin;
    answer->km = request->km;
    card->answer = std::move(answer);
    return true;
}

// --- New-vehicle preparation ---

bool ScreenDispatch::DispatchPVN(IdCard* card) {
    auto* request = dynamic_cast<ParamPVN*>(card->request);
    if (!request) return false;
    const std::string& word = request->commande;
    // These two words need no screen: the word itself is sent back as the action, with the
    // validation key.
    if (word == "start_telecodage" || word == "stop_telecodage") {
        DebugPrintf("%s\n", word.c_str());
        auto answer = std::make_unique<StatusPVN>();
        answer->m_sTypeActionPVN = word;
        answer->hit_key = Key(Key::_VALID);
        card->answer = std::move(answer);
        return true;
    }
    using Screen = void (TEvMainWindow::*)(IdCard*);
    // Maps a command word to the main window's method for it. Words are compared whole, and
    // several may share a screen, as "start" and "dcustart" do. A new command needs only a new
    // row.
    static const std::pair<const char*, Screen> screens[] = {
        {"start", &TEvMainWindow::DisplayIdentificationPVN},
        {"dcustart", &TEvMainWindow::DisplayIdentificationPVN},
        {"stop", &TEvMainWindow::DisplayCRPVN},
        {"dcustop", &TEvMainWindow::DisplayCRPVN},
        {"list", &TEvMainWindow::DisplayMemoCRPVN},
        {"dculist", &TEvMainWindow::DisplayMemoCRPVN},
        {"dcu_razman", &TEvMainWindow::DisplayRAZ_DCU},
        {"demande_campagne", &TEvMainWindow::DisplayDemandeCampagnePVN},
        {"preparation_manuelle", &TEvMainWindow::DisplayPreparationManuellePVN},
        {"test_routier", &TEvMainWindow::DisplayTestRoutierPVN},
        {"reprise", &TEvMainWindow::DisplayReprisePVN},
        {"dommages", &TEvMainWindow::DisplayDamagesPVN},
        {"test_batterie", &TEvMainWindow::DisplayTestBatterie},
    };
    for (const auto& [name, screen] : screens) {
        if (word != name) continue;
        TEvMainWindow* main = m_rWindow.MainWindow();
        // Without a main window there is no object to call the screen on; false makes the dispatch
        // beep.
        if (!main) return false;
        (main->*screen)(card);
        return true;
    }
    // Any other word leaves the card as it is.
    return true;
}
