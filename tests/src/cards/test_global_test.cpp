/*
 * Checks how the records of a global test fill in defaults, copy themselves and print themselves.
 * Small helpers build the inputs and catch the output, and the tests compare whole texts, so a
 * changed blank or line order fails. The copy tests mostly follow one pattern: copy first, then
 * alter the source, then read the copy, which exposes a pointer shared between the two. Objects
 * made with new are handed to a container, and no test deletes them.
 */
#include "cards/TestGlobal.h"

#include "runtime/debug.h"

#include "support/strings.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Adds the texts in the order given, which the expected printouts below rely on.
ListString Lines(const Strings& texts) {
    ListString l;
    for (const std::string& t : texts)
        l.Add(t);
    return l;
}

// Takes the object as const, so a type used here needs a const Print that writes to a stream.
template <class T> std::string PrintOf(const T& object) {
    std::ostringstream os;
    object.Print(os);
    return os.str();
}

// Derives the ECU, the label and the image from the family, so one word identifies a result: "ABS"
// gives "ECU_ABS", "Lib ABS" and "ABS.bmp". The remaining texts are the same for any family.
ResultatTestGlobal* Result(const std::string& famille) {
    return new ResultatTestGlobal(famille, "ECU_" + famille, "Lib " + famille, "*lib*", "Z1", "zone", "loc", "sept",
                                  "dist", famille + ".bmp", 0);
}
} // namespace

TEST(ResultatTestGlobalTest, ConstructionCopyAndSynthesis) {
    const ResultatTestGlobal fresh;
    EXPECT_EQ(fresh.affiche, 1);
    EXPECT_EQ(fresh.present, 0);
    EXPECT_EQ(fresh.reconnu, 0);
    EXPECT_EQ(fresh.erreur_zi, 0);

    // Ten different texts, so two arguments stored in each other's field would fail a check below;
    // the final 1 differs from the default 0.
    ResultatTestGlobal r("INJ", "NRC16", "Injection", "*injection*", "C0", "ZI lue", "P0100", "sept", "D1", "inj.bmp",
                         1);
    EXPECT_EQ(r.famille, "INJ");
    EXPECT_EQ(r.calculateur, "NRC16");
    EXPECT_EQ(r.libelle, "Injection");
    EXPECT_EQ(r.libelle_brut, "*injection*");
    EXPECT_EQ(r.code_zi, "C0");
    EXPECT_EQ(r.zi, "ZI lue");
    EXPECT_EQ(r.defaut_local, "P0100");
    EXPECT_EQ(r.complement, "sept");
    EXPECT_EQ(r.defaut_distant, "D1");
    EXPECT_EQ(r.image, "inj.bmp");
    EXPECT_EQ(r.erreur_zi, 1);
    // The constructor has no argument for texte, affiche, present and reconnu, so they start from
    // their defaults.
    EXPECT_EQ(r.texte, "");
    EXPECT_EQ(r.affiche, 1);
    EXPECT_EQ(r.present, 0);
    EXPECT_EQ(r.reconnu, 0);

    // Set before the copy is made: the trace of the copy must answer OUI here, and NON for
    // reconnu, which stays 0.
    r.present = 1;
    r.defauts = Lines({"P0100", "P0200"});
    auto* ecu = new TypeOfCalculo;
    ecu->Familly = "INJ";
    r.config_zi.Add(ecu);
    ResultatTestGlobal copy(r);
    // The copy must hold a TypeOfCalculo of its own; with a shared pointer the next check would
    // read "changed".
    r.config_zi[0]->Familly = "changed";
    EXPECT_EQ(copy.config_zi[0]->Familly, "INJ");

    // Capture has to start before the trace is written, and the text is taken out before capture
    // stops.
    rt::StartDebugCapture();
    copy.TraceSynthese();
    const std::string trace = rt::DebugCaptured();
    rt::StopDebugCapture();
    EXPECT_EQ(trace, "SYNTHESE COMMUNICATION INJ\n"
                     "    Texte famille : Injection     (*injection*)\n"
                     "    ECU : NRC16\n"
                     "    Present sur veh ? OUI\n"
                     "    Reconnu ? NON\n"
                     "    ZI : ZI lue     ('C0')\n"
                     "    Liste defauts : P0100 P0200 \n"
                     "    Defaut local : P0100\n"
                     "    Defaut distant : D1\n");
}

