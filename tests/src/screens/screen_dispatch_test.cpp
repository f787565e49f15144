// The screen-request dispatch: the rows the dispatch answers itself, the cards it leaves, and
// the measurement paths it writes into the session trace.
#include "screens/ScreenDispatch.h"

#include "base/CModeRZ2000.h"
#include "cards/MDiagRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/selection.h"
#include "framework/frame.h"
#include "runtime/paths.h"
#include "shell/mirvanApp.h"
#include "support/launch.h"
#include "support/screen.h"
#include "tracelib/tracelib.h"
#include "tracelib/vinkm.h"
#include "winlib/choixvehicule.h"
#include "winlib/memotrace.h"
#include "winlib/saisiecodes.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

namespace {

// Each entry is a phrase number, a tab and the text. The star in 68060 is a gap filled at run
// time: the socket test reads it back as "Le véhicule est-il équipé de la prise diagnostic 16
// voies ?", with a capital first letter. The last three phrases are the pieces of the message
// compared in the assistance test, so a change here has to be carried into those expectations.
const char* const kDictionary = "68060\tle véhicule est-il équipé de la prise diagnostic * voies ?\n"
                                "86104\t*mémoriser ou imprimer la session ?*\n"
                                "116393\tVoulez-vous quitter * ?\n"
                                "125081\tFermeture de * en cours\n"
                                "135673\tDemande indisponible\n"
                                "29615\tUtilisez le poste du réseau\n"
                                "70087\tContactez l'assistance\n";

// A main window for the dispatch: it records what the dispatch asked of it, and has one screen
// of its own (code 30, answered at once).
class FakeMainWindow : public TT2KWindow, public ScreenDispatchWindow {
public:
    explicit FakeMainWindow(TWindow* parent) : TT2KWindow(parent, "Diagnostic", "") {}
    // Gives back the references the dispatch took on the last title requests. Without it their
    // counts would not fall to zero once the cards are gone. Both pointers are still null when a
    // test sent no title.
    ~FakeMainWindow() override {
        GivenParam::Release(m_pTreeTitleRequest);
        GivenParam::Release(m_pBigTitleRequest);
    }

    TT2KWindow& Window() override { return *this; }
    int GetScreenTitles(std::string& title, std::string& subtitle) override {
        title = "Titre";
        subtitle = "Sous-titre";
        return 1;
    }
    int DetruireWinOverMainWin() override { return ++cleared; }
    // Writes the same field as UpdateRightHeader, so `header` holds whichever title was shown
    // last.
    void ShowTreeTitle(const ListString& lines) override { header = lines.GetText(); }
    void UpdateRightHeader(const std::string& text) override { header = text; }
    void DeleteMessageWindow() override { ++messagesDeleted; }
    // Counts the call and opens no window, so keys scripted by a test go to the windows the
    // dispatch itself opens.
    int DisplayDialogTeleAssist(const std::string&, const std::string&) override { return ++teleAssists, 118; }
    // False means the window has no screen for the card and leaves its answer empty, so what
    // happens next is up to the dispatch. Filling `answer` before returning true is what marks the
    // card as done.
    bool DisplayScreen(IdCard* card) override {
        if (card->request->code != IdCard::_ZAVUZEV_ATTENTE) return false;
        card->answer = std::make_unique<Status>();
        return true;
    }
    void ForgetLostCards(const List_IdCard&) override { ++forgetChecks; }

    // Returned as a reference to the pointer, so the dispatch can swap the held request in place.
    // Whoever replaces it must release the old one and take a reference on the new one, since the
    // destructor releases what is left.
    ParamTitleTree*& TreeTitleRequest() override { return m_pTreeTitleRequest; }
    ParamBigTitle*& BigTitleRequest() override { return m_pBigTitleRequest; }
    List_IdCard& ScreenCards() override { return m_oScreenCards; }
    // The three flags are handed out by reference too: a test can set one before a dispatch and
    // read afterwards what the dispatch did to it.
    int& InNotifyRequest() override { return m_bInNotifyRequest; }
    int& WaitingForKey() override { return m_bWaitingForKey; }
    int& Quit() override { return m_bQuit; }

