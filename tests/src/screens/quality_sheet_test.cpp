// The quality-sheet screen: writing a sheet and sending it, the stored-sheet list (open, send,
// erase), and failed sendings, with the mail going to an SMTP sink on loopback.
#include "main_window_fixture.h"

#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "forms/dialogs.h"
#include "remote/mail.h"
#include "runtime/profile.h"
#include "support/smtp_sink.h"
#include "win/modal_wait.h"
#include "winlib/fichequalite.h"
#include "winlib/textwindow.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Sheets are written to and read from the instance's SHEETS folder, and sending goes through the
// program's mail code to a local SMTP sink that keeps what it receives. A test stores sheets, sets
// the stored count, queues a card in mode "saisie" or "acces", scripts the keys, and calls
// Dispatch, which runs those steps while the screens stand. Locals filled by the scripted steps
// can be checked only after it. Files, count and sink last for the whole test, so a test that
// loops cleans up between its passes.
class QualitySheetTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        inst.WriteSetup("PATH_NAME=NAME\\\nPathFichQualite=SHEETS\\\nPathPreservedFiles=KEEP\\\n"
                        "DestinataireFicheQualite=qualite@constructeur.test\n");
        // The sink is a member, so it already has its port when SetUp runs and tele.ini can point
        // the mail at it.
        inst.WriteFile("KEEP/tele.ini",
                       "[TELEC_AUTO_FOURNISSEUR]\r\nSERVEUR_SMTP=127.0.0.1:" + std::to_string(sink.Port()) +
                           "\r\nCOMPTE_MAIL=atelier@garage.test\r\nCOMPTE_MAIL_PASSWORD=s3cret\r\n");
        // Sending runs over TLS and the sink shows its own certificate, which has to be accepted
        // for the mail to go through. The setting outlives the fixture, so TearDown resets it.
        SetMailTrustedCertificates(sink.CertificateFile());
    }
    void TearDown() override {
        SetMailTrustedCertificates("");
        MainWindowTest::TearDown();
    }
    void Dispatch() { main->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&dispatcher.cards)); }
    IdCard* SheetCard(const char* mode) { return AddCard(new ParamFicheQualite(mode, "VF1AB000012345678")); }
    int AnswerKey(IdCard* card) {
        // No answer gives -1 instead of a read through a null pointer.
        auto* answer = AnswerAs<StatusFicheQualite>(card);
        return answer ? answer->GetHitKey().code : -1;
    }
    static void Store(int n, const std::string& author, bool sent = false) {
        // Writes the file only: the stored count is separate and is set with SetNbMemorisations.
        // The VIN carries the number, so sheet 2 has VF12.
        InfoFicheQualite sheet(n, "Orla", "VF1" + std::to_string(n), "");
        sheet.SetDate("02/03/2026");
        sheet.SetCalculateur("Injection");
        sheet.SetFiche_etablie_par(author);
        sheet.SetEnvoyee(sent);
        ASSERT_TRUE(sheet.Ecrire());
    }
    // Presses a key on the screen that follows the send, once it shows (a key typed while the sheet
    // goes answers no later screen).
    void PressOnTheConfirmation(UINT key) {
        // The notice shown during the send is a TStandardTextWindow too, so the window's type
        // alone would match too early; its text tells the two apart.
        Display().WaitFor("the confirmation", [] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetMessage().find("Envoi du message au serveur") == std::string::npos;
        });
        Press(key);
    }
    void Keys(std::initializer_list<UINT> keys) {
        for (UINT k : keys)
            Press(k);
    }
    SmtpSink sink{inst.Root()};
};

