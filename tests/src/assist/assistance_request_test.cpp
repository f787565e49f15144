// The assistance-request automaton: its transition table, the attachments (list, memorised traces,
// measurement records, file chooser), the size check on the real zip, and the generated texts.
#include "assist/CAutomateDemandeAssistance.h"
#include "assist/TEvListeFichiersJoints.h"
#include "files/gatha.h"
#include "forms/dialogs.h"
#include "phrases/phrases.h"
#include "forms/selection.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "support/screen.h"
#include "tracelib/tracelib.h"
#include "tracelib/vinkm.h"
#include "winlib/memotrace.h"
#include "winlib/textwindow.h"
#include "winlib/userinfo.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// The names of the files of a zip, read from its central directory.
std::vector<std::string> ZipNames(const std::string& bytes) {
    std::vector<std::string> names;
    // The signature PK 1 2 opens an entry of the central directory. The search goes on four bytes
    // further, so the entry just read is not found twice.
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
        // The fixed part of an entry takes 46 bytes and the name follows it. A signature too near
        // the end stops the walk, so the length bytes at 28 and 29 are read inside the string and
        // substr gets a valid start.
        if (at + 46 > bytes.size()) break;
        // The name's length is stored low byte first: bytes 0x0B and 0x01 give 11 + 256 = 267.
        // Without the casts a byte from 0x80 up could count as negative where char is signed.
        const size_t length = static_cast<unsigned char>(bytes[at + 28]) | static_cast<unsigned char>(bytes[at + 29])
                                                                               << 8;
        names.push_back(bytes.substr(at + 46, length));
    }
    return names;
}

// Each test starts from a copy of the demo set to French. A test first queues its keys and its
// looks at the screen, then calls a method of the automaton, which plays them while it runs. What
// a queued step captures by reference must therefore live until that call returns.
class AssistanceTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        // The setup as the demo has it is kept apart, because SetLanguage starts from it at each
        // call. Starting from the file it wrote last, a change from GB to FR would no longer find
        // "Langue=FR".
        m_sSetup = inst.ReadFile("setup.ini");
        SetLanguage("FR");
    }
    void TearDown() override {
        // The running trace does not belong to the fixture, so it is ended here. A test that
        // counts on having no session trace would otherwise depend on the one run before it.
        EndTrace(0);
        CGATHA32_clearFiles();
    }

    // The demo's setup with that interface language (and the converter's folder when set).
    void SetLanguage(const std::string& code) {
        std::string setup = m_sSetup;
        Replace(setup, "Langue=FR", "Langue=" + code);
        // The folder reaches the setup only through this method: a test that changes
        // m_sConverterFolder must call SetLanguage again afterwards.
        if (!m_sConverterFolder.empty()) Replace(setup, "PathXML2Txt=XML\\", "PathXML2Txt=" + m_sConverterFolder);
        inst.WriteSetup(setup);
    }
    // Changes the first occurrence only and fails the test when the text is absent, so a demo
    // whose setup has changed does not leave a test running on the wrong settings. The assertion
    // leaves this helper only; its caller goes on.
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    // A running session trace with a vehicle.
    void StartTrace(const std::string& vin = "VF1TRACE000000001") {
        // The parameter hides the fixture's member of the same name. The two VINs differ on
        // purpose: VF1TRACE000000001 in a result comes from the trace, VF1ABCDEFGH123456 from the
        // values handed to the automaton.
        ASSERT_EQ(NewTrace(), 1);
        // Date and time come back joined as "14/12/2026 10:00" in the slot's line, and the date
        // alone in the generated texts.
        StoreHeading(TRH_DATE, "14/12/2026");
        StoreHeading(TRH_TIME, "10:00");
        SetTraceCouranteInfoVehicule("DEMO BERLINE", "1234567", vin, "45000");
        Store(1, 9, "DEBUT", 0);
        // The line holds the number of a phrase, not its words. The words are looked up when a
        // text is made, which lets the language test find its own phrase 82519 in a trace stored
        // under French.
        Store(3, 5, "@P82519-THESAU", 0);
        Store(1, 9, "FIN", 0);
    }

    // The path for the helpers of the test installation, with a forward slash. Has asks the
    // program's runtime instead, which takes the Windows form of the same folder.
    static std::string Memo(const std::string& name) { return "TRACES/" + name; }
    bool Has(const std::string& name) const { return rt::FileExists("TRACES\\" + name); }

    std::string m_sSetup;
    // Empty means that the demo's own converter folder stays in the setup.
    std::string m_sConverterFolder;
    std::string vin = "VF1ABCDEFGH123456";
    std::string km = "12345";
    std::string dam = "7654321";
};

// --- The transition table ---

struct Row {
    int state;
    // The kind goes in by reference and a state may change it, so each row gives it before and
    // after.
    int kind;
    // 1 when the request has a DAM number, 0 when not; some keys lead elsewhere without it.
    int damPresent;
    UINT key;
    // The state the method returns; 15 ends the run.
    int next;
    int kindAfter;
};

