// The battery forms on the headless display: the hydrometer, the tester's result and the
// battery date, and what each leaves in the report's battery record.
#include "forms/dialogs.h"
#include "pvn/EvBatDat.h"
#include "pvn/EvBatHyd.h"
#include "pvn/EvBatMid.h"

#include "pvn_screens.h"

#include <gtest/gtest.h>

namespace {

// Exercises the hydrometer, tester result and battery date forms one at a time, without the
// automata that chain them. A test stores a record, builds the form on it, queues keys and checks,
// and then calls Execute(), which plays them in order. The order matters: the form opens on what
// was stored before it was built, and a check placed between two keys sees the form and the record
// as they are at that moment. Afterwards the returned key and the record tell whether the form
// ended and what it wrote.
class BatteryFormsTest : public PVNScreenTest {
protected:
    // Replaces the whole record, so fields the test did not set go back to their defaults.
    void Store(const stBatterie& batterie) { CFacadePVN().setInfoBatterie(batterie); }
    stBatterie Stored() {
        stBatterie batterie;
        CFacadePVN().getInfoBatterie(batterie);
        return batterie;
    }
    // Checks the form that is on top once the keys before were handled.
    template <class F> void Check(std::function<void(F&)> check) { WhenOnTop<F>(check); }
};

TEST_F(BatteryFormsTest, TheHydrometerOpensOnTheStoredAnswer) {
    for (int stored : {0, 5, 3}) {
        stBatterie batterie;
        batterie.iHydrometrie = stored;
        Store(batterie);
        CEvTestHydromedrieBatterie form(&main, "", "");
        Check<CEvTestHydromedrieBatterie>([stored](CEvTestHydromedrieBatterie& f) {
            for (int line = 1; line <= 4; ++line)
                EXPECT_EQ(f.GetValeur(line), line == stored ? "x" : "") << stored << " " << line;
        });
        Press(VK_F1);
        EXPECT_EQ(form.Execute(), 112);
        EXPECT_EQ(Stored().iHydrometrie, stored) << "F1 writes nothing";
    }
}

TEST_F(BatteryFormsTest, TheHydrometerIsWrittenAtEveryValid) {
    stBatterie batterie;
    batterie.iHydrometrie = 1;
    batterie.sCodeMesure = "KEPT";
    Store(batterie);
    {
        // The stored answer 1 is ticked and the cursor is on it, so Space alone empties the form.
        // Enter then writes 0 but does not end the form, since no answer is left.
        CEvTestHydromedrieBatterie form(&main, "", "");
        Press(VK_SPACE); // unticks line 1
        Press(VK_RETURN);
        Check<CEvTestHydromedrieBatterie>([this](CEvTestHydromedrieBatterie&) {
            EXPECT_EQ(Stored().iHydrometrie, 0) << "written before the check, the form stays";
        });
        Press(VK_F1);
        EXPECT_EQ(form.Execute(), 112);
    }
    // Two ticks: the lower line wins.
    CEvTestHydromedrieBatterie form(&main, "", "");
    Press(VK_DOWN);
    Press(VK_SPACE); // line 2
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_SPACE); // line 4
    Press(VK_RETURN);
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(Stored().iHydrometrie, 2);
    // The code stored at the start came through both forms: they change the hydrometer answer and
    // leave this field alone.
    EXPECT_EQ(Stored().sCodeMesure, "KEPT");
}

// Letters are put in capitals and a missing dash is inserted after the seventh character.
// ABCDEFGH1234567 has 15 characters like a dashed code, but its eighth is an H, so it is refused;
// ABCDEFG123456 is one character short.
TEST_F(BatteryFormsTest, TheTestCodeIsSevenCharactersADashAndSevenMore) {
    struct Case {
        const char* typed;
        const char* value; // "" when refused
    } cases[] = {
        {"abcdefg1234567", "ABCDEFG-1234567"},
        {"abcdefg-1234567", "ABCDEFG-1234567"},
        {"ABCDEFGH1234567", ""},
        {"ABCDEFG123456", ""},
        {"A", ""},
    };
    for (const Case& c : cases) {
        Store(stBatterie{});
        CEvTestMidtronicsBatterie form(&main, "", "");
        Type(c.typed);
        Press(VK_RETURN);
        // A code not taken is said, with what the code must be, and stays in the box.
        std::string told;
        // A refusal opens a message box over the form. Its lines are collected first and Enter
        // closes it, as the check below needs the form on top again.
        if (!*c.value) {
            WhenOnTop<TT2KBoxWindow>([&told](TT2KBoxWindow& box) {
                for (const std::string& line : box.Lines())
                    told += line;
            });
            Press(VK_RETURN);
        }
        Check<CEvTestMidtronicsBatterie>([&c](CEvTestMidtronicsBatterie& f) {
            EXPECT_EQ(f.GetValeur(0), c.value) << c.typed;
            EXPECT_EQ(f.GetLigneCourante(), *c.value ? 1 : 0) << c.typed << ": a new code moves down";
            if (!*c.value) {
                EXPECT_EQ(f.GetSaisie()->GetText(), c.typed) << "what was typed stays to be put right";
            }
        });
        if (*c.value) {
            Press(VK_SPACE); // good battery
            Press(VK_RETURN);
            EXPECT_EQ(form.Execute(), T2K_KEY_ENTER) << c.typed;
            EXPECT_EQ(Stored().sCodeMesure, c.value);
            EXPECT_EQ(Stored().iEtatCharge, 2);
        } else {
            Press(VK_F1);
            EXPECT_EQ(form.Execute(), 112) << c.typed;
            EXPECT_EQ(told, std::string("Le code ") + c.typed +
                                " n'est pas pris : le code du testeur compte 14 caractères, ou 7 caractères, un "
                                "tiret et 7 caractères (par exemple ABCDEFG-1234567).");
        }
    }
}