    ParamTitleTree* m_pTreeTitleRequest = nullptr;
    ParamBigTitle* m_pBigTitleRequest = nullptr;
    // Borrows its cards: they belong to the list of the test, and deleting them from here as well
    // would free them twice.
    List_IdCard m_oScreenCards{List_IdCard::Borrowing};
    int m_bInNotifyRequest = 0;
    int m_bWaitingForKey = 0;
    int m_bQuit = 0;
    std::string header;
    int cleared = 0;
    int messagesDeleted = 0;
    int teleAssists = 0;
    int forgetChecks = 0;
};

// The main window of an application object that holds a dispatcher, as in the program.
class ScreenDispatchTest : public ScreenTest {
protected:
    ScreenDispatchTest() { app.m_pVoqManager = &voq; }
    // `voq` is declared after `app` and so is destroyed before it. Clearing the pointer here keeps
    // the application object from holding a dead dispatcher while its own destructor runs.
    ~ScreenDispatchTest() override { app.m_pVoqManager = nullptr; }

    // The trace identity and the global data outlive a test, so they are reset before any window
    // exists. The frame is created and shown first because the fake main window is its child.
    void SetUp() override {
        inst.WriteFile("DICO/THESAUFR.DBZ", kDictionary);
        rt::tracelib::ResetIdentity();
        ZORVANE_GlobalExternalData::gObj()->Reset();
        frame = new TFrameWindow(nullptr, "RZ2000");
        frame->Attr.W = 800;
        frame->Attr.H = 600;
        ASSERT_TRUE(frame->Create());
        frame->ShowWindow(SW_SHOW);
        main = new FakeMainWindow(frame);
        ASSERT_TRUE(main->Create());
        main->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // One test makes the frame the application's main window, so that link is cut before the
        // frame is deleted.
        app.SetMainWindow(nullptr);
        delete frame;
        CModeRZ2000::FreeInstance();
        // The exit flag is static: left set, it would carry over into the next test.
        TT2KWindow::SetExit(0);
    }

    // A card to the screen with a new request; the list owns it.
    template <class P> IdCard* AddCard(P* request) {
        // The dispatch picks its cards by addressee, so SCREEN is what makes it look at this one.
        // The returned pointer and the request stay usable until `cards` is flushed or destroyed.
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::SCREEN;
        card->request = request;
        cards.Add(card);
        return card;
    }
    // One dispatch of the list.
    void Dispatch() { ScreenDispatch(*main).NotifyRequest(0, reinterpret_cast<LPARAM>(&cards)); }
    // Uses the same entry point as the cards, but a kind other than 0 makes the second parameter a
    // string instead of a card list. The text is passed by address and must live until the call
    // returns.
    void SendPath(WPARAM kind, const std::string& text) {
        ScreenDispatch(*main).NotifyRequest(kind, reinterpret_cast<LPARAM>(&text));
    }
    // One item per label, in the order given, so the selected index in an answer is the position
    // in `labels`. An empty vector gives a request with nothing to choose from.
    IdCard* ContexteCard(const std::vector<std::string>& labels, int option = -1) {
        auto* request = new ParamContexteItems;
        for (const std::string& l : labels)
            request->items.Add(new Contexte_Items(l));
        request->message_option = option;
        return AddCard(request);
    }