// Each row queues one key, calls the method of its state directly and compares the state returned
// and the kind left behind. The run through execute is left to the tests that follow.
TEST_F(AssistanceTest, EachStateMapsItsKeysToTheNextStateAndKind) {
    // The kind matters as much as the key. In state 1 without a DAM number, F4 leads kinds 1 and 5
    // (turned into 2 and 6) to state 8, but kind 3 (turned into 4) to state 9. State 2 makes the
    // same exception on Enter: kinds 2 and 6 go to 7, kind 4 to 6. State 3 makes none: there kind
    // 4 goes to 7 as well.
    const Row rows[] = {
        // state 1: the kind turns even, then the question
        {1, 1, 1, VK_F3, 2, 2},
        {1, 3, 1, VK_F3, 2, 4},
        {1, 5, 0, VK_F4, 8, 6},
        {1, 1, 0, VK_F4, 8, 2},
        {1, 3, 0, VK_F4, 9, 4},
        {1, 1, 1, VK_F4, 9, 2},
        {1, 1, 1, VK_F7, 15, 2},
        {1, 1, 1, VK_F1, 15, 2},
        // state 2, with one file attached (no session trace: the kind turns even)
        {2, 1, 1, VK_F1, 1, 2},
        {2, 2, 1, VK_F2, 3, 2},
        {2, 2, 1, VK_F3, 4, 2},
        {2, 2, 1, VK_F4, 5, 2},
        {2, 2, 1, VK_RETURN, 6, 2},
        {2, 2, 0, VK_RETURN, 7, 2},
        {2, 6, 0, VK_RETURN, 7, 6},
        {2, 4, 0, VK_RETURN, 6, 4},
        // state 3: line 0 is selected at the start
        {3, 0, 1, VK_RETURN, 15, 0},
        {3, 0, 1, VK_F1, 15, 0},
        {3, 2, 0, VK_RETURN, 7, 2},
        {3, 4, 0, VK_RETURN, 7, 4},
        {3, 1, 0, VK_RETURN, 2, 1},
        {3, 2, 1, VK_RETURN, 2, 2},
        {3, 2, 1, VK_F1, 2, 2},
        // state 4
        {4, 2, 1, VK_RETURN, 2, 2},
        {4, 2, 1, VK_F1, 2, 2},
        // states 7 and 8
        {7, 2, 0, VK_RETURN, 2, 2},
        {7, 2, 0, VK_F1, 2, 2},
        {7, 2, 0, VK_F7, 15, 2},
        {8, 2, 0, VK_RETURN, 1, 2},
        {8, 2, 0, VK_F1, 1, 2},
        {8, 2, 0, VK_F7, 15, 2},
    };
    StartTrace();
    inst.WriteFile("PIECE.TXT", "piece");
    for (const Row& row : rows) {
        SCOPED_TRACE("state " + std::to_string(row.state) + " kind " + std::to_string(row.kind) + " key " +
                     std::to_string(row.key));
        // A new automaton and a new list for each row, so that an attachment or a changed kind
        // does not reach the next one.
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        Tab_InfoFichAssistance list;
        InfoFichAssistance file;
        file.setFullName("PIECE.TXT");
        list.Add(file);
        int kind = row.kind;
        std::string damText = dam;
        Press(row.key);
        // No row expects -1, so a row whose state has no case below fails instead of passing
        // unnoticed.
        int next = -1;
        switch (row.state) {
        case 1:
            next = automaton.showMessageJoindreMemorisation(kind, row.damPresent);
            break;
        case 2:
            next = automaton.showDisplayListeFichiersJoints(kind, row.damPresent, list);
            break;
        case 3:
            next = automaton.showDisplayMemorisationTrace(kind, row.damPresent, vin, km, damText, list);
            break;
        case 4:
            // This state and states 7 and 8 are not given the kind, so their rows expect it back
            // as it was.
            next = automaton.showDisplayMemorisationAcqRZM(list);
            break;
        case 7:
            next = automaton.showMessageChoisirVehicule();
            break;
        case 8:
            next = automaton.showMessageChoisirVehicule_2();
            break;
        }
        EXPECT_EQ(next, row.next);
        EXPECT_EQ(kind, row.kindAfter);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    }
}

TEST_F(AssistanceTest, KindZeroStartsWithTheMemorisedTracesAndEndsWithoutSending) {
    // With kind 0 both keys go from state 3 straight to 15: nothing is attached and no question is
    // asked.
    for (UINT key : {VK_RETURN, VK_F1}) {
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        PressWhenOnTop<TEvMemoTrace>(key);
        EXPECT_EQ(automaton.execute(0, vin, km, 7654321, 1), 0);
    }
    // The automaton writes the name of the screen method it enters to the debug file. The missing
    // name shows that state 1 was not passed, and the missing "state indefini" that the run ended
    // through state 15.
    const std::string debug = inst.Debug();
    EXPECT_EQ(debug.find("showMessageJoindreMemorisation"), std::string::npos);
    EXPECT_EQ(debug.find("state indefini"), std::string::npos);
}

TEST_F(AssistanceTest, EvenKindsStartWithTheMemorisedTraces) {
    for (int kind : {2, 4, 6}) {
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        PressWhenOnTop<TEvMemoTrace>(VK_F1);           // state 3 → 2
        PressWhenOnTop<TEvListeFichiersJoints>(VK_F1); // → 1
        PressWhenOnTop<TStandardTextWindow>(VK_F7);    // → 15
        // The debug file grows from one kind to the next. The search starts at its present length,
        // or it would find the first screen of an earlier kind again.
        const size_t from = inst.Debug().size();
        EXPECT_EQ(automaton.execute(kind, vin, km, 1, 1), 0);
        const std::string debug = inst.Debug().substr(from);
        const size_t first = debug.find("CAutomateDemandeAssistance::show");
        // The 57 characters are the class name (26), "::" (2), the method name (28) and the line
        // end (1). With the line end included, a longer method name does not match.
        EXPECT_EQ(debug.compare(first, 57, "CAutomateDemandeAssistance::showDisplayMemorisationTrace\n"), 0) << debug;
    }
}