TEST_F(QualitySheetTest, EntryModeWritesTheSheetSendsItAndEndsOnTheConfirmation) {
    IdCard* card = SheetCard("saisie");
    Press(VK_RETURN); // introduction
    // The form opens on row 0, the author. Rows 1 to 4 are the calculateur, vehicle, VIN and
    // description: one Down reaches 1, three more reach 4, and Up goes back to 3.
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_DOWN);
    Type("Injection");
    Keys({VK_DOWN, VK_DOWN, VK_DOWN});
    Type("Ralenti instable");
    Press(VK_UP);
    Type("x"); // typed on the VIN row, taken by Enter
    Press(VK_RETURN);
    PressOnTheConfirmation(VK_RETURN);
    Dispatch();
    EXPECT_EQ(AnswerKey(card), Key::_PREV);
    EXPECT_EQ(InfoFicheQualite::NbMemorisations(), 1);
    // Constructing a sheet by its number loads what the file holds, so these checks cover what was
    // written and not the form's copy.
    const InfoFicheQualite sheet(1, "", "", "");
    ASSERT_TRUE(sheet.Existe());
    EXPECT_EQ(sheet.GetCalculateur(), "Injection");
    EXPECT_EQ(sheet.GetTexte(), "Ralenti instable");
    EXPECT_EQ(sheet.GetVIN(), "VF1AB000012345678x");
    EXPECT_TRUE(sheet.GetEnvoyee());
    EXPECT_FALSE(sheet.GetMarquee());
    const auto mails = sink.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].overTls);
    EXPECT_NE(mails[0].data.find("Ralenti instable"), std::string::npos) << mails[0].data;
    EXPECT_NE(mails[0].data.find("filename=\"fiche1.xml\""), std::string::npos);
}

TEST_F(QualitySheetTest, StoredModeF2SendsTheSelectedSheetAndTheListComesBack) {
    Store(1, "Durand");
    Store(2, "Martin");
    InfoFicheQualite::SetNbMemorisations(2);
    IdCard* card = SheetCard("acces");
    PressWhenOnTop<TEvMemoFicheQualite>(VK_DOWN);
    Press(VK_F2);
    PressOnTheConfirmation(VK_RETURN);
    WhenOnTop<TEvMemoFicheQualite>([](TEvMemoFicheQualite& list) { EXPECT_EQ(list.GetSelIndex(), 0); });
    Press(VK_F1);
    Dispatch();
    EXPECT_EQ(AnswerKey(card), Key::_PREV);
    const auto mails = sink.Mails();
    ASSERT_EQ(mails.size(), 1u);
    // The author's name tells which sheet went: Martin is sheet 2, Durand sheet 1.
    EXPECT_NE(mails[0].data.find("Martin"), std::string::npos);
    EXPECT_EQ(mails[0].data.find("Durand"), std::string::npos);
    EXPECT_FALSE(InfoFicheQualite(1, "", "", "").GetEnvoyee());
    EXPECT_TRUE(InfoFicheQualite(2, "", "", "").GetEnvoyee());
}

TEST_F(QualitySheetTest, TheListHasALinePerNumberAndOnlyStoredSheetsOpen) {
    Store(2, "Martin", true);
    InfoFicheQualite::SetNbMemorisations(3);
    IdCard* card = SheetCard("acces");
    WhenOnTop<TEvMemoFicheQualite>([](TEvMemoFicheQualite& list) {
        ASSERT_EQ(list.Get_nb_item(), 3);
        EXPECT_EQ(list.GetItem(0), "");
        EXPECT_EQ(list.GetItem(1), "02/03/2026\nVF12 Injection");
        EXPECT_EQ(list.GetItem(2), "");
    });
    Press(VK_RETURN); // line 0: nothing
    Keys({VK_DOWN, VK_RETURN});
    // Enter on the blank line must have opened nothing, so the first form to come is that of sheet
    // 2.
    WhenOnTop<TEvSaisieFicheQualite>([](TEvSaisieFicheQualite& form) {
        EXPECT_EQ(form.GetValeur(0), "Martin");
        EXPECT_EQ(form.GetValeur(2), "Orla");
    });
    Press(VK_F7);
    Dispatch();
    EXPECT_EQ(AnswerKey(card), Key::_RESTART);
    EXPECT_EQ(Count("VK_RETURN"), 2);
    EXPECT_TRUE(sink.Mails().empty());
}