    mirvanApp app{true, "RZ2000"};
    VOQ_Manager voq;
    List_IdCard cards;
    TFrameWindow* frame = nullptr;
    FakeMainWindow* main = nullptr;
};

TEST_F(ScreenDispatchTest, AListWithoutScreenCardLeavesTheFlagAsItIs) {
    auto* card = AddCard(new ParamTitleTree);
    card->addressee = IdCard::COMMUNICATION;
    // The value 5 is neither on nor off, so it would show a flag that was raised and then lowered
    // as well as one simply cleared. The second pass, from 0, shows that it is not left raised
    // either.
    main->m_bInNotifyRequest = 5;
    Dispatch();
    EXPECT_EQ(main->m_bInNotifyRequest, 5);
    EXPECT_EQ(card->answer, nullptr);
    main->m_bInNotifyRequest = 0;
    Dispatch();
    EXPECT_EQ(main->m_bInNotifyRequest, 0);
}

TEST_F(ScreenDispatchTest, TitlesAreAnsweredAndTheLastRequestIsHeld) {
    auto* first = new ParamTitleTree;
    first->title_lines.Add("Premier");
    auto* second = new ParamTitleTree;
    second->title_lines.Add("Moteur");
    second->title_lines.Add("essence");
    IdCard* cards[] = {AddCard(first), AddCard(second)};
    auto* big = new ParamBigTitle;
    big->min_type = "DEMO BERLINE";
    big->chassis_number = "123";
    IdCard* bigCard = AddCard(big);
    Dispatch();
    for (IdCard* card : cards) {
        auto* answer = AnswerAs<StatusTitleTree>(card);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->status_1, 0);
        EXPECT_EQ(answer->status_2, 0);
    }
    // The window holds the second tree title, counted once for its card and once for the window.
    // The first was held for a moment and then released, so its count is back to 1.
    EXPECT_EQ(main->m_pTreeTitleRequest, second);
    EXPECT_EQ(second->ref_count, 2);
    EXPECT_EQ(first->ref_count, 1);
    auto* bigAnswer = AnswerAs<StatusBigTitle>(bigCard);
    ASSERT_NE(bigAnswer, nullptr);
    EXPECT_EQ(bigAnswer->status_1, 1);
    EXPECT_EQ(main->m_pBigTitleRequest, big);
    // The big title was added last, so its text replaced the tree title in `header`. The type and
    // the chassis number are each followed by a space, hence the one at the end.
    EXPECT_EQ(main->header, "DEMO BERLINE 123 ");
    // Dispatched again, the same request is held once.
    Dispatch();
    // A count of 3 here would mean that the dispatch took a new reference on a request it already
    // held.
    EXPECT_EQ(second->ref_count, 2);
    EXPECT_EQ(main->m_bInNotifyRequest, 0);
    EXPECT_EQ(main->m_oScreenCards.GetItemsInContainer(), 0);
}

TEST_F(ScreenDispatchTest, CardsWithoutAScreenBeepAtEveryDispatchAndStay) {
    AddCard(new ParamEndSoftWare);
    auto* pvn = new ParamPVN;
    pvn->commande = "start";
    AddCard(pvn);
    Dispatch();
    Dispatch();
    // Two cards in two dispatches make four beeps: a card left without an answer is tried again
    // each time.
    EXPECT_EQ(Display().BeepCount(), 4);
    for (int i = 0; i < cards.GetItemsInContainer(); ++i)
        EXPECT_EQ(cards[i]->answer, nullptr);
}

// ppsDAM wins when it has a value, then ppsNch, then 0. With "ppsDAM=77,ppsNch=123" the answer is
// 77; with an empty ppsDAM it is 123. Text that is not a number, such as "abc", gives 0. The
// number goes both into the answer and into the global vehicle context.
TEST_F(ScreenDispatchTest, ChassisNumberInPortalModeComesFromTheLauncher) {
    struct Case {
        const char* launcher;
        int32_t number;
    } cases[] = {
        {"ppsVehArchi=V,ppsDAM=,ppsNch=123", 123},
        {"ppsVehArchi=V,ppsDAM=77,ppsNch=123", 77},
        {"ppsVehArchi=V", 0},
        {"ppsVehArchi=V,ppsDAM=abc", 0},
    };
    for (const Case& c : cases) {
        StoreLauncherList(c.launcher);
        // Drops the card of the previous case, which would otherwise be dispatched again with the
        // new launcher list.
        cards.Flush();
        IdCard* card = AddCard(new ParamSaisie);
        Dispatch();
        auto* answer = AnswerAs<StatusSaisie>(card);
        ASSERT_NE(answer, nullptr) << c.launcher;
        EXPECT_EQ(answer->numero, c.number) << c.launcher;
        EXPECT_EQ(ZORVANE_GlobalExternalData::gObj()->getContext()->GetNumChassis(), c.number);
    }
}