TEST(SetOfResultatsTestGlobalTest, AssignmentReplacesWithCopies) {
    SetOfResultatsTestGlobal source;
    source.Add(Result("ABS"));
    // The empty slot sits between two results, so skipping it moves INJ from index 2 in the source
    // to index 1 in the target.
    source.Add(nullptr);
    source.Add(Result("INJ"));

    SetOfResultatsTestGlobal target;
    // This entry must disappear: an assignment that appended would leave three items instead of
    // two.
    target.Add(Result("OLD"));
    target = source;
    ASSERT_EQ(target.GetItemsInContainer(), 2) << "empty slots are not copied";
    EXPECT_EQ(target[0]->famille, "ABS");
    EXPECT_EQ(target[1]->famille, "INJ");
    source[0]->famille = "changed";
    EXPECT_EQ(target[0]->famille, "ABS");
}

TEST(DynaFamilleTest, OnlyAFamilyWithoutContextCanBeHidden) {
    struct Case {
        Strings contextes;
        int cacher;
        int cachee;
    };
    // A family is hidden when cacher is not zero and it has no context. The flag comes out as 0 or
    // 1: cacher 5 without a context gives 1, while cacher 1 with BSI gives 0.
    const Case cases[] = {{{}, 1, 1}, {{}, 5, 1}, {{}, 0, 0}, {{"BSI"}, 1, 0}, {{"BSI", "ABS"}, 0, 0}};
    for (const Case& c : cases) {
        const DynaFamille f("INJ", "inj.s", c.contextes, c.cacher);
        EXPECT_EQ(f.cachee, c.cachee) << ::testing::PrintToString(c.contextes) << " " << c.cacher;
        EXPECT_EQ(f.contextes, c.contextes);
    }
    // Starts with two contexts so that replacing can be told from appending, which would give A,
    // B, BSI.
    DynaFamille target("X", "x.s", {"A", "B"}, 0);
    target = DynaFamille("INJ", "inj.s", {"BSI"}, 1);
    EXPECT_EQ(target.contextes, Strings{"BSI"}) << "an assignment replaces the contexts";
}

TEST(TestGlobalFonctionTest, PrintNamesTheZavuzevState) {
    TestGlobalFonction f("diag.s", Lines({"Titre"}), Lines({"D1", "D2"}));
    EXPECT_EQ(f.etat_zavuzev, 1);
    const std::string head =
        "Objet TestGlobal\n nomfich=diag.s\n Contenu titre\nTitre\n Contenu descripteurs\nD1\nD2\n";
    // State 3 has no line of its own, so the print ends after the common head; the other states
    // add one line to it.
    const std::vector<std::pair<int, std::string>> states = {{0, " ZAVUZEV disponible\n"},
                                                             {1, " ZAVUZEV non disponible\n"},
                                                             {2, " ZAVUZEV disponible mais erreur com\n"},
                                                             {3, ""}};
    for (const auto& [state, line] : states) {
        f.etat_zavuzev = state;
        EXPECT_EQ(PrintOf(f), head + line) << state;
    }
}

TEST(TestGlobalTest, PrintShowsFamiliesFunctionStatesAndResults) {
    TestGlobal test;
    EXPECT_EQ(test.zi_pushed, 0);
    EXPECT_EQ(test.valeur_test, 0);
    EXPECT_EQ(test.fonction, nullptr);
    test.texte = Lines({"Test global"});
    test.zi_pushed = 1;
    test.etat.arret = Lines({"stop"});
    test.etat.nonreco = Lines({"inconnu"});
    test.etat.erreur = Lines({"erreur"});
    test.resultats.Add(Result("ABS"));
    // Ends both printouts below, with and without families. The result line holds the family,
    // label, zone code, local fault, distant fault and image; the ECU, the raw label, the zone
    // text and the complement are left out.
    const std::string tail = "Contenu EtatDialogue\n"
                             "\tTexte associé à l'élément erreur\nerreur\n"
                             "\tTexte associé à l'élément nonreco\ninconnu\n"
                             "\tTexte associé à l'élément erreur\nstop\n"
                             "Résultats du dernier test global\n"
                             "ABS Lib ABS Z1 loc dist ABS.bmp\n";
    EXPECT_EQ(PrintOf(test), "Objet TestGlobal\nContenu Texte\nTest global\n" + tail)
        << "without dynamic families the zone-pushed flag is not printed";

    test.familles.Add(new DynaFamille("INJ", "inj.s", {"BSI", "ABS"}, 0));
    // No context and cacher 1 make this family hidden, which the print marks with "(cachee)".
    // AIRBAG has no context either, but its cacher is 0, so its line ends after the file name.
    test.familles.Add(new DynaFamille("CLIM", "famillecachee", {}, 1));
    test.familles.Add(new DynaFamille("AIRBAG", "air.s", {}, 0));
    // Empty lists leave the two headings with nothing under them, and the default state 1 gives
    // the "non disponible" line.
    test.fonction = std::make_unique<TestGlobalFonction>("diag.s", ListString(), ListString());
    EXPECT_EQ(PrintOf(test), "Objet TestGlobal\nContenu Texte\nTest global\n"
                             "Familles dynamiques : \n"
                             " Famille=INJ fichier=inj.s contexte= BSI ABS\n"
                             " Famille=CLIM fichier=famillecachee (cachee)\n"
                             " Famille=AIRBAG fichier=air.s\n"
                             "zi_pushed = TRUE\n"
                             "Objet TestGlobal\n nomfich=diag.s\n Contenu titre\n Contenu descripteurs\n"
                             " ZAVUZEV non disponible\n" +
                                 tail);
}