TEST_F(AssistanceTest, AKindOneRequestAsksForAVehicleAndComesBackToTheQuestion) {
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    std::vector<std::string> texts;
    // Queues a look at the text of the question on top. It reads nothing yet: the texts are filled
    // while execute runs.
    auto readText = [&] {
        WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { texts.push_back(w.GetMessage()); });
    };
    readText();
    Press(VK_F4); // DAM flag 0, kind 2 → 8
    readText();
    Press(VK_RETURN); // → 1
    readText();
    Press(VK_F7); // → 15
    // The last argument is the DAM flag. With 0, F4 on the question leads to the choice of a
    // vehicle instead of state 9.
    EXPECT_EQ(automaton.execute(1, vin, km, 0, 0), 0);
    ASSERT_EQ(texts.size(), 3u);
    // Only the beginning is compared: rfind from position 0 gives 0 when the text starts with
    // these words.
    EXPECT_EQ(texts[0].rfind("Voulez-vous joindre une trace mémorisée à la demande ?", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1], "*téléassistance*.");
    const std::string debug = inst.Debug();
    // The method of state 7 has the same name without "_2", so the suffix is what proves that
    // state 8 was shown.
    EXPECT_NE(debug.find("showMessageChoisirVehicule_2"), std::string::npos);
}