TEST_F(QualitySheetTest, AFailedSendingGoesBackToTheFormOrTheList) {
    sink.Refuse(true);
    IdCard* entry = SheetCard("saisie");
    Press(VK_RETURN);
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_DOWN);
    Keys({VK_DOWN, VK_DOWN, VK_DOWN});
    Type("Calage");
    Press(VK_RETURN);
    // The failure told in the technician's words, with the server's reply.
    std::string told;
    WhenOnTop<TT2KBoxWindow>([&](TT2KBoxWindow& box) {
        // Joined without a separator, the box's lines compare with the single text expected below.
        for (const std::string& line : box.Lines())
            told += line;
    });
    Press(VK_RETURN);
    // The form comes back after the failure; F7 leaves it, and the sheet stays stored, unsent and
    // marked.
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_F7);
    Dispatch();
    EXPECT_EQ(AnswerKey(entry), Key::_RESTART);
    EXPECT_FALSE(InfoFicheQualite(1, "", "", "").GetEnvoyee());
    EXPECT_TRUE(InfoFicheQualite(1, "", "", "").GetMarquee()); // still to be sent
    dispatcher.cards.Flush(List_IdCard::Delete);

    IdCard* stored = SheetCard("acces");
    PressWhenOnTop<TEvMemoFicheQualite>(VK_F2);
    PressWhenOnTop<TT2KBoxWindow>(VK_RETURN); // the failure told
    PressWhenOnTop<TEvMemoFicheQualite>(VK_F1);
    Dispatch();
    EXPECT_EQ(AnswerKey(stored), Key::_PREV);
    // Refused messages are kept by the sink as well: one from the form, one from the list.
    EXPECT_EQ(sink.Mails().size(), 2u);
    EXPECT_EQ(Count("ENVOI_FICHE_QUALITE"), 2);
    EXPECT_EQ(told,
              "La fiche qualité n'a pas été envoyée. Le serveur de messagerie a refusé le message : 554 refused.");
}

// F6 asks before deleting the chosen sheet and names it, F5 before deleting the stored sheets and
// says how many (those counted: a sheet beyond the count is not one of the list's). F1 keeps them;
// F3 deletes what the question said, and nothing else.
TEST_F(QualitySheetTest, EachDeletionAsksFirstAndDeletesWhatItSaid) {
    // Four files for a count of 3, so that sheet 4 lies beyond the list and must outlive F5.
    for (int n = 1; n <= 4; ++n)
        Store(n, "T" + std::to_string(n));
    InfoFicheQualite::SetNbMemorisations(3);
    IdCard* card = SheetCard("acces");
    std::vector<std::string> asked;
    std::vector<std::string> seen;
    // Notes the question before answering it, so each F6 or F5 that asks adds one entry to
    // `asked`.
    auto answer = [&](UINT key) {
        WhenOnTop<TT2KBoxWindow>([&](TT2KBoxWindow& box) { asked.push_back(box.Lines().at(0)); });
        Press(key);
    };
    // One digit per file from 1 to 4, then the state of the list's second line: "1011 -" means
    // that sheet 2 is gone and its line blank.
    auto look = [&] {
        WhenOnTop<TEvMemoFicheQualite>([&](TEvMemoFicheQualite& list) {
            std::string files;
            for (int n = 1; n <= 4; ++n)
                files += inst.Exists("SHEETS/fiche" + std::to_string(n) + ".xml") ? "1" : "0";
            seen.push_back(files + " " + (list.GetItem(1).empty() ? "-" : "line 2"));
        });
    };
    PressWhenOnTop<TEvMemoFicheQualite>(VK_DOWN);
    Press(VK_F6);
    answer(VK_F1);
    look();
    Press(VK_F6);
    answer(VK_F3);
    look();
    Press(VK_F6); // an empty line: nothing to ask
    look();
    Press(VK_F5);
    answer(VK_F1);
    look();
    Press(VK_F5);
    answer(VK_F3);
    look();
    Press(VK_F1);
    Dispatch();
    EXPECT_EQ(AnswerKey(card), Key::_PREV);
    // F5 says 2 where the count was 3, since sheet 2 is already deleted; sheet 4 is not counted,
    // and "0001" at the end shows it kept.
    EXPECT_EQ(asked, (std::vector<std::string>{"Effacer la fiche qualité n° 2 ?", "Effacer la fiche qualité n° 2 ?",
                                               "Effacer les 2 fiches qualité mémorisées ?",
                                               "Effacer les 2 fiches qualité mémorisées ?"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"1111 line 2", "1011 -", "1011 -", "1011 -", "0001 -"}));
}