TEST(TestGlobalTest, CopyLeavesOutTheFunctionAndTheTestFamilies) {
    TestGlobal test;
    test.texte = Lines({"T"});
    test.etat.erreur = Lines({"E"});
    test.resultats.Add(Result("ABS"));
    test.familles.Add(new DynaFamille("INJ", "inj.s", {"BSI"}, 0));
    test.zi_pushed = 1;
    // Filled in, like familles_test below, although the copy must leave both out: with empty
    // members in the source the last two checks would prove nothing.
    test.fonction = std::make_unique<TestGlobalFonction>("diag.s", ListString(), ListString());
    test.familles_test = Lines({"ABS", "INJ"});
    test.valeur_test = 3;
    test.complement = Lines({"C"});

    const TestGlobal copy(test);
    // Altered after the copy, so the old names below show that results and families were
    // duplicated and not shared.
    test.resultats[0]->famille = "changed";
    test.familles[0]->famille = "changed";
    EXPECT_EQ(Texts(copy.texte), Strings{"T"});
    EXPECT_EQ(Texts(copy.etat.erreur), Strings{"E"});
    ASSERT_EQ(copy.resultats.GetItemsInContainer(), 1);
    EXPECT_EQ(copy.resultats[0]->famille, "ABS");
    ASSERT_EQ(copy.familles.GetItemsInContainer(), 1);
    EXPECT_EQ(copy.familles[0]->famille, "INJ");
    EXPECT_EQ(copy.zi_pushed, 1);
    EXPECT_EQ(copy.valeur_test, 3);
    EXPECT_EQ(Texts(copy.complement), Strings{"C"});
    EXPECT_EQ(copy.fonction, nullptr);
    EXPECT_EQ(copy.familles_test.GetItemsInContainer(), 0);
}

TEST(IdentificationTest, ChoiceAndPrint) {
    Identification id(Lines({"Identifier"}), Lines({"CLIM", "TOIT"}), Lines({"Climatisation", "Toit ouvrant"}));
    id.SetMoteurEtOptions("Z9Z", Lines({"ABS"}), Lines({"CLIM"}));
    const Identification copy(id);
    // Empties the original once the copy exists; the values read back must come from the copy's
    // own storage.
    id.SetMoteurEtOptions("", ListString(), ListString());

    std::string moteur;
    ListString systemes, options;
    copy.GetMoteurEtOptions(moteur, systemes, options);
    EXPECT_EQ(moteur, "Z9Z");
    EXPECT_EQ(Texts(systemes), Strings{"ABS"});
    EXPECT_EQ(Texts(options), Strings{"CLIM"});

    EXPECT_EQ(PrintOf(copy), "Objet Identification\n Contenu texte\nIdentifier\n Contenu options_aux : \n"
                             " CLIM : Climatisation\n TOIT : Toit ouvrant\n");
    // Codes and texts are paired by index. With two codes and one text, A takes "a", while B has
    // no text at index 1 and its line stops after the colon and blank.
    const Identification fewerTexts(ListString(), Lines({"A", "B"}), Lines({"a"}));
    EXPECT_EQ(PrintOf(fewerTexts), "Objet Identification\n Contenu texte\n Contenu options_aux : \n A : a\n B : \n");
}