// Keys are scripted before the dispatch because the dispatch does not return until the entry
// window closes. The first Enter finds no code and leaves the window open, so the typing that
// follows still reaches it. The "x" of "40x56" is not taken, which leaves 4056.
TEST_F(ScreenDispatchTest, ChassisNumberIsTypedOtherwise) {
    IdCard* card = AddCard(new ParamSaisie);
    PressWhenOnTop<TT2KSaisieCodesWindow>(VK_RETURN); // nothing typed: no code yet
    Type("40x56");
    Press(VK_RETURN);
    Dispatch();
    auto* answer = AnswerAs<StatusSaisie>(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->numero, 4056);
    EXPECT_EQ(screen::TopWindowAs<TT2KSaisieCodesWindow>(), nullptr);
}

// "DEMO BREAK" stands at 0 and 2, and index 2 is expected: the search does not stop at the first
// match. No key is scripted, since a label that is found needs no window.
TEST_F(ScreenDispatchTest, VehicleTypeChoiceInPortalModeTakesTheLastEqualLabel) {
    StoreLauncherList("ppsVehArchi=DEMO BREAK");
    IdCard* card = ContexteCard({"DEMO BREAK", "DEMO BERLINE", "DEMO BREAK"});
    Dispatch();
    auto* answer = AnswerAs<StatusContexteItems>(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->items.GetSelectedIndex(), 2);
    EXPECT_EQ(ZORVANE_GlobalExternalData::gObj()->getContext()->GetVehiculeType(), "DEMO BREAK");
    EXPECT_EQ(main->m_bWaitingForKey, 0);

    // Not found: a box says so, and the technician chooses the vehicle; leaving the choice chooses
    // none, never another vehicle in its place.
    StoreLauncherList("ppsVehArchi=AUTRE");
    cards.Flush();
    card = ContexteCard({"DEMO BREAK", "DEMO BERLINE"});
    std::vector<std::string> box;
    WhenOnTop<TT2KBoxWindow>([&](TT2KBoxWindow& b) { box = b.Lines(); });
    Press(VK_RETURN);
    // Down moves from the first vehicle to the second, so Enter answers index 1, "DEMO BERLINE".
    PressWhenOnTop<TChoixVehiculeWindow>(VK_DOWN);
    Press(VK_RETURN);
    Dispatch();
    EXPECT_EQ(box,
              std::vector<std::string>{
                  "Le véhicule « AUTRE » donné par le lanceur n'est pas connu de l'outil : choisissez le véhicule."});
    EXPECT_EQ(AnswerAs<StatusContexteItems>(card)->items.GetSelectedIndex(), 1);
    EXPECT_EQ(ZORVANE_GlobalExternalData::gObj()->getContext()->GetVehiculeType(), "DEMO BERLINE");
    EXPECT_NE(inst.Debug().find("Vehicule non trouve"), std::string::npos);
    cards.Flush();
    card = ContexteCard({"DEMO BREAK", "DEMO BERLINE"});
    PressWhenOnTop<TT2KBoxWindow>(VK_RETURN);
    // F1 leaves the choice: the index is -1 and the vehicle type in the context becomes empty,
    // instead of keeping the "DEMO BERLINE" of the step before.
    PressWhenOnTop<TChoixVehiculeWindow>(VK_F1);
    Dispatch();
    ASSERT_NE(AnswerAs<StatusContexteItems>(card), nullptr);
    EXPECT_EQ(AnswerAs<StatusContexteItems>(card)->items.GetSelectedIndex(), -1);
    EXPECT_EQ(ZORVANE_GlobalExternalData::gObj()->getContext()->GetVehiculeType(), "");

    // Nothing to choose from.
    cards.Flush();
    // The launcher still names "AUTRE", but with an empty list neither the box nor the choice is
    // scripted: the answer has to come without a key.
    card = ContexteCard({});
    Dispatch();
    ASSERT_NE(AnswerAs<StatusContexteItems>(card), nullptr);
    EXPECT_EQ(AnswerAs<StatusContexteItems>(card)->items.GetSelectedIndex(), -1);
    EXPECT_EQ(AnswerAs<StatusContexteItems>(card)->prise_16_voies, 0);
    EXPECT_EQ(ZORVANE_GlobalExternalData::gObj()->getContext()->GetVehiculeType(), "");
}