// A key typed in the same burst as F6 or F5, 20 or 250 ms after it, answers no question: the
// question stands a second later, and every sheet is kept.
TEST_F(QualitySheetTest, AKeyTypedWithTheOneThatAsksAnswersNoDeletionQuestion) {
    struct Case {
        UINT key;
        uint64_t gapMs;
    };
    for (const Case c : {Case{VK_F6, 20}, Case{VK_F6, 250}, Case{VK_F5, 20}, Case{VK_F5, 250}}) {
        SCOPED_TRACE(std::to_string(c.key) + " " + std::to_string(c.gapMs));
        Store(1, "Durand");
        Store(2, "Martin");
        InfoFicheQualite::SetNbMemorisations(2);
        IdCard* card = SheetCard("acces");
        auto pressNow = [this](UINT vk) {
            // `vk` is captured by value because the step runs later, when pressNow has returned.
            // The two keys are posted directly, leaving their spacing to the Idle between them.
            Display().Do("a key of the burst", [vk] {
                rt::win::PostKeyInput(vk, 0, true);
                rt::win::PostKeyInput(vk, 0, false);
            });
        };
        Display().WaitFor("the list", [] { return screen::TopWindowAs<TEvMemoFicheQualite>() != nullptr; });
        Display().Idle(rt::win::kKeyGuardMs); // the list, whose F2 sends, is read first
        pressNow(c.key);
        Display().Idle(c.gapMs);
        // F3 is the key that would confirm the deletion; had it been taken, the box and the sheets
        // would be gone.
        pressNow(VK_F3);
        // Gives a late F3 time to act before the box is looked for.
        Display().Idle(1000);
        bool standing = false;
        Display().Do("what stands", [&] { standing = screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        Press(VK_F1); // no
        PressWhenOnTop<TEvMemoFicheQualite>(VK_F1);
        Dispatch();
        EXPECT_EQ(AnswerKey(card), Key::_PREV);
        EXPECT_TRUE(standing) << "the question stands";
        EXPECT_TRUE(inst.Exists("SHEETS/fiche1.xml"));
        EXPECT_TRUE(inst.Exists("SHEETS/fiche2.xml"));
        dispatcher.cards.Flush(List_IdCard::Delete);
    }
}

// A road stepped back over its vehicle's choice leaves no vehicle type in hand, while the session
// still works on that vehicle: a new sheet carries the session's vehicle, in its form and its file.
TEST_F(QualitySheetTest, ANewSheetCarriesTheSessionsVehicle) {
    CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
    context->SetVehiculeType("DEMO BERLINE");
    context->SetVehiculeType(""); // the road's vehicle choice stepped back over
    IdCard* card = SheetCard("saisie");
    Press(VK_RETURN);
    std::string shown;
    WhenOnTop<TEvSaisieFicheQualite>([&](TEvSaisieFicheQualite& form) { shown = form.GetValeur(2); });
    // Four Downs lead from row 0 to the description; F2 then stores the sheet and ends the screen
    // with _PREV.
    Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN});
    Type("Calage");
    Press(VK_F2);
    Dispatch();
    EXPECT_EQ(AnswerKey(card), Key::_PREV);
    EXPECT_EQ(shown, "DEMO BERLINE");
    const std::string file = inst.ReadFile("SHEETS/fiche1.xml");
    EXPECT_NE(file.find("<vehicule>DEMO BERLINE</vehicule>"), std::string::npos) << file;
}

TEST_F(QualitySheetTest, TheScreenEndsWhenTheLoopsEnd) {
    IdCard* card = SheetCard("saisie");
    // WM_QUIT ends the message loops with no key pressed; the card must still be answered, with
    // _PREV.
    Display().Do("quit", [] { PostQuitMessage(0); });
    Dispatch();
    EXPECT_EQ(AnswerKey(card), Key::_PREV);
}