TEST_F(AssistanceTest, AQuitDuringAScreenEndsTheRunWithAnswerZero) {
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    // The quit must come while the question is on show. Without this wait it could be posted
    // before execute has opened its screen.
    Display().WaitFor("the question", [] { return screen::TopWindowAs<TStandardTextWindow>() != nullptr; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(automaton.execute(1, vin, km, 0, 1), 0);
    // A quit leaves the screen without a next state of the table. The run ends on that unknown
    // state, notes it and answers 0, as when nothing was sent.
    EXPECT_NE(inst.Debug().find("CAutomateDemandeAssistance::execute state indefini\n"), std::string::npos);
}

TEST_F(AssistanceTest, TheResultShowsTheErrorCodeOrTheSuccess) {
    // After a failure, Enter sends the same request again and the restart key ends.
    const std::string again = "\n\nEntrée : envoyer à nouveau la demande.";
    // The answer follows the error code, not the key: 1 for code 0, 2 for another code. The key
    // decides only where to go next: after a failure Enter returns to state 13 and F7 ends. The
    // reason, when there is one, takes a line of its own and gets a full stop. The code 4000000000
    // is above 2147483647, so it would show as negative if it were treated as signed.
    struct Case {
        uint32_t error;
        std::string why;
        UINT key;
        int next;
        int answer;
        std::string text;
    } cases[] = {{0, "", VK_RETURN, 15, 1, "La demande d'assistance a été envoyée."},
                 {67, "", VK_F7, 15, 2, "L'envoi de la demande d'assistance a échoué.\nCode d'erreur:67" + again},
                 {67, "Le serveur de messagerie a refusé l'identifiant ou le mot de passe du compte", VK_RETURN, 13, 2,
                  "L'envoi de la demande d'assistance a échoué.\nCode d'erreur:67\nLe serveur de messagerie a refusé "
                  "l'identifiant ou le mot de passe du compte." +
                      again},
                 {4000000000u, "", VK_RETURN, 13, 2,
                  "L'envoi de la demande d'assistance a échoué.\nCode d'erreur:4000000000" + again}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        // The outcome of a sending is put in by hand, so the result screen is tested without
        // sending anything.
        automaton.m_ulSendError = c.error;
        automaton.m_sSendErrorText = c.why;
        std::string shown;
        WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { shown = w.GetMessage(); });
        Press(c.key);
        EXPECT_EQ(automaton.showResultatEnvoi(), c.next);
        EXPECT_EQ(automaton.m_iAnswer, c.answer);
        EXPECT_EQ(shown, c.text);
    }
}

// --- State 2: the list of attached files ---

TEST_F(AssistanceTest, TheListShowsItsAttachmentsAndHidesTheKeysItCannotOffer) {
    // An attachment of the session trace type. The type, not the file name, gives it its label and
    // its date, VIN and vehicle in the list.
    auto trace = [] {
        InfoFichAssistance r;
        r.setTypeFichier(eTraceMemorisee);
        r.setFullName("TRACES\\traces1.xml");
        r.setDate("14/12/2026 10:00");
        r.setVIN("VF1X");
        r.setVehicule("DEMO BERLINE");
        return r;
    };
    // An attachment with a name only; its line in the list shows that name.
    auto file = [](int i) {
        InfoFichAssistance r;
        r.setFullName("F" + std::to_string(i) + ".TXT");
        return r;
    };
    {
        // A session trace: F2 hidden, the kind turns odd.
        Tab_InfoFichAssistance list;
        list.Add(trace());
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        std::vector<int> keys;
        std::string label, second;
        WhenOnTop<TEvListeFichiersJoints>([&](TEvListeFichiersJoints& w) {
            // Index 1 stands for F2, 2 for F3 and so on, as the case of 21 attachments also reads
            // them.
            for (int k = 1; k <= 5; ++k)
                keys.push_back(w.IsKeyVisible(k));
            label = w.GetLabel(1) + "|" + w.GetItem(1);
            second = w.GetSecond(1);
        });
        Press(VK_F1);
        int kind = 2;
        EXPECT_EQ(automaton.showDisplayListeFichiersJoints(kind, 1, list), 1);
        // The kind's parity tells whether a session trace is attached: 2 becomes 1 here, and
        // without such a trace 1 becomes 2 in the next case.
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(keys, (std::vector<int>{0, 1, 1, 0, 1}));
        EXPECT_EQ(label, "Enregistrement RZ2000 :|14/12/2026 10:00\nVF1X");
        EXPECT_EQ(second, "DEMO BERLINE");
    }
    {
        // 21 attachments: F2 to F4 hidden, the 21st kept and not shown.
        Tab_InfoFichAssistance list;
        for (int i = 1; i <= 21; ++i)
            list.Add(file(i));
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        std::vector<int> keys;
        int lines = 0;
        std::string last;
        WhenOnTop<TEvListeFichiersJoints>([&](TEvListeFichiersJoints& w) {
            for (int k = 1; k <= 3; ++k)
                keys.push_back(w.IsKeyVisible(k));
            lines = w.Get_nb_item();
            last = w.GetItem(20);
        });
        Press(VK_F1);
        int kind = 1;
        EXPECT_EQ(automaton.showDisplayListeFichiersJoints(kind, 1, list), 1);
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(keys, (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(lines, 21);
        EXPECT_EQ(last, "F20.TXT");
        // The limit is one of display: the list handed in still holds all 21.
        EXPECT_EQ(list.GetItemsInContainer(), 21);
    }
    {
        // F6 on line 3 of five removes the third attachment.
        Tab_InfoFichAssistance list;
        for (int i = 1; i <= 5; ++i)
            list.Add(file(i));
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        PressWhenOnTop<TEvListeFichiersJoints>(VK_DOWN);
        Press(VK_DOWN);
        Press(VK_F6);
        int kind = 2;
        // Removing a file returns to state 2 itself, so the screen is built again from the
        // shortened list.
        EXPECT_EQ(automaton.showDisplayListeFichiersJoints(kind, 1, list), 2);
        ASSERT_EQ(list.GetItemsInContainer(), 4);
        EXPECT_EQ(list.getFullName(0), "F1.TXT");
        EXPECT_EQ(list.getFullName(1), "F2.TXT");
        EXPECT_EQ(list.getFullName(2), "F4.TXT");
    }
}

// --- State 3: the memorised traces ---

TEST_F(AssistanceTest, F2MemorisesTheTraceWithItsTextsAndZipAndTheDeleteKeysClearTheSlots) {
    StartTrace();
    // Slot 0 is the place of the running trace's copy. This leftover must be gone at the end,
    // though no key deletes it.
    inst.WriteFile(Memo("traces0.xml"), "old slot 0");
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    Tab_InfoFichAssistance list;
    std::string line1;
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F2); // slot 1
    WhenOnTop<TEvMemoTrace>([](TEvMemoTrace& w) {
        // The next copy stands for another session's, which takes no earlier copy's place.
        NoteRunningTraceMemorised(0);
        // The keys are worked out again after the note has changed, before F2 is pressed a second
        // time.
        w.setTouches();
    });
    Press(VK_DOWN);
    Press(VK_F2); // slot 2
    // Read after the second copy, so it also shows that slot 1 kept its contents when slot 2 was
    // filled.
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace& w) { line1 = w.GetItem(1) + "|" + w.GetSecond(1); });
    Press(VK_F6); // asks, then deletes slot 2
    // F3 in the box confirms the deletion. The next key waits until the list of traces is back on
    // top, or the box could receive it.
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_RETURN);
    std::string damText = dam;
    EXPECT_EQ(automaton.showDisplayMemorisationTrace(0, 1, vin, km, damText, list), 15);
    EXPECT_FALSE(Has("traces0.xml"));
    EXPECT_TRUE(Has("TraceS1.xml"));
    EXPECT_TRUE(Has("traces1.zip"));
    EXPECT_FALSE(Has("TraceS2.xml"));
    EXPECT_FALSE(Has("traces2.zip"));
    // The texts are made to go into the slot's zip and do not stay in the folder afterwards.
    EXPECT_FALSE(Has("TraceTXT.TXT"));
    EXPECT_FALSE(Has("TraceGB.TXT"));
    EXPECT_EQ(list.GetItemsInContainer(), 0); // kind 0: nothing attached
    // The slot names the vehicle the running trace's heading names, not the one the engine gave.
    EXPECT_EQ(line1, "14/12/2026 10:00\nVF1TRACE000000001|DEMO BERLINE\n45000");
    std::string zip;
    ASSERT_TRUE(rt::ReadWholeFile("TRACES\\traces1.zip", zip));
    // In a slot's zip the texts come before the trace. The zip made for a request has the trace
    // first, so the two lists are not interchangeable.
    EXPECT_EQ(ZipNames(zip), (std::vector<std::string>{"TraceTXT.TXT", "TraceGB.TXT", "traces1.xml"}));
    EXPECT_NE(inst.Debug().find("Taille du fichier zip : "), std::string::npos);

    // F5 asks, then deletes every memorised slot and zip.
    CAutomateDemandeAssistance again("Titre", "Sous-titre", "", 0, nullptr);
    // Only slot 1 is left by now, since slot 2 went with F6 above.
    PressWhenOnTop<TEvMemoTrace>(VK_F5);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    EXPECT_EQ(again.showDisplayMemorisationTrace(0, 1, vin, km, damText, list), 15);
    EXPECT_FALSE(Has("TraceS1.xml"));
    EXPECT_FALSE(Has("traces1.zip"));
}