// The picture name is the label cut to eight characters: "DEMO BERLINE" gives "DEMO BER", while
// "COURT" is shorter and stays whole. The labels themselves are shown uncut.
TEST_F(ScreenDispatchTest, VehicleTypeChoiceShowsLabelsWithShortPictureNames) {
    IdCard* card = ContexteCard({"DEMO BERLINE", "COURT"});
    std::vector<std::string> pictures, labels;
    WhenOnTop<TChoixVehiculeWindow>([&](TChoixVehiculeWindow& w) {
        pictures = w.getBmpList();
        labels = w.getVehList();
    });
    Press(VK_DOWN);
    Press(VK_RETURN);
    Dispatch();
    EXPECT_EQ(labels, (std::vector<std::string>{"DEMO BERLINE", "COURT"}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"DEMO BER", "COURT"}));
    EXPECT_EQ(AnswerAs<StatusContexteItems>(card)->items.GetSelectedIndex(), 1);
}

// A vehicle of list B has the socket. One of list A has it if its internal name is listed;
// otherwise the technician is asked, F3 for yes and F4 for no. A vehicle in neither list gets 0
// whatever its internal name, as "AUTRE" with NOM1 shows.
TEST_F(ScreenDispatchTest, TheSocketFlagFollowsTheListsAndTheInternalName) {
    struct Case {
        const char* vehicle;
        const char* internalName;
        std::vector<UINT> keys; // answer to the question, when one is asked
        int flag;
    } cases[] = {
        {"TYPE B", "", {}, 1},      {"TYPE A", "NOM2", {}, 1}, {"TYPE A", "NOM3", {VK_F3}, 1},
        {"TYPE A", "", {VK_F4}, 0}, {"TYPE", "NOM2", {}, 0}, // a part of a name is not the name
        {"AUTRE", "NOM1", {}, 0},
    };
    // Names are matched between semicolons, which is why each list also starts and ends with one.
    // "TYPE" is thus not found in ";TYPE A;VAN;".
    inst.WriteSetup("ListePrise16VoiesA=;TYPE A;VAN;\nListePrise16VoiesB=;X;TYPE B;\n"
                    "NomsInternesPrise16Voies=;NOM1;NOM2;\n");
    for (const Case& c : cases) {
        StoreLauncherList(std::string("ppsVehArchi=") + c.vehicle + ",ppsNomInterne=" + c.internalName);
        cards.Flush();
        IdCard* card = ContexteCard({c.vehicle});
        std::string question;
        // The box is scripted only for cases that expect the question; in the others a step
        // waiting for a box would never be used up.
        if (!c.keys.empty()) {
            WhenOnTop<TT2KBoxWindow>([&](TT2KBoxWindow& w) { question = w.Lines().empty() ? "" : w.Lines()[0]; });
            for (UINT k : c.keys)
                Press(k);
        }
        Dispatch();
        EXPECT_EQ(AnswerAs<StatusContexteItems>(card)->prise_16_voies, c.flag) << c.vehicle << c.internalName;
        if (!c.keys.empty()) {
            EXPECT_EQ(question, "Le véhicule est-il équipé de la prise diagnostic 16 voies ?");
        }
        // No step left over proves that the question was really asked where keys were scripted for
        // it.
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
}

TEST_F(ScreenDispatchTest, TeleAssistanceAnswersTheEnteredVinAndMileage) {
    inst.WriteFile("C/VOLUME.TXT", "ancien");
    auto* request = new ParamTestActionneurs;
    static_cast<Value&>(request->test.param).text = "teleassistance";
    request->dam_present = 1;
    IdCard* card = AddCard(request);
    auto* other = new ParamTestActionneurs;
    // Differs from the first request in the case of its letters and in leaving `dam_present`
    // unset; it is not taken as a teleassistance.
    static_cast<Value&>(other->test.param).text = "TeleAssistance";
    IdCard* otherCard = AddCard(other);
    // The fields may open already filled, so 17 backspaces empty the VIN, which has at most 17
    // characters. The tab after "VF1AB" moves on to the mileage, emptied by six more before "4200"
    // is typed.
    for (int i = 0; i < 17; ++i)
        Press(VK_BACK);
    Type("VF1AB\t");
    for (int i = 0; i < 6; ++i)
        Press(VK_BACK);
    Type("4200");
    Press(VK_RETURN);
    Dispatch();
    auto* answer = AnswerAs<StatusTestActionneurs>(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->vin, "VF1AB");
    EXPECT_EQ(answer->km, "4200");
    EXPECT_EQ(rt::tracelib::Identity().vin, "VF1AB");
    EXPECT_EQ(rt::tracelib::Identity().memorised, 1);
    EXPECT_TRUE(inst.Exists("C/VOLUME.TXT"));
    // The file is still there but its old content "ancien" is gone: it is emptied, not deleted.
    EXPECT_EQ(inst.ReadFile("C/VOLUME.TXT"), "");
    // Any other type is answered at once, without an exit: no screen runs it.
    const auto* other_answer = dynamic_cast<const StatusStatus*>(otherCard->answer.get());
    ASSERT_NE(other_answer, nullptr);
    EXPECT_EQ(other_answer->value, 0);
    EXPECT_EQ(main->teleAssists, 1);
}

// The cards are handled in the order they were added, so the scripted keys follow it: memorised
// traces, print menu, then the exchange message. A card that opens a window needs its keys at the
// same place in the script.
TEST_F(ScreenDispatchTest, ImmediateAnswers) {
    voq.m_pTrace->TNewTrace(); // the session's trace runs, to be memorised and printed
    IdCard* fin = AddCard(new ParamFinIHMZAVUZEV);
    IdCard* wait = AddCard(new ParamIfcAttente); // a screen of the window's own
    auto* memo = new ParamTraceEvoluee(IdCard::_MEMOTRACE, "TRACE.TXT", "VF123", "1000", 0, 0);
    IdCard* memoCard = AddCard(memo);
    IdCard* print = AddCard(new ParamTraceEvoluee(IdCard::_EVOLPRINTTRACE, "TRACE.TXT", "VF9", "9", 0, 0));
    PressWhenOnTop<TEvMemoTrace>(VK_F1); // leaves the memorised traces of the memorisation request
    Press(VK_F1);                        // leaves the print menu of the trace without printing
    // The exchange launcher is not installed here: its message shows.
    PressWhenOnTop<TStandardTextWindow>(VK_RETURN);
    auto* exchange = new ParamDemandeAssistance("VF5", "55", 0, 1, 1, "");
    IdCard* exchangeCard = AddCard(exchange);
    auto* tlc = new ParamPVN;
    tlc->commande = "stop_telecodage";
    IdCard* tlcCard = AddCard(tlc);
    auto* unknown = new ParamPVN;
    unknown->commande = "inconnu";
    IdCard* unknownCard = AddCard(unknown);
    auto* deactivation = new ParamExecFuncAppli;
    deactivation->test.param.text = "ZQR_DESACTIVATION";
    IdCard* deactivationCard = AddCard(deactivation);
    Dispatch();

    EXPECT_NE(wait->answer, nullptr);
    ASSERT_NE(fin->answer, nullptr);
    // Compares the exact type, because a class derived from Status would also pass a dynamic_cast.
    EXPECT_EQ(typeid(*fin->answer), typeid(Status));
    EXPECT_EQ(fin->answer->status_1, Status::_NO_ERROR);
    auto* memoAnswer = AnswerAs<StatusTraceEvoluee>(memoCard);
    ASSERT_NE(memoAnswer, nullptr);
    EXPECT_EQ(memoAnswer->code, IdCard::_MEMOTRACE);
    EXPECT_EQ(memoAnswer->vin, "VF123");
    EXPECT_EQ(memoAnswer->km, "1000");
    auto* printAnswer = AnswerAs<StatusTraceEvoluee>(print);
    ASSERT_NE(printAnswer, nullptr);
    EXPECT_EQ(printAnswer->code, IdCard::_EVOLPRINTTRACE);
    // Unlike memorisation, which gives back the VIN and mileage of its request, the print answer
    // has an empty VIN although "VF9" was sent.
    EXPECT_EQ(printAnswer->vin, "");
    auto* exchangeAnswer = AnswerAs<StatusDemandeAssistance>(exchangeCard);
    ASSERT_NE(exchangeAnswer, nullptr);
    EXPECT_EQ(exchangeAnswer->hit_key.code, Key::_PREV);
    EXPECT_EQ(exchangeAnswer->vin, "VF5");
    auto* tlcAnswer = AnswerAs<StatusPVN>(tlcCard);
    ASSERT_NE(tlcAnswer, nullptr);
    EXPECT_EQ(tlcAnswer->hit_key.code, Key::_VALID);
    EXPECT_EQ(tlcAnswer->m_sTypeActionPVN, "stop_telecodage");
    // An unknown command stays unanswered and, as the beep count below shows, makes no sound,
    // unlike the "start" command of the beep test.
    EXPECT_EQ(unknownCard->answer, nullptr);
    // No screen runs a function: it is answered without an exit.
    auto* deactivationAnswer = dynamic_cast<const StatusStatus*>(deactivationCard->answer.get());
    ASSERT_NE(deactivationAnswer, nullptr);
    EXPECT_EQ(deactivationAnswer->value, 0);
    EXPECT_EQ(Display().BeepCount(), 0);
    EXPECT_TRUE(Display().MessageBoxes().empty());
}

TEST_F(ScreenDispatchTest, AssistanceRequestAnswersPrevWhicheverWayItsMessageCloses) {
    IdCard* card = AddCard(new ParamDemandeAssistance("VF5", "55", 0, 0, 1, ""));
    std::string shown;
    WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { shown = w.GetMessage(); });
    Press(VK_F1); // not a key of the message
    Press(VK_RETURN);
    Dispatch();
    // The message joins three dictionary phrases; the full stops, the colon and the line breaks
    // are not in the dictionary but are added around them.
    EXPECT_EQ(shown, "Demande indisponible.\n\nUtilisez le poste du réseau :\nContactez l'assistance.");
    ASSERT_NE(AnswerAs<StatusDemandeAssistance>(card), nullptr);
    EXPECT_EQ(AnswerAs<StatusDemandeAssistance>(card)->hit_key.code, Key::_PREV);
    EXPECT_EQ(screen::TopWindowAs<TStandardTextWindow>(), nullptr);
}

