// The ZAVUZEV module: one step over the card list answers the engine's requests, reacts to the
// screens' answers and always ends; the family codes come from the MDiag database.
#include "base/Key.h"
#include "cards/List_IdCard.h"
#include "cards/MDiagAnswers.h"
#include "com/ModuleMDiag.h"
#include "dispatch_cards.h"
#include "runtime/debug.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One card to build for a case. The addressee is not listed because every card is addressed to
// MDIAG, and an answered one carries the plain Status that NewCard makes.
struct CardShape {
    int code;
    int caller;
    bool answered;
};

// What a card of the list holds after the step: no answer, a plain answer, or a ZAVUZEV
// answer with its available flag and key.
enum class Got { Nothing, Plain, NotAvailable, EndOfTree };

// A row gives the cards before the step and what must hold afterwards. The list in after needs an
// entry for each card, those answered beforehand included: they must still show Plain, which
// proves the step did not replace their answer.
struct Case {
    const char* name;
    std::vector<CardShape> cards;
    int result;
    std::vector<Got> after; // one per card, for the cards that were not answered before
    const char* debugLine;  // written to the debug stream, or null for no line at all
};

// The ZAVUZEV type is tried first, since such an answer is also a Status and would otherwise pass
// as plain. Only two pairs of flag and key are accepted, 0 with code 0 and 1 with _PREV; a mixed
// pair is reported as a failure. The checks are EXPECT and not ASSERT because a fatal check cannot
// be used in a function that returns a value.
Got What(const IdCard& card) {
    if (!card.answer) return Got::Nothing;
    if (const auto* z = AnswerAs<StatusZAVUZEV>(card)) {
        EXPECT_TRUE(z->arbre_symptome.empty());
        EXPECT_EQ(z->aller_cellule_suivante, 0);
        if (z->ZAVUZEV_disponible == 0 && z->touche_appuyee.code == 0) return Got::NotAvailable;
        if (z->ZAVUZEV_disponible == 1 && z->touche_appuyee.code == Key::_PREV) return Got::EndOfTree;
        ADD_FAILURE() << "unexpected ZAVUZEV answer";
        return Got::Nothing;
    }
    // NewCard sets only status_1, so for a card answered beforehand the second 1 is the value
    // Status starts with.
    EXPECT_EQ(card.answer->status_1, 1);
    EXPECT_EQ(card.answer->status_2, 1);
    return Got::Plain;
}

class ModuleMDiagTest : public InstallationTest {};

TEST_F(ModuleMDiagTest, OneStepOverTheCards) {
    const int E = IdCard::ENGINE, M = IdCard::MDIAG;
    // The result is 1 unless an answered engine card has code 31, 33 or 34, which give -203, -205
    // and -206. The same 31 called by MDIAG writes its debug line but leaves the result at 1.
    const Case cases[] = {
        {"empty list", {}, 1, {}, nullptr},
        {"reset answered", {{35, E, false}}, 1, {Got::Plain}, nullptr},
        {"reset answered once, a second reset waits",
         {{35, E, true}, {35, E, false}}, 1, {Got::Plain, Got::Nothing}, nullptr},
        {"reset and end of tree in one step", {{41, E, false}, {35, E, false}}, 1,
         {Got::EndOfTree, Got::Plain}, "Reaction_FinArbreZAVUZEV NON IMPLEMENTE"},
        {"launch answered not available, the step goes on to the end of tree",
         {{39, E, false}, {41, E, false}}, 1, {Got::NotAvailable, Got::EndOfTree},
         "Reaction_LanceZAVUZEV NON IMPLEMENTE"},
        {"symptom state answered not available", {{40, E, false}}, 1, {Got::NotAvailable},
         "Reaction_EtatSymptomeZAVUZEV NON IMPLEMENTE"},
        {"answered wait card ends the step", {{30, E, true}}, 1, {Got::Plain}, nullptr},
        {"answered engine notification", {{31, E, true}}, -203, {Got::Plain},
         "Reaction_Notification NON IMPLEMENTE"},
        {"answered wait card, then a notification", {{30, E, true}, {31, E, true}}, -203,
         {Got::Plain, Got::Plain}, "Reaction_Notification NON IMPLEMENTE"},
        {"notification of the module itself", {{31, M, true}}, 1, {Got::Plain},
         "Reaction_Notification NON IMPLEMENTE"},
        {"unanswered notification is no answer", {{31, E, false}}, 1, {Got::Nothing}, nullptr},
        {"answered symptom list", {{33, E, true}}, -205, {Got::Plain}, "Reaction_ListeSymptomes NON IMPLEMENTE"},
        {"answered family found", {{34, E, true}}, -206, {Got::Plain}, "Reaction_FamilleTrouvee NON IMPLEMENTE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleMDiag module;
        List_IdCard list;
        for (const CardShape& s : c.cards)
            list.Add(NewCard(s.code, s.caller, IdCard::MDIAG, s.answered));
        rt::StartDebugCapture();
        EXPECT_EQ(module.Treat(&list), c.result);
        const std::string debug = rt::DebugCaptured();
        // A null debugLine only rules out the "NON IMPLEMENTE" messages; other debug text does not
        // fail the case.
        if (c.debugLine)
            EXPECT_NE(debug.find(c.debugLine), std::string::npos) << debug;
        else
            EXPECT_EQ(debug.find("NON IMPLEMENTE"), std::string::npos) << debug;
        // This must be fatal: the loop below indexes after by card number and would read past its
        // end if the list had grown.
        ASSERT_EQ(list.GetItemsInContainer(), static_cast<int>(c.after.size()));
        for (int i = 0; i < list.GetItemsInContainer(); ++i)
            EXPECT_EQ(What(*list[i]), c.after[static_cast<size_t>(i)]) << "card " << i;
    }
}

TEST_F(ModuleMDiagTest, FamilyCodesComeFromTheDatabaseByName) {
    inst.CopyDemo();
    InstallDemoDatabases(inst);
    ModuleMDiag module;
    EXPECT_EQ(module.Init(45, 120, 5, 30, 13, 0), 0);
    struct Lookup {
        std::string name;
        std::string code;
    };
    // One real name holds an apostrophe, so quotes cannot simply be refused. The two names written
    // like SQL conditions must be compared as plain text: pasted into the query, they would match
    // rows and bring back a code instead of the empty string.
    const Lookup lookups[] = {
        {"ABS", "02"},
        {"CLIM", "05"},
        {"ÉCLAIRAGE D'HABITACLE", "07"},
        {"ABS' OR '1'='1", ""},
        {"' OR NOMFAMILLE <> '", ""},
        {"INCONNUE", ""},
        {"", ""},
    };
    for (const Lookup& l : lookups)
        EXPECT_EQ(module.NomFamilleGetCode(l.name), l.code) << l.name;
}

TEST_F(ModuleMDiagTest, WithoutItsDatabaseEveryFamilyIsUnknown) {
    // The setup is written before the module is built, and Init is not called. A database that
    // cannot be reached must look the same to the caller as an unknown name: an empty code.
    inst.WriteSetup("PATH_BD_MDIAG=NULLE\\PART\\\n");
    ModuleMDiag module;
    EXPECT_EQ(module.NomFamilleGetCode("ABS"), "");
}

} // namespace