TEST_F(AssistanceTest, AFailedMemorisationKeepsTheSlotsFormerZip) {
    // No running trace: nothing to memorise. The free slots say only that they are free, and F2 is
    // not offered: pressed all the same, it copies nothing.
    inst.WriteFile(Memo("traces3.zip"), "former zip");
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    Tab_InfoFichAssistance list;
    std::string lineZero;
    std::vector<std::string> texts;
    bool f2Offered = true;
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace& w) { lineZero = w.GetItem(0); });
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_DOWN);
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace& w) {
        texts = Display().WindowTexts(w.GetHandle());
        f2Offered = w.IsKeyVisible(1) != 0;
    });
    Press(VK_F2);
    Press(VK_F1);
    std::string damText = dam;
    EXPECT_EQ(automaton.showDisplayMemorisationTrace(0, 1, vin, km, damText, list), 15);
    EXPECT_EQ(lineZero, "Aucune trace de session en cours");
    // All ten slots count as free, slot 3 included: a zip without its trace does not make a slot
    // taken.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Emplacement libre"), 10) << ::testing::PrintToString(texts);
    EXPECT_FALSE(f2Offered);
    // The former zip may be replaced only once a new copy exists. With no running trace F2 makes
    // none, so the file must keep its contents.
    EXPECT_EQ(inst.ReadFile(Memo("traces3.zip")), "former zip");
    EXPECT_FALSE(Has("TraceS3.xml"));
}

TEST_F(AssistanceTest, EnterAttachesTheSelectedTraceAndMarksItSent) {
    StartTrace();
    // The copy gets a VIN of its own, different from the running trace's and from the fixture's,
    // so the check below shows that the attachment takes the one kept with slot 4.
    ASSERT_EQ(CopyTrToMemo(4, "VF1MEMO0000000004", "777", "", 0), 1);
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    Tab_InfoFichAssistance list;
    for (int i = 0; i < 4; ++i)
        PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_RETURN);
    std::string damText = dam;
    // With kind 1, Enter attaches the trace and returns to the list of files. Kind 0 on the same
    // screen ends the run and attaches nothing.
    EXPECT_EQ(automaton.showDisplayMemorisationTrace(1, 1, vin, km, damText, list), 2);
    ASSERT_EQ(list.GetItemsInContainer(), 1);
    EXPECT_EQ(list.getTypeFichier(0), eTraceMemorisee);
    EXPECT_EQ(list.getVIN(0), "VF1MEMO0000000004");
    // The list gives back the slot number of the attached trace, the same number under which the
    // slot is marked as sent.
    EXPECT_EQ(list.getIndiceTraceXML(), 4);
    EXPECT_EQ(TEvMemoTrace::GetTraceEnvoyer(4), 1);

    // Line 0 attaches a copy of the running trace as slot 0.
    Tab_InfoFichAssistance running;
    CAutomateDemandeAssistance again("Titre", "Sous-titre", "", 0, nullptr);
    PressWhenOnTop<TEvMemoTrace>(VK_RETURN);
    EXPECT_EQ(again.showDisplayMemorisationTrace(1, 1, vin, km, damText, running), 2);
    ASSERT_EQ(running.GetItemsInContainer(), 1);
    EXPECT_EQ(running.IsTraceCourante(), 1);
    EXPECT_EQ(running.getVIN(0), "VF1TRACE000000001"); // the trace's own, not the engine's
    // The copy in slot 0 stays on disk after the screen closes, because the attachment refers to
    // it.
    EXPECT_TRUE(Has("traceS0.xml"));
    EXPECT_FALSE(Has("traceta.xml"));
}

TEST_F(AssistanceTest, F8PrintsTheSelectedSlot) {
    StartTrace();
    ASSERT_EQ(CopyTrToMemo(2, "", "", "", 0), 1);
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    Tab_InfoFichAssistance list;
    int choices = 0;
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_F8);
    // F8 opens a menu over the list. Its first choice prints, so Enter alone is enough.
    WhenOnTop<TT2KSelectionWindow>([&](TT2KSelectionWindow& w) { choices = w.GetCount(); });
    Press(VK_RETURN); // "Imprimer la trace"
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    std::string damText = dam;
    EXPECT_EQ(automaton.showDisplayMemorisationTrace(0, 1, vin, km, damText, list), 15);
    EXPECT_EQ(choices, 4);
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    std::string printed;
    // The bar between the lines keeps the VIN from being found across two of them: it must stand
    // whole on one printed line.
    for (const auto& line : Display().PrintJobs()[0].lines)
        printed += line.text + "|";
    EXPECT_NE(printed.find("VF1TRACE000000001"), std::string::npos) << printed;
}

// --- States 4 and 5: measurement records and the file chooser ---

TEST_F(AssistanceTest, MeasurementRecordsAreListedNewestFirstWithTheirNavigation) {
    // The demo's own record goes first, so that the lines on show are exactly those of the records
    // written here.
    rt::RemoveFile("C:\\App\\RZM\\Records\\ENR0001.xml");
    const std::string record = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Courbe><Navigation Vehicule=\"%V\" "
                               "VIN=\"%N\" Calculateur=\"%C\"/></Courbe>";
    // Fills the three marks of the model one after the other. Each replacement takes the first
    // mark of its kind, which works because no value contains a mark itself.
    auto write = [&](const std::string& name, const std::string& v, const std::string& n, const std::string& c) {
        std::string text = record;
        text.replace(text.find("%V"), 2, v);
        text.replace(text.find("%N"), 2, n);
        text.replace(text.find("%C"), 2, c);
        inst.WriteFile("C/APP/RZM/Records/" + name, text);
    };
    write("ANCIEN.xml", "BERLINE", "VF1OLD", "ABS");
    write("RECENT.xml", "BREAK", "VF1NEW", "Injection");
    const std::string old = rt::RealPath("C:\\App\\RZM\\Records\\ANCIEN.xml");
    // 24 * 400 hours put this file 400 days back. Written one after the other, the two could have
    // nearly the same time. By name ANCIEN comes before RECENT, so a list in name order would fail
    // the test.
    std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));

    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    Tab_InfoFichAssistance list;
    std::vector<std::string> lines;
    WhenOnTop<TEvMemorisationAcqRZM>([&](TEvMemorisationAcqRZM& w) {
        for (int i = 0; i < w.Get_nb_item(); ++i)
            lines.push_back(w.GetSecond(i));
    });
    // One step down from the newest record reaches the older one, so the attachment must be
    // VF1OLD.
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(automaton.showDisplayMemorisationAcqRZM(list), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"BREAK\nInjection", "BERLINE\nABS"}));
    ASSERT_EQ(list.GetItemsInContainer(), 1);
    EXPECT_EQ(list.getTypeFichier(0), eEnregistrementRZM);
    EXPECT_EQ(list.getVIN(0), "VF1OLD");
    EXPECT_EQ(list.getCalc(0), "ABS");
    EXPECT_EQ(list.getVehicule(0), "BERLINE");
    // Sixteen characters are ten for the date, a space and five for the time, as in "14/12/2026
    // 10:00".
    EXPECT_EQ(list.getDate(0).size(), 16u);
}