TEST_F(ScreenDispatchTest, EndOfSessionInPortalModeEndsInTheExitConfirmation) {
    app.SetMainWindow(frame);
    StoreLauncherList("ppsVehArchi=DEMO BERLINE");
    voq.m_pTrace->TNewTrace();
    auto* memo = new ParamTraceEvoluee(IdCard::_MEMOTRACE, "TRACE.TXT", "VF1", "10", 0, 0);
    memo->end_of_session = 1;
    IdCard* card = AddCard(memo);
    PressWhenOnTop<TEvMemoTrace>(VK_F1); // portal mode memorises without asking
    Dispatch();
    ASSERT_NE(AnswerAs<StatusTraceEvoluee>(card), nullptr);
    EXPECT_EQ(main->m_bQuit, 1);
    EXPECT_EQ(TT2KWindow::GetExit(), 0);
    EXPECT_EQ(voq.m_pTrace->m_bRecording, 0);
    MSG msg;
    // GetMessage returns 0 for WM_QUIT alone, so the quit has to be the next message. Reading it
    // also takes it off the queue, where it could end the message loop of a later test.
    EXPECT_FALSE(::GetMessageA(&msg, nullptr, 0, 0)); // the quit was posted
}

TEST_F(ScreenDispatchTest, EndOfSessionAsksWhatToDoOutsidePortalMode) {
    voq.m_pTrace->TNewTrace(); // the session's trace runs
    auto* memo = new ParamTraceEvoluee(IdCard::_MEMOTRACE, "TRACE.TXT", "VF1", "10", 0, 0);
    // Here the end of the trace is flagged, not the end of the session, and no launcher list is
    // stored. The box therefore asks what to do, and the window is not told to quit.
    memo->end_of_trace = 1;
    IdCard* card = AddCard(memo);
    PressWhenOnTop<TT2KBoxWindow>(VK_F5);
    PressWhenOnTop<TT2KSelectionWindow>(VK_F1); // F5 opens the print menu of the trace
    Dispatch();
    ASSERT_NE(AnswerAs<StatusTraceEvoluee>(card), nullptr);
    EXPECT_NE(inst.Debug().find("Lancement du dialogue impression"), std::string::npos);
    EXPECT_EQ(main->m_bQuit, 0);
}