TEST_F(QualitySheetTest, SheetTextsSurviveTheFileWithTheirAccentsAndMarkup) {
    InfoFicheQualite sheet(7, "Sérane", "VF1<&>", "");
    // The text holds an ampersand entity spelled out, which must come back as such: it has to be
    // escaped once when written and decoded once when read, or it would return as a bare
    // ampersand.
    sheet.SetTexte("Défaut \"intermittent\" <b>&amp;</b>");
    ASSERT_TRUE(sheet.Ecrire());
    const InfoFicheQualite back(7, "", "", "");
    ASSERT_TRUE(back.Existe());
    EXPECT_EQ(back.GetVehicule(), "Sérane");
    EXPECT_EQ(back.GetVIN(), "VF1<&>");
    EXPECT_EQ(back.GetTexte(), "Défaut \"intermittent\" <b>&amp;</b>");
    // A text made of an external entity reads as nothing: the file it names is not brought into
    // the sheet.
    inst.WriteFile("SHEETS/fiche8.xml", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                        "<fichequalite><texte>&e;</texte></fichequalite>");
    EXPECT_EQ(InfoFicheQualite(8, "", "", "").GetTexte(), "");
}

TEST_F(QualitySheetTest, ADamagedCountReadsAsAbsent) {
    // 99999 is still accepted and 100000 already reads as 0. Trailing characters void the whole
    // value, so 3x gives 0 and not 3.
    struct Case {
        const char* stored;
        int count;
    } cases[] = {{"4", 4}, {"99999", 99999}, {"2147483647", 0}, {"100000", 0}, {"-1", 0}, {"3x", 0}, {"", 0}};
    for (const Case& c : cases) {
        inst.WriteFile("NAME/fichqual.ini", std::string("[FicheQualite]\r\nNbMemorisations=") + c.stored + "\r\n");
        EXPECT_EQ(InfoFicheQualite::NbMemorisations(), c.count) << c.stored;
    }
}

TEST_F(QualitySheetTest, ANewSheetNeverReplacesAStoredOne) {
    // The count lost, overflowing, negative or behind the sheets on the disc.
    for (const char* stored : {"", "2147483647", "-1", "1"}) {
        Store(1, "Durand", true);
        Store(2, "Martin", true);
        // Looks like sheet 10 but for its ending: were it taken for one, the new sheet would not
        // get number 3.
        inst.WriteFile("SHEETS/FICHE10.XML.bak", "not a sheet");
        if (*stored)
            inst.WriteFile("NAME/fichqual.ini", std::string("[FicheQualite]\r\nNbMemorisations=") + stored + "\r\n");
        else
            std::filesystem::remove(inst.Root() + "/NAME/fichqual.ini");
        IdCard* card = SheetCard("saisie");
        Press(VK_RETURN);
        PressWhenOnTop<TEvSaisieFicheQualite>(VK_DOWN);
        Keys({VK_DOWN, VK_DOWN, VK_DOWN}); // the description
        Type("Calage");
        Press(VK_RETURN);
        PressOnTheConfirmation(VK_RETURN);
        Dispatch();
        EXPECT_EQ(AnswerKey(card), Key::_PREV) << stored;
        EXPECT_EQ(InfoFicheQualite(1, "", "", "").GetFiche_etablie_par(), "Durand") << stored;
        EXPECT_EQ(InfoFicheQualite(2, "", "", "").GetFiche_etablie_par(), "Martin") << stored;
        // With 1 and 2 on the disc the new sheet is 3 whatever the count said; a stored count of
        // 1, followed alone, would have given 2 and replaced Martin's.
        const InfoFicheQualite added(3, "", "", "");
        EXPECT_TRUE(added.Existe()) << stored;
        EXPECT_EQ(added.GetVIN(), "VF1AB000012345678") << stored;
        EXPECT_EQ(InfoFicheQualite::NbMemorisations(), 3) << stored;
        // Frees number 3 for the next pass, and for the Creer check after the loop.
        std::filesystem::remove(inst.Root() + "/SHEETS/fiche3.xml");
        dispatcher.cards.Flush(List_IdCard::Delete);
    }
    // A file already of the new number is never replaced.
    InfoFicheQualite taken(3, "Orla", "VF1", "");
    // Creer makes the file only when the number is free: true at first, false once the first call
    // has made it.
    EXPECT_TRUE(taken.Creer());
    EXPECT_FALSE(taken.Creer());
}