TEST_F(AssistanceTest, ARecordingCutOffWhileWrittenIsListedWithItsNavigation) {
    rt::RemoveFile("C:\\App\\RZM\\Records\\ENR0001.xml");
    // Points and Courbe are opened and not closed, as in a file whose writing stopped. The
    // navigation stands before the cut, so it can still be read.
    std::string record = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Courbe><Navigation Vehicule=\"BREAK\" "
                         "VIN=\"VF1CUT\" Calculateur=\"ABS\"/><Points>";
    for (int i = 0; i < 1000; ++i) record += "<p v=\"" + std::to_string(i) + "\"/>";
    inst.WriteFile("C/APP/RZM/Records/CUT.xml", record);
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    Tab_InfoFichAssistance list;
    std::vector<std::string> lines;
    WhenOnTop<TEvMemorisationAcqRZM>([&](TEvMemorisationAcqRZM& w) {
        for (int i = 0; i < w.Get_nb_item(); ++i)
            lines.push_back(w.GetSecond(i));
    });
    Press(VK_RETURN);
    EXPECT_EQ(automaton.showDisplayMemorisationAcqRZM(list), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"BREAK\nABS"}));
    ASSERT_EQ(list.GetItemsInContainer(), 1);
    EXPECT_EQ(list.getVIN(0), "VF1CUT");
}

TEST_F(AssistanceTest, NoMeasurementRecordShowsOneEmptyLineAndAttachesNothing) {
    rt::RemoveFile("C:\\App\\RZM\\Records\\ENR0001.xml");
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    Tab_InfoFichAssistance list;
    int lines = 0;
    WhenOnTop<TEvMemorisationAcqRZM>([&](TEvMemorisationAcqRZM& w) { lines = w.Get_nb_item(); });
    // The empty line can be selected like another, but Enter on it attaches nothing and returns to
    // the list of files.
    Press(VK_RETURN);
    EXPECT_EQ(automaton.showDisplayMemorisationAcqRZM(list), 2);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(list.GetItemsInContainer(), 0);
}

TEST_F(AssistanceTest, TheFileChooserOpensFoldersAndAttachesThePickedFile) {
    inst.WriteFile("home/Documents/rapport.pdf", "pdf");
    inst.WriteFile("home/notes.txt", "notes");
    const char* before = std::getenv("HOME");
    // The value is copied, because the pointer from getenv may no longer hold once setenv has
    // changed the variable.
    const std::string saved = before ? before : "";
    setenv("HOME", (inst.Root() + "/home").c_str(), 1);
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    Tab_InfoFichAssistance list;
    std::vector<std::string> first;
    WhenOnTop<TT2KSelectionWindow>([&](TT2KSelectionWindow& w) {
        for (int i = 0; i < w.GetCount(); ++i)
            first.push_back(w.GetString(i));
    });
    // The chooser starts in the home folder with ".." selected; folders come next, in brackets,
    // then the files.
    Press(VK_DOWN); // [Documents]
    Press(VK_RETURN);
    // In the opened folder ".." is again the first line, so one step down reaches the file.
    PressWhenOnTop<TT2KSelectionWindow>(VK_DOWN); // rapport.pdf
    Press(VK_RETURN);
    EXPECT_EQ(automaton.showDisplayExplorateur(list), 2);
    // The home folder is put back before the checks: an ASSERT that fails leaves the test at once
    // and would carry the changed value into later tests. A variable that was not set is removed,
    // not set to an empty text.
    if (before)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(first, (std::vector<std::string>{"..", "[Documents]", "notes.txt"}));
    ASSERT_EQ(list.GetItemsInContainer(), 1);
    EXPECT_EQ(list.getTypeFichier(0), eFichierQuelconque);
    EXPECT_EQ(list.getFullName(0), inst.Root() + "/home/Documents/rapport.pdf");

    // F1 picks nothing.
    CAutomateDemandeAssistance again("Titre", "Sous-titre", "", 0, nullptr);
    PressWhenOnTop<TT2KSelectionWindow>(VK_F1);
    // Leaving the chooser also returns to state 2, and the file attached before stays the only
    // one.
    EXPECT_EQ(again.showDisplayExplorateur(list), 2);
    EXPECT_EQ(list.GetItemsInContainer(), 1);
}

// --- State 6: the size check ---

