// The identification form of a new-vehicle report, driven by a technician's keys: where it
// starts, what completes it, the read-only lines, the project vehicles, the DCU layout, what
// reaches the report and infopvn.ini, and the restart key.
#include "pvn/TEvIdPVN.h"

#include "forms/dialogs.h"
#include "pvn_screens.h"
#include "runtime/profile.h"

#include <gtest/gtest.h>

namespace {

using Form = TEvSaisieIdPVN;

// Holds the three preparer values, so a form whose report also has its VIN and OPR number opens
// with no empty line. The restart test compares the whole file with this string, so the line
// endings count too.
const char* const kInfoPVN = "[IDPVN]\r\nNOM=MARTIN\r\nPRENOM=Paul\r\nSITE=LYON\r\n";

// Fixes today's date and scripts the form. Keys and checks are queued in the order they are
// written, and they run once Execute is called, so a check placed between two keys sees the form
// as it is between them.
class IdPVNTest : public PVNScreenTest {
protected:
    void SetUp() override {
        PVNScreenTest::SetUp();
        // The expected ages depend on this date: 15 March 2024 is day 17294 in the count of the
        // OPR numbers, so changing it shifts the ages and the refusal limit.
        SetToday(2024, 3, 15);
    }
    void On(std::function<void(Form&)> act) { WhenOnTop<Form>(std::move(act)); }
    // Empties the entry box.
    void Erase(int count) {
        // One backspace takes away one character, so the count must be at least the length of the
        // text in the box.
        for (int i = 0; i < count; ++i)
            Press(VK_BACK);
    }
    // A preparation whose report already holds the vehicle, its VIN and its OPR number.
    static void Report(int mode, const std::string& opr = "12000") {
        // The mode is chosen before the values are stored. An empty opr leaves the last line of
        // the form blank, which makes the form start there.
        CFacadePVN pvn;
        pvn.setModePVN(mode);
        pvn.setInfoVehiculeEx2("VEH", "VF1", opr);
    }
};

TEST_F(IdPVNTest, EveryValueFilledStartsOnTheLastLineAndOneEnterSaves) {
    inst.WriteFile("PRESERVE/infopvn.ini", kInfoPVN);
    Report(1);
    // The fifth argument is the VIN given by the context and the sixth the mileage; both are plain
    // strings, and an empty one means that nothing was given.
    Form form(&main, "", "", "X", "VF1", "");
    On([](Form& f) {
        EXPECT_EQ(f.GetLigneCourante(), Form::ePVN_NumeroOPR);
        EXPECT_EQ(f.GetSaisie()->GetText(), "12000");
    });
    // The number in the box is the one the report already held, so this single Enter both confirms
    // the line and ends the form.
    Press(VK_RETURN);
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    CFacadePVN pvn;
    std::string vehicule, vin, opr, nom, prenom, site;
    pvn.getInfoVehiculeEx2(vehicule, vin, opr);
    pvn.getInfoPreparateur(nom, prenom, site);
    EXPECT_EQ(vehicule + "|" + vin + "|" + opr, "VEH|VF1|12000");
    EXPECT_EQ(nom + "|" + prenom + "|" + site, "MARTIN|Paul|LYON");
    // The age is today's day number less the OPR number: 17294 - 12000 = 5294 days.
    EXPECT_EQ(pvn.getAgeVehicule(), 17294 - 12000);
    EXPECT_NE(inst.Debug().find("TEvSaisieIdPVN::Execute sauvegarde"), std::string::npos);
}

TEST_F(IdPVNTest, AChangedLastValueNeedsASecondEnter) {
    inst.WriteFile("PRESERVE/infopvn.ini", kInfoPVN);
    Report(1);
    Form form(&main, "", "", "X", "VF1", "");
    // Clears the five digits of 12000 that the box shows at the start, so that the new number is
    // not added to them.
    Erase(5);
    Type("12345");
    Press(VK_RETURN);
    // Runs between the two Enters: the first has stored 12345 in the line, but the form is still
    // open and unconfirmed.
    On([](Form& f) {
        EXPECT_TRUE(f.IsWindowVisible()) << "not complete yet";
        EXPECT_EQ(f.GetValeur(Form::ePVN_NumeroOPR), "12345");
        EXPECT_EQ(Form::GetConfirmation(), 0);
    });
    Press(VK_RETURN);
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    CFacadePVN pvn;
    std::string vehicule, vin, opr;
    pvn.getInfoVehiculeEx2(vehicule, vin, opr);
    EXPECT_EQ(opr, "12345");
}

TEST_F(IdPVNTest, AVinGivenByTheContextIsReadOnlyAndTakenWithoutReadingTheBox) {
    Report(1);
    // Blanks the VIN that Report stored, so VF7CTX can come only from the constructor argument.
    CFacadePVN().setInfoVehiculeEx2("VEH", "", "12000");
    Form form(&main, "", "", "X", "VF7CTX", "");
    EXPECT_EQ(form.IsLectureSeule(Form::ePVN_VIN), 1);
    EXPECT_EQ(form.GetLibelle(Form::ePVN_VIN), Phrase(112741));
    // The surname is the first empty line; up to the VIN, type on it, Enter.
    On([](Form& f) { EXPECT_EQ(f.GetLigneCourante(), Form::ePVN_NomPreparateur); });
    Press(VK_UP);
    On([](Form& f) {
        EXPECT_EQ(f.GetLigneCourante(), Form::ePVN_VIN);
        EXPECT_TRUE(f.GetSaisie()->IsReadOnly());
    });
    // The keys go to a read-only box. Enter then keeps the value of the line and moves on to the
    // surname, where the box must accept typing again.
    Type("ZZZ");
    Press(VK_RETURN);
    On([](Form& f) {
        EXPECT_EQ(f.GetValeur(Form::ePVN_VIN), "VF7CTX");
        EXPECT_EQ(f.GetLigneCourante(), Form::ePVN_NomPreparateur);
        EXPECT_FALSE(f.GetSaisie()->IsReadOnly());
    });
    // Leaves by the restart key, because the surname is still empty and the form could not be
    // completed. F3 confirms the box that F7 opens, and Execute returns the F7 code.
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    EXPECT_EQ(form.Execute(), static_cast<int>(VK_F7));

    // No VIN given: the line is open and its label is the phrase markup, shown expanded.
    Form open(&main, "", "", "X", "", "");
    // The restart stored nothing, so the report's VIN is still blank and this form finds none in
    // the report or in its arguments.
    EXPECT_EQ(open.IsLectureSeule(Form::ePVN_VIN), 0);
    EXPECT_EQ(open.GetLibelle(Form::ePVN_VIN), "@P112741-THESAU");
    EXPECT_EQ(open.GetLibelleAffiche(Form::ePVN_VIN), Phrase(112741));
    EXPECT_EQ(open.GetValeur(Form::ePVN_VIN), "");
}

TEST_F(IdPVNTest, AProjectVehicleHasNoOprNumberAndNoAge) {
    inst.WriteFile("PRESERVE/infopvn.ini", kInfoPVN);
    Report(1);
    CFacadePVN pvn;
    // A marker value: if the form stored an age of its own, 77 would be gone by the last check.
    pvn.setAgeVehicule(77);
    // This temporary form is built before the internal name is set, so its help still holds the
    // two OPR phrases. It proves that the searches in the loop below can find them when they are
    // there.
    const std::string help = Form(&main, "", "", "X", "VF1", "").GetAide(0);
    EXPECT_NE(help.find(Phrase(139278)), std::string::npos) << help;
    EXPECT_NE(help.find(Phrase(141114)), std::string::npos);

    pvn.setVehicleInternalName("Z480");
    Form form(&main, "", "", "X", "VF1", "");
    // The OPR line is filled with a fixed phrase and locked. It therefore counts as filled, and
    // one Enter is enough to save.
    EXPECT_EQ(form.GetValeur(Form::ePVN_NumeroOPR), Phrase(145405));
    EXPECT_EQ(form.IsLectureSeule(Form::ePVN_NumeroOPR), 1);
    EXPECT_EQ(form.GetLibelle(Form::ePVN_NumeroOPR), Phrase(135883));
    for (int line = 0; line < form.GetNbChamps(); ++line) {
        EXPECT_EQ(form.GetAide(line).find(Phrase(139278)), std::string::npos);
        EXPECT_EQ(form.GetAide(line).find(Phrase(141114)), std::string::npos);
    }
    Press(VK_RETURN);
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(pvn.getAgeVehicule(), 77) << "no age stored";
}

TEST_F(IdPVNTest, ForbiddenCharactersAreReplacedInTheReportAndInfoPvn) {
    // NOM is left out on purpose: the surname is then the first empty line and the cursor starts
    // on it.
    inst.WriteFile("PRESERVE/infopvn.ini", "[IDPVN]\r\nPRENOM=Paul\r\nSITE=LYON\r\n");
    Report(1);
    Form form(&main, "", "", "X", "VF1", "");
    On([](Form& f) { EXPECT_EQ(f.GetLigneCourante(), Form::ePVN_NomPreparateur); });
    Press(VK_RETURN); // an empty entry is refused, and Enter moves on all the same
    On([](Form& f) {
        EXPECT_EQ(f.GetLigneCourante(), Form::ePVN_PrenomPreparateur);
        EXPECT_EQ(f.GetValeur(Form::ePVN_NomPreparateur), "");
    });
    // The refused Enter moved on to the first name, so one step up returns to the surname, which
    // is still empty.
    Press(VK_UP);
    Type("AB&CD<EF");
    Press(VK_RETURN);
    // Enter on the surname leads to the first name; the two Downs pass the site and reach the OPR
    // line. Its 12000 is unchanged, so the next Enter saves.
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    std::string nom, prenom, site;
    CFacadePVN().getInfoPreparateur(nom, prenom, site);
    // The ampersand becomes a plus sign and the less-than sign an underscore; the letters stay.
    // The ini file receives the same replaced text as the report.
    EXPECT_EQ(nom, "AB+CD_EF");
    EXPECT_EQ(rt::ProfileString("IDPVN", "NOM", "", "PRESERVE\\infopvn.ini"), "AB+CD_EF");
    EXPECT_EQ(rt::ProfileString("IDPVN", "SITE", "", "PRESERVE\\infopvn.ini"), "LYON");
}

TEST_F(IdPVNTest, TheDcuLayoutShowsTheBareMileageInTheBoxAndHandsItToTheReport) {
    inst.WriteFile("PRESERVE/infopvn.ini", "[IDPVN]\r\nNOM=MARTIN\r\nSITE=PARIS\r\n");
    CFacadePVN pvn;
    pvn.setModePVN(3);
    pvn.setInfoVehiculeEx("VEH", "VF1", "12345");
    // The report has a technician but no site. DURAND therefore wins over the NOM of the ini file,
    // while the site falls back to PARIS from that file.
    pvn.setInfoPreparateurEx("DURAND", "");
    Form form(&main, "", "", "X", "VF1", "");
    ASSERT_EQ(form.IsDCU(), 1);
    EXPECT_EQ(form.GetNbChamps(), 5);
    // The expected miles agree with dividing by 1.609 and dropping the fraction: 12345 gives
    // 7672.47, shown as 7672, and 54321 gives 33760.72, shown as 33760.
    EXPECT_EQ(form.GetValeur(Form::eDCU_Kilometrage), "km : 12345 - miles : 7672");
    EXPECT_EQ(form.GetValeur(Form::eDCU_Technicien), "DURAND");
    EXPECT_EQ(form.GetValeur(Form::eDCU_Site), "PARIS");
    EXPECT_EQ(form.IsLectureSeule(Form::eDCU_Kilometrage), 0) << "no mileage given";
    On([](Form& f) { EXPECT_EQ(f.GetLigneCourante(), Form::eDCU_Site); });
    // Nothing is empty, so the cursor starts on the site, the last line. Two steps up pass the
    // technician and reach the mileage.
    Press(VK_UP);
    Press(VK_UP);
    // The line displays km and miles together, but the box edits the kilometres alone; that is why
    // five backspaces clear it.
    On([](Form& f) { EXPECT_EQ(f.GetSaisie()->GetText(), "12345"); });
    Erase(5);
    Type("54321");
    Press(VK_RETURN);
    On([](Form& f) {
        EXPECT_EQ(f.GetValeur(Form::eDCU_Kilometrage), "km : 54321 - miles : 33760");
        EXPECT_EQ(f.GetKm(), "54321");
    });
    // Enter on the mileage has moved to the technician. One Down reaches the site, and Enter on
    // its unchanged value ends the form.
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    std::string vehicule, vin, km, technicien, site;
    pvn.getInfoVehiculeEx(vehicule, vin, km);
    pvn.getInfoPreparateurEx(technicien, site);
    EXPECT_EQ(km, "54321");
    EXPECT_EQ(technicien + "|" + site, "DURAND|PARIS");
    EXPECT_EQ(rt::ProfileString("IDPVN", "NOM", "", "PRESERVE\\infopvn.ini"), "MARTIN") << "DCU writes only SITE";

    // A mileage given by the context: read-only, labelled without its star.
    Form given(&main, "", "", "X", "VF1", "999");
    EXPECT_EQ(given.IsLectureSeule(Form::eDCU_Kilometrage), 1);
    EXPECT_EQ(given.GetLibelle(Form::eDCU_Kilometrage), Phrase(104792));
    // The context's 999 locks the line, yet the value shown is the 54321 saved by the first form.
    EXPECT_EQ(given.GetKm(), "54321") << "the report's mileage comes first";
}

TEST_F(IdPVNTest, RestartConfirmedLeavesInfoPvnAndTheReportUntouched) {
    inst.WriteFile("PRESERVE/infopvn.ini", kInfoPVN);
    Report(1);
    Form form(&main, "", "", "X", "VF1", "");
    // From the OPR number, three steps up pass the site and the first name and stop on the
    // surname.
    Press(VK_UP);
    Press(VK_UP);
    Press(VK_UP);
    // More backspaces than the six letters of MARTIN, so the box is surely empty.
    Erase(10);
    Press(VK_RETURN); // refused: empty
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    EXPECT_EQ(form.Execute(), static_cast<int>(VK_F7));
    EXPECT_EQ(inst.ReadFile("PRESERVE/infopvn.ini"), kInfoPVN);
    // Starts as a dash so that the empty result proves the getter wrote it, and that the form had
    // put no surname in the report.
    std::string nom = "-", prenom, site;
    CFacadePVN().getInfoPreparateur(nom, prenom, site);
    EXPECT_EQ(nom, "");
    EXPECT_EQ(CFacadePVN().getAgeVehicule(), 0);
}

// An OPR number whose date of entry into service is after today (17294 is today's) gives no age:
// Enter refuses it as it refuses an empty line, a box says why, the line stays empty with the
// cursor on it. Today's number goes in, and the form saves the age it gives.
TEST_F(IdPVNTest, AnOprNumberAfterTodayIsRefusedAtItsEntry) {
    inst.WriteFile("PRESERVE/infopvn.ini", kInfoPVN);
    Report(1, "");
    Form form(&main, "", "", "X", "VF1", "");
    std::vector<std::string> boxes;
    // 17295 is the first number past the limit, one day after today; 70000 is far beyond it.
    for (const char* future : {"17295", "70000"}) {
        On([](Form& f) { EXPECT_EQ(f.GetLigneCourante(), Form::ePVN_NumeroOPR); });
        Type(future);
        Press(VK_RETURN);
        // Queued between the two Enters: the first opens the box, this step copies its text, the
        // second closes it. The lines are joined so that the message can be searched as one
        // string.
        WhenOnTop<TT2KBoxWindow>([&boxes](TT2KBoxWindow& box) {
            std::string text;
            for (const std::string& l : box.Lines())
                text += l;
            boxes.push_back(text);
        });
        Press(VK_RETURN);
        On([](Form& f) {
            EXPECT_EQ(f.GetLigneCourante(), Form::ePVN_NumeroOPR);
            EXPECT_EQ(f.GetValeur(Form::ePVN_NumeroOPR), "");
            EXPECT_EQ(f.GetSaisie()->GetText(), "");
            EXPECT_EQ(Form::GetConfirmation(), 0);
        });
    }
    Type("17294");
    // The number has just been typed, so the first Enter takes it and the second saves the form.
    Press(VK_RETURN);
    Press(VK_RETURN);
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    // Stops the test here if a box did not appear, since the checks below index both entries.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("Le numéro OPR 17295 donne une mise en service après aujourd'hui"), std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[1].find("Le numéro OPR 70000"), std::string::npos) << boxes[1];
    CFacadePVN pvn;
    std::string vehicule, vin, opr;
    pvn.getInfoVehiculeEx2(vehicule, vin, opr);
    EXPECT_EQ(opr, "17294");
    // Today's number is the highest one accepted: 17294 - 17294 = 0 days.
    EXPECT_EQ(pvn.getAgeVehicule(), 0);

    // A report that holds such a number already: the form does not end on it, and drops it.
    Report(1, "70000");
    Form again(&main, "", "", "X", "VF1", "");
    // All lines are filled and unchanged, so this Enter would normally save. The number is refused
    // instead, and its box is closed by the next key.
    Press(VK_RETURN);
    PressWhenOnTop<TT2KBoxWindow>(VK_RETURN);
    On([](Form& f) {
        EXPECT_TRUE(f.IsWindowVisible());
        EXPECT_EQ(f.GetValeur(Form::ePVN_NumeroOPR), "");
    });
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    EXPECT_EQ(again.Execute(), static_cast<int>(VK_F7));
}

TEST_F(IdPVNTest, TheAgeCountsWholeDaysFromTheOprNumber) {
    Form form(&main, "", "", "X", "VF1", "");
    // Text that does not start with a digit counts as 0, which gives 17294, and reading stops at
    // the first other character, so 100x is 100 and gives 17194. A later number gives a negative
    // age, 17294 - 17300 = -6: the calculation itself refuses nothing, the entry does.
    struct Case {
        const char* opr;
        long age;
    } cases[] = {{"17294", 0}, {"17000", 294}, {"", 17294}, {"abc", 17294}, {"100x", 17194}, {"17300", -6}};
    for (const Case& c : cases)
        EXPECT_EQ(form.ComputeDateMES(c.opr), c.age) << c.opr;
    // Late in the evening of the same day, and past midnight into the next.
    SetToday(2024, 3, 15, 23, 59);
    // The age follows the calendar day, not elapsed hours: two minutes separate the two clock
    // settings, yet the result goes from 0 to 1.
    EXPECT_EQ(form.ComputeDateMES("17294"), 0);
    SetToday(2024, 3, 16, 0, 1);
    EXPECT_EQ(form.ComputeDateMES("17294"), 1);
    EXPECT_NE(inst.Debug().find("L'age du véhicule est : 1 jours"), std::string::npos);
}

} // namespace