// A sheet that went, opened from the list and stored again with F2: unchanged, it is still the
// sheet sent, and the list's F2 asks before it goes again; changed, it is stored as a text not yet
// sent, the list and the form say so, and the list's F2 sends it without a question, after which
// it is the sheet sent.
TEST_F(QualitySheetTest, StoringASentSheetKeepsItsMarkUnlessItsTextChanged) {
    // The unchanged pass has to come first: the sink keeps its mails across passes, so 0 then 1
    // holds only in this order.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        InfoFicheQualite sent(1, "Orla", "VF11", "");
        sent.SetDate("02/03/2026");
        sent.SetTexte("Calage");
        sent.SetEnvoyee(true);
        ASSERT_TRUE(sent.Ecrire());
        InfoFicheQualite::SetNbMemorisations(1);
        IdCard* card = SheetCard("acces");
        std::vector<std::string> said;
        // `said` collects in turn the label or heading seen at each stop, so the order of these
        // calls is the order of the five texts expected at the end.
        auto sayList = [&] {
            WhenOnTop<TEvMemoFicheQualite>([&](TEvMemoFicheQualite& list) { said.push_back(list.GetLabel(0)); });
        };
        auto sayForm = [&] {
            WhenOnTop<TEvSaisieFicheQualite>([&](TEvSaisieFicheQualite& form) { said.push_back(form.GetEntete()); });
        };
        sayList();
        Press(VK_RETURN);
        sayForm();
        if (changed) {
            Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN});
            Type(" au ralenti");
        }
        Press(VK_F2);
        sayList();
        std::string storedText;
        // Each starts at the opposite of the value expected, so a read that did not take place
        // fails the checks.
        bool storedSent = changed, storedChanged = !changed; // until read
        Display().Do("the sheet stored", [&] {
            const InfoFicheQualite stored(1, "", "", "");
            storedText = stored.GetTexte();
            storedSent = stored.GetEnvoyee();
            storedChanged = stored.GetModifiee();
        });
        Press(VK_RETURN);
        sayForm();
        Press(VK_F1);
        // The unchanged sheet, already sent, raises the question and F4 turns it down, so no mail
        // goes; the changed one goes at once.
        PressWhenOnTop<TEvMemoFicheQualite>(VK_F2);
        if (changed) {
            PressOnTheConfirmation(VK_RETURN);
            sayList();
        } else {
            WhenOnTop<TT2KBoxWindow>([&](TT2KBoxWindow& box) { said.push_back(box.Lines().at(0)); });
            Press(VK_F4);
        }
        PressWhenOnTop<TEvMemoFicheQualite>(VK_F1);
        Dispatch();
        EXPECT_EQ(AnswerKey(card), Key::_PREV);
        EXPECT_EQ(storedText, changed ? "Calage au ralenti" : "Calage");
        EXPECT_EQ(storedSent, !changed);
        EXPECT_EQ(storedChanged, changed);
        const std::string heading = "Fiche qualité n° 1 du 02/03/2026 - ";
        if (changed)
            EXPECT_EQ(said, (std::vector<std::string>{"Envoyée", heading + "Envoyée", "Modifiée après envoi",
                                                      heading + "Modifiée après envoi", "Envoyée"}));
        else
            EXPECT_EQ(said, (std::vector<std::string>{"Envoyée", heading + "Envoyée", "Envoyée", heading + "Envoyée",
                                                      "La fiche qualité n° 1 a déjà été envoyée : l'envoyer à "
                                                      "nouveau ?"}));
        const InfoFicheQualite after(1, "", "", "");
        EXPECT_TRUE(after.GetEnvoyee());
        EXPECT_FALSE(after.GetModifiee());
        EXPECT_EQ(sink.Mails().size(), changed ? 1u : 0u);
        dispatcher.cards.Flush(List_IdCard::Delete);
        std::filesystem::remove(inst.Root() + "/SHEETS/fiche1.xml");
    }
}

} // namespace