TEST_F(AssistanceTest, TheSizeIsShownInMegabytesAsAFloat) {
    // A megabyte is a million bytes here. 1050000 gives 1.05, which a float holds as slightly
    // less, 1.04999995, so it rounds to 1.0; a double holds slightly more and would give 1.1. One
    // byte more, 1050001, lies above the middle and gives 1.1.
    const std::pair<long, const char*> cases[] = {
        {1000001, "1.0"}, {1050000, "1.0"}, {1050001, "1.1"}, {3456789, "3.5"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(CAutomateDemandeAssistance::TailleEnMega(bytes), text) << bytes;
}

TEST_F(AssistanceTest, TheRealZipOfTheAttachmentsDecidesWhetherToAsk) {
    // Random bytes hardly compress, so the zips stay close to 1.1 and 0.9 million bytes. The fixed
    // seed gives the same files at every run.
    std::mt19937 random(62);
    auto noise = [&](size_t size) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        return bytes;
    };
    inst.WriteFile("GROS.BIN", noise(1100000));
    inst.WriteFile("PETIT.BIN", noise(900000));
    auto attach = [](const std::string& name) {
        Tab_InfoFichAssistance list;
        InfoFichAssistance r;
        r.setFullName(name);
        list.Add(r);
        return list;
    };
    {
        Tab_InfoFichAssistance list = attach("PETIT.BIN");
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        // No key is queued: a zip that is small enough goes on to state 9 without a screen to
        // answer.
        EXPECT_EQ(automaton.showMessageTailleFichierTropImportante(2, list), 9);
        // The zip made for the check and the text written for it are both removed afterwards.
        EXPECT_FALSE(Has("temp.zip"));
        EXPECT_FALSE(Has("pdv.txt"));
    }
    {
        Tab_InfoFichAssistance list = attach("GROS.BIN");
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        std::string shown;
        WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { shown = w.GetMessage(); });
        Press(VK_F4);
        // F4 declines to send files this large and returns to the list, where some can be removed.
        EXPECT_EQ(automaton.showMessageTailleFichierTropImportante(2, list), 2);
        EXPECT_EQ(shown, "Les fichiers joints sont trop volumineux.\n\nTaille des fichiers compressés : 1.1 Mo.\n\n"
                         "Voulez-vous envoyer la demande quand même ?");
        EXPECT_NE(inst.Debug().find("taille zip:"), std::string::npos);
    }
}

TEST_F(AssistanceTest, AZipThatCannotBeWrittenIsAFailureNotASmallZip) {
    inst.WriteFile("PETIT.BIN", "quelques octets");
    // Writing a file below it makes temp.zip a folder, so the zip of that name cannot be created.
    inst.WriteFile(Memo("temp.zip/occupe"), "a folder stands where the zip goes");
    Tab_InfoFichAssistance list;
    InfoFichAssistance r;
    r.setFullName("PETIT.BIN");
    list.Add(r);
    struct Case {
        UINT key;
        int state;
    } cases[] = {{VK_F1, 2}, {VK_F7, 15}};
    for (const Case& c : cases) {
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        std::string shown;
        WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { shown = w.GetMessage(); });
        Press(c.key);
        EXPECT_EQ(automaton.showMessageTailleFichierTropImportante(2, list), c.state) << c.key;
        EXPECT_EQ(shown, "L'envoi de la demande d'assistance a échoué.") << c.key;
        // The size is noted as -1. Compared with a limit it would pass for a small zip and lead to
        // state 9, so the failure must be told apart before the sizes are compared.
        EXPECT_NE(inst.Debug().find("taille zip:-1\n"), std::string::npos);
    }
}

TEST_F(AssistanceTest, TheCheckedZipHoldsTheTextsMadeForThisRequestOnly) {
    StartTrace();
    ASSERT_EQ(CopyTrToMemo(1, "", "", "", 0), 1);
    Tab_InfoFichAssistance list;
    InfoFichAssistance r;
    // The type marks the file as a memorised trace, the kind of attachment for which the texts are
    // made.
    r.setTypeFichier(eTraceMemorisee);
    r.setFullName("TRACES\\traces1.xml");
    list.Add(r);
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    std::string zip;
    ASSERT_EQ(automaton.ZipPiecesJointes(1, list, "TRACES\\envoi.zip"), 1);
    ASSERT_TRUE(rt::ReadWholeFile("TRACES\\envoi.zip", zip));
    EXPECT_EQ(ZipNames(zip), (std::vector<std::string>{"traces1.xml", "TraceTXT.TXT", "TraceGB.TXT"}));

    // English interface: no TraceGB.TXT.
    SetLanguage("GB");
    // The same automaton is used again, so the language is taken from the setup at each zip and
    // not only when the automaton is built. TraceTXT.TXT is in the interface language and already
    // English here.
    ASSERT_EQ(automaton.ZipPiecesJointes(1, list, "TRACES\\envoi.zip"), 1);
    ASSERT_TRUE(rt::ReadWholeFile("TRACES\\envoi.zip", zip));
    EXPECT_EQ(ZipNames(zip), (std::vector<std::string>{"traces1.xml", "TraceTXT.TXT"}));
    EXPECT_FALSE(Has("TraceGB.TXT"));

    // The converter missing: the former texts are not sent.
    SetLanguage("FR");
    // Texts left by an earlier request. They stand under the very names the converter would write,
    // so their presence alone must not get them into the zip.
    inst.WriteFile(Memo("TraceTXT.TXT"), "another customer's trace");
    inst.WriteFile(Memo("TraceGB.TXT"), "another customer's trace");
    m_sConverterFolder = "NOWHERE\\";
    // This second call writes the changed folder into the setup.
    SetLanguage("FR");
    ASSERT_EQ(automaton.ZipPiecesJointes(1, list, "TRACES\\envoi.zip"), 1);
    ASSERT_TRUE(rt::ReadWholeFile("TRACES\\envoi.zip", zip));
    // A missing converter does not stop the request: the zip is still made, with the trace alone.
    EXPECT_EQ(ZipNames(zip), (std::vector<std::string>{"traces1.xml"}));
    EXPECT_NE(inst.Debug().find("Erreur chargement composant xml2txt\n"), std::string::npos);
}