// The text before the first "$" is written with code 58. Each later group between "$" signs is
// split at "|": kind 1 writes its parts as 60 and 61, kind 2 as 57, 56 and 59. So "A$B|C|D$E|F|G"
// gives A, then two groups of three, and the closing "$" may be missing. DEBUT and FIN records
// enclose them at levels 1 and 2, even for "A" alone. Kind 3 writes nothing.
TEST_F(ScreenDispatchTest, MeasurementPathsAreWrittenIntoTheRunningTrace) {
    struct Case {
        WPARAM kind;
        const char* text;
        std::vector<std::string> records; // "level code text"
    } cases[] = {
        {1, "A$B|C$", {"1 27 DEBUT", "2 108 DEBUT", "3 58 A", "3 60 B", "3 61 C", "2 108 FIN", "1 27 FIN"}},
        {2, "A$B|C|D$", {"1 28 DEBUT", "2 109 DEBUT", "3 58 A", "3 57 B", "3 56 C", "3 59 D", "2 109 FIN", "1 28 FIN"}},
        {2,
         "A$B|C|D$E|F|G",
         {"1 28 DEBUT", "2 109 DEBUT", "3 58 A", "3 57 B", "3 56 C", "3 59 D", "3 57 E", "3 56 F", "3 59 G",
          "2 109 FIN", "1 28 FIN"}},
        {1, "A", {"1 27 DEBUT", "2 108 DEBUT", "3 58 A", "2 108 FIN", "1 27 FIN"}},
        {3, "A$B|C$", {}},
    };
    for (const Case& c : cases) {
        // A new trace for each case, ended at the bottom of the loop, keeps the records of one
        // case out of the next.
        voq.m_pTrace->TNewTrace();
        SendPath(c.kind, c.text);
        rt::tracelib::TraceFile trace;
        ASSERT_TRUE(rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), trace));
        std::vector<std::string> written;
        for (const auto& r : trace.records)
            written.push_back(std::to_string(r.level) + " " + std::to_string(r.code) + " " + r.text);
        EXPECT_EQ(written, c.records) << c.text;
        voq.m_pTrace->TEndTrace(0);
    }
    // Without a session trace nothing is written.
    rt::RemoveFile(rt::tracelib::RunningTracePath());
    SendPath(2, "A$B|C|D$");
    EXPECT_FALSE(rt::FileExists(rt::tracelib::RunningTracePath()));
}

} // namespace