// The first Enter after a new code only moves the cursor down. With the code untouched, Enter goes
// straight to the check that the form is complete, and even OLD, which does not fit the code
// pattern, is left as it is.
TEST_F(BatteryFormsTest, TheResultFormEndsOnAValidThatChangesNothing) {
    stBatterie batterie;
    batterie.sCodeMesure = "OLD";
    Store(batterie);
    {
        // The no-result line alone is enough; the former code stays.
        CEvTestMidtronicsBatterie form(&main, "", "");
        for (int i = 0; i < 4; ++i)
            Press(VK_DOWN);
        Press(VK_SPACE);
        Press(VK_RETURN);
        EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
        EXPECT_EQ(Stored().iEtatCharge, 1);
        EXPECT_EQ(Stored().sCodeMesure, "OLD");
    }
    batterie.sCodeMesure = "ABCDEFG-1234567";
    batterie.iEtatCharge = 4;
    Store(batterie);
    CEvTestMidtronicsBatterie form(&main, "", "");
    // The state text is not derived from the record on opening: it reads NO_MID although state 4
    // is stored, and becomes KO once the form has ended with that state.
    EXPECT_EQ(form.getEtatMidtronics(), "NO_MID");
    Press(VK_RETURN); // the code as it was, a bad battery ticked: complete
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(form.getEtatMidtronics(), "KO");
    EXPECT_EQ(Stored().iEtatCharge, 4);
}

// The date has two digits for day, month and year with a slash between them. Day and month have
// separate ranges: days 00 and 32 and months 00 and 13 are refused, while 31/02/08 passes because
// the day is not compared with the month.
TEST_F(BatteryFormsTest, TheBatteryDateIsDayMonthYear) {
    struct Case {
        const char* typed;
        const char* value;
    } cases[] = {
        {"5/6/08", ""},   {"05/06/08", "05/06/08"}, {"31/02/08", "31/02/08"}, {"00/05/08", ""},
        {"32/05/08", ""}, {"05/00/08", ""},         {"05/13/08", ""},         {"05/06-08", ""},
    };
    for (const Case& c : cases) {
        Store(stBatterie{});
        CEvTestDateBatterie form(&main, "", "");
        Type(c.typed);
        Press(VK_RETURN);
        Check<CEvTestDateBatterie>([&c](CEvTestDateBatterie& f) { EXPECT_EQ(f.GetValeur(0), c.value) << c.typed; });
        // An accepted date has moved the cursor to the first answer, so Space ticks it and the
        // second Enter ends the form.
        Press(VK_SPACE); // date type 1
        Press(VK_RETURN);
        if (*c.value) {
            EXPECT_EQ(form.Execute(), T2K_KEY_ENTER) << c.typed;
            EXPECT_EQ(Stored().sDateBatterie, c.value);
            EXPECT_EQ(Stored().iTypeDate, 1);
        } else {
            // The form is still open after the second Enter because the date is empty, so F1 has
            // to end it.
            Press(VK_F1);
            EXPECT_EQ(form.Execute(), 112) << c.typed << ": no date, no leaving with answer 1";
        }
    }
}

TEST_F(BatteryFormsTest, AnswerThreeEmptiesTheDate) {
    stBatterie batterie;
    batterie.sDateBatterie = "01/02/08";
    batterie.iTypeDate = 1;
    Store(batterie);
    CEvTestDateBatterie form(&main, "", "");
    // Answer 1 is ticked on opening because iTypeDate is 1. It is unticked first, so that answer 3
    // is the only one when Enter is pressed.
    Press(VK_DOWN);
    Press(VK_SPACE); // unticks answer 1
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_SPACE); // answer 3
    Press(VK_RETURN);
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(Stored().iTypeDate, 3);
    EXPECT_EQ(Stored().sDateBatterie, "");
}

} // namespace