TEST(ZipEntryNames, EachFileGetsADistinctSafeName) {
    // Only the last part of a path is kept. Names are compared without regard to case, as Windows
    // does, so X.TXT is the third x.txt and becomes "X (3).TXT" in its own case, with the number
    // before the extension. A path that ends in ".." leaves no usable name and becomes "fichier",
    // numbered in the same way.
    EXPECT_EQ(rt::files::ZipEntryNames({"a/x.txt", "b\\x.txt", "c/..", "C:..", "d/X.TXT", "e/README"}),
              (std::vector<std::string>{"x.txt", "x (2).txt", "fichier", "fichier (2)", "X (3).TXT", "README"}));
}

// --- Generated texts ---

// Read back label by label on the demo's dictionary: each value under the label of what it is.
TEST_F(AssistanceTest, PdvTxtHoldsTheElevenLabelledItemsInOrder) {
    // The version level's label, star left empty.
    std::string version = GetDicoPhrase(82523);
    // The dictionary's phrase has a star where a value goes. The star and the spaces left at the
    // end are removed, so that " : 4.2" follows the label directly.
    std::erase(version, '*');
    while (!version.empty() && version.back() == ' ')
        version.pop_back();
    // Thirteen lines for eleven items: the two empty ones set "point de vente" apart. The order
    // counts, as the whole text is compared.
    const std::string expected[] = {
        version + " : 4.2",
        "Version du micrologiciel : 1.7",
        "",
        "point de vente",
        "",
        "Raison sociale : Garage Démo",
        "Adresse : 1 rue de l'Essai",
        "Complément d'adresse : Bâtiment B",
        "Ville : Paris",
        "Contact : M. Martin",
        "Téléphone : 0102030405",
        "Fax : 0102030406",
        "Langue : FR",
    };
    C_InfosUtilisateurVORI user("");
    user.NiveauVersion = "4.2";
    user.VersionFirmware = "1.7";
    user.RaisonSociale = "Garage Démo";
    user.Adresse = "1 rue de l'Essai";
    user.ComplementAdresse = "Bâtiment B";
    user.Ville = "Paris";
    user.Contact = "M. Martin";
    user.Telephone = "0102030405";
    user.Fax = "0102030406";
    user.Langue = "FR";
    // DoFilePDVTXT is given no details and reads the saved ones, so the saving must succeed first.
    ASSERT_TRUE(user.Enregistrer());
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    automaton.DoFilePDVTXT();
    std::string text = inst.ReadFile(Memo("pdv.txt"));
    std::string joined;
    for (const std::string& line : expected)
        joined += line + "\r\n";
    // The last line has no line end, so the two characters of the final CR LF are taken off.
    joined.resize(joined.size() - 2);
    EXPECT_EQ(text, joined);

    // Empty details keep every label.
    C_InfosUtilisateurVORI empty("");
    // The empty details replace the saved ones, and the same automaton must see them at its next
    // call.
    ASSERT_TRUE(empty.Enregistrer());
    automaton.DoFilePDVTXT();
    text = inst.ReadFile(Memo("pdv.txt"));
    for (const std::string& label : {version + " : ", std::string("Version du micrologiciel : "),
                                     std::string("point de vente"), std::string("Raison sociale : "),
                                     std::string("Adresse : "), std::string("Complément d'adresse : "),
                                     std::string("Ville : "), std::string("Contact : "), std::string("Téléphone : "),
                                     std::string("Fax : "), std::string("Langue : ")})
        EXPECT_NE(text.find(label), std::string::npos) << label;
}

TEST_F(AssistanceTest, TheTraceTextsAreMadeInTheInterfaceLanguageThenInEnglish) {
    // A dictionary of two phrases, each a number, a tab and its text, enough to recognise the
    // title and the date label in the result.
    inst.WriteFile("DICO/THESAUAR.DBZ", "82519\tTRACE-AR\n110774\tDATE-AR\n");
    StartTrace();
    ASSERT_EQ(CopyTrToMemo(5, "", "", "", 0), 1);
    // The language changes after the trace was copied: its phrases must follow the interface at
    // the time the text is made.
    SetLanguage("AR");
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    automaton.DoFileTraceTXT(5);
    const std::string local = inst.ReadFile(Memo("TraceTXT.TXT"));
    const std::string english = inst.ReadFile(Memo("TraceGB.TXT"));
    // Phrase 82519 serves twice: as the title here, and below in the trace's own line, which
    // refers to it by number.
    EXPECT_EQ(local.rfind("TRACE-AR (AR/FR)\r\nDATE-AR : 14/12/2026\r\n", 0), 0u) << local;
    EXPECT_NE(local.find("5 TRACE-AR"), std::string::npos) << local;
    // The second text is English whatever the interface language, so the phrases of the Arabic
    // dictionary must not carry over into it.
    EXPECT_EQ(english.rfind("Print the trace (GB/EN)\r\n", 0), 0u) << english;
    // The working file of the conversion must not stay among the memorised traces.
    EXPECT_FALSE(Has("traceta.xml"));
}

} // namespace
