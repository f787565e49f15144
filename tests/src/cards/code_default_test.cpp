/*
 * Checks the record of a single fault, from the names of its enumeration values to its display and
 * printing. Def holds the codes, the PCode, the label and the associated variables; CodeDefault
 * adds the cell text, the display state and the sentences. GetSentences builds the sentences on
 * first use from the label, the cell text or the absolute code and then keeps them, so the order
 * of calls matters: a later change is seen after an assignment or LoadSentences. The copy tests
 * destroy the source or its buffer before they look at the copy, which exposes any pointer that is
 * still shared.
 */
#include "cards/CodeDefault.h"

#include "base/SGMLTextMultiLine.h"
#include "cards/UsualDisplay.h"
#include "runtime/debug.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A dictionary of a few phrases for the sentences.
class FaultRecordTest : public InstallationTest {
protected:
    // Each dictionary line is a phrase number, a tab and the phrase. It must be written before a
    // sentence is expanded; the number 950010, for instance, then reads "Capteur de pression" in
    // the sentences below.
    void SetUp() override {
        inst.WriteFile("DICO/THESAUFR.DBZ", "58257\tCourt-circuit\n106446\tVu par un autre calculateur\n"
                                            "127858\tDéfaut non répertorié\n950010\tCapteur de pression\n");
    }
};

// Lines that a block borrows, as a tree's buffer would hold them.
struct Buffer {
    // The block is given pointers into the strings, so they are moved into the member first and
    // lent afterwards. Once built, the lines must not be resized or replaced, and a copied Buffer
    // would have a block that points at the lines of the original.
    explicit Buffer(std::vector<std::string> l) : lines(std::move(l)) {
        for (std::string& line : lines)
            block.AddLine(__FILE__, __LINE__, line.data());
    }
    // Declared before the block, so the strings are destroyed after it and the block never
    // outlives what it borrows.
    std::vector<std::string> lines;
    SGMLTextMultiLine block;
};

// A null entry becomes "<null>", so it shows up as a readable mismatch instead of a crash on
// dereference.
std::vector<std::string> Lines(const ListString& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        out.push_back(list[i] ? *list[i] : "<null>");
    return out;
}

// Gives the form before expansion, with phrase numbers and type marks such as "$PH$950010". It
// shows what a sentence was built from, where Lines shows only the final text.
std::vector<std::string> RawLines(const ListString& list) {
    std::vector<std::string> out;
    const ListRawStrings& raw = list.GetRawStrings();
    for (int i = 0; i < raw.GetItemsInContainer(); ++i)
        out.push_back(raw[i] ? *raw[i] : "<null>");
    return out;
}

TEST(FaultEnumerationTest, NamesOfTheValues) {
    struct Case {
        std::string (*name)(int);
        std::vector<std::string> texts; // of the values 0, 1, 2, then 3 and -1
    };
    const std::vector<Case> cases = {
        {LibelleSourceDefaut, {"INDEFINI", "SGML", "GPC", "SOURCE INCONNUE", "SOURCE INCONNUE"}},
        {LibelleStatutDefaut,
         {"E_STATUT_INDEFINI", "E_STATUT_PERMANENT", "E_STATUT_FUGITIF", "STATUT INCONNU", "STATUT INCONNU"}},
        {LibelleLocalisationDefaut,
         {"E_LOC_INDEFINI", "E_LOC_LOCAL", "E_LOC_DISTANT", "LOCALISATION INCONNU", "LOCALISATION INCONNU"}},
        {LibelleTypeLibelleDefaut, {"INDEFINI", "METHODE", "ABSOLU", "INDEFINI", "INDEFINI"}},
    };
    for (const Case& c : cases) {
        // The values pair with the texts by position, so 3 and -1 test both sides of the valid
        // range. Three of the functions then return a text for an unknown value, while the label
        // type falls back to INDEFINI, the same as for 0.
        const int values[] = {0, 1, 2, 3, -1};
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(c.name(values[i]), c.texts[i]) << c.texts[0] << " value " << values[i];
    }
}

TEST(DefTest, DefaultsAndTheNoFaultEntry) {
    const Def def;
    EXPECT_EQ(def.GetPcode(), "");
    EXPECT_EQ(def.GetUndecoredPcode(), "");
    EXPECT_EQ(def.GetIndex(), -1);
    EXPECT_EQ(def.Getstatut(), E_STATUT_INDEFINI);
    EXPECT_EQ(def.GetLocalisation(), E_LOC_INDEFINI);
    EXPECT_EQ(def.GetTypeLibelle(), LIBELLE_DEF_INDEFINI);
    EXPECT_EQ(def.IsVariablesAssociees(), 0);

    Def none("00", "Z", "P0120", 3, 1);
    // The codes 00 and Z hide the stored PCode, and both getters answer 000Z. The stored values
    // are untouched: once the characterisation becomes A, P0120 and 0120 appear again. The choice
    // is therefore made when the PCode is asked for, not when it is set.
    none.SetValues("00", "Z", "P0120", 3, 1, "0120", "label", E_STATUT_PERMANENT);
    EXPECT_EQ(none.GetPcode(), "000Z");
    EXPECT_EQ(none.GetUndecoredPcode(), "000Z");
    none.SetCaracterisation("A");
    EXPECT_EQ(none.GetPcode(), "P0120");
    EXPECT_EQ(none.GetUndecoredPcode(), "0120");
    EXPECT_EQ(none.Getlibelle(), "label");
    EXPECT_EQ(none.Getstatut(), E_STATUT_PERMANENT);

    // Faults are equal by their two codes only.
    EXPECT_EQ(Def("12", "A", "P1", 1, 0) == Def("12", "A", "P2", 5, 1), 1);
    EXPECT_EQ(Def("12", "A", "", 1, 0) != Def("12", "B", "", 1, 0), 1);
}

TEST_F(FaultRecordTest, WhichFaultsAreShownAsUnlisted) {
    struct Case {
        const char *code, *caract, *pcode;
        int typeLibelle;
        bool marked;
        int expected;
    };
    // Taken together the rows give the order of the rules. ZZ/Y is never unlisted, even when
    // marked. Next, ZZ/Z with a PCode is unlisted under method labels without a mark. In the other
    // rows the mark alone decides, whether or not there is a PCode.
    const std::vector<Case> cases = {
        {"ZZ", "Y", "P0120", LIBELLE_DEF_METHODE, true, 0}, // unknown fault, never shown
        {"ZZ", "Z", "P0120", LIBELLE_DEF_METHODE, false, 1}, {"ZZ", "Z", "", LIBELLE_DEF_METHODE, false, 0},
        {"ZZ", "Z", "P0120", LIBELLE_DEF_ABSOLU, false, 0}, // the mark decides
        {"ZZ", "Z", "P0120", LIBELLE_DEF_ABSOLU, true, 1},   {"12", "A", "P0120", LIBELLE_DEF_METHODE, false, 0},
        {"12", "A", "P0120", LIBELLE_DEF_METHODE, true, 1},  {"12", "A", "", LIBELLE_DEF_METHODE, true, 1}, // named by its codes
    };
    for (const Case& c : cases) {
        // The last argument says that the fault has associated variables. It is 1 in all rows, so
        // a 0 from IsVariablesAssociees can only come from the fault being unlisted.
        Def def(c.code, c.caract, c.pcode, 0, 1);
        def.SetTypeLibelle(c.typeLibelle);
        if (c.marked) def.SetNonRepertorie();
        EXPECT_EQ(def.IsNonRepertorie(), c.expected) << c.code << c.caract << " " << c.pcode;
        // An unlisted fault shows no associated variables.
        EXPECT_EQ(def.IsVariablesAssociees(), c.expected ? 0 : 1) << c.code << c.caract << " " << c.pcode;
    }

    Def listed("12", "A", "P0120", 0, 0);
    listed.SetLibelle("@P950010-THESAU");
    EXPECT_EQ(listed.Getlibelle(), "@P950010-THESAU");
    // The mark changes what Getlibelle returns: the given label gives way to one made of the
    // PCode, a colon and phrase 127858.
    listed.SetNonRepertorie();
    EXPECT_EQ(listed.GetNonRepertorie(), 1);
    EXPECT_EQ(listed.Getlibelle(), "@TP0120@T:@P127858-THESAU@T.");
    EXPECT_NE(inst.Debug().find("Def::IsNonRepertorie, défaut non repertorie à afficher (sans PCode)\n"),
              std::string::npos);
    // A fault without PCode is named by its method code and characterisation.
    Def bare("7F", "Z", "", 1, 0);
    bare.SetNonRepertorie();
    EXPECT_EQ(bare.Getlibelle(), "@T7FZ@T:@P127858-THESAU@T.");
    // Only an assignment clears the mark.
    listed = Def("12", "A", "P0120", 0, 0);
    EXPECT_EQ(listed.GetNonRepertorie(), 0);
}

TEST_F(FaultRecordTest, AssociatedVariablesAreOwnedAndLimited) {
    Def def("12", "A", "P0120", 0, 1);
    // Twelve variables are offered, label0 to label11. The last is refused with a trace and
    // label10 is the final one kept, so the limit is 11.
    for (int i = 0; i < 12; ++i)
        def.AddVA("label" + std::to_string(i), std::to_string(i), "V");
    ASSERT_EQ(def.GetVariablesAssociees().GetItemsInContainer(), Def::MAX_VARIABLES_ASSOCIEES);
    EXPECT_EQ(def.GetVariablesAssociees()[10]->GetLibelle(), "label10");
    EXPECT_NE(inst.Debug().find("'label11' ignorée"), std::string::npos);

    Def three("13", "B", "", 0, 1);
    three.AddVA("a", "1", "V");
    three.AddVA("b", "2", "A");
    three.AddVA("c", "3", "");
    rt::StartDebugCapture();
    // The traces name the assignment operator although this is a copy construction, so the
    // constructor goes through the assignment. One trace per variable, in order, shows that each
    // is added anew.
    auto copy = std::make_unique<Def>(three);
    const std::string traces = rt::DebugCaptured();
    EXPECT_EQ(traces, " Def::operator =  AddVA (0)\n Def::operator =  AddVA (1)\n Def::operator =  AddVA (2)\n");
    ASSERT_EQ(copy->GetVariablesAssociees().GetItemsInContainer(), 3);
    EXPECT_NE(copy->GetVariablesAssociees()[1], three.GetVariablesAssociees()[1]);
    EXPECT_EQ(*copy->GetVariablesAssociees()[1], VariableAssociee("b", "2", "A"));
    // Destroying the copy deletes its variables. The original must still be able to read its own,
    // which would fail if the two shared pointers.
    copy.reset();
    EXPECT_EQ(three.GetVariablesAssociees()[2]->GetLibelle(), "c");

    // Assignment replaces the variables.
    def = three;
    EXPECT_EQ(def.GetVariablesAssociees().GetItemsInContainer(), 3);
    EXPECT_EQ(def.GetCodeMethode(), "13");
}

TEST_F(FaultRecordTest, CopiesOwnTheirTextsAndSentences) {
    auto buffer =
        std::make_unique<Buffer>(std::vector<std::string>{"<par>", "<phrase code=950010>", "</phrase>", "</par>"});
    auto source = std::make_unique<CodeDefault>();
    source->SetValues("12", "A", "", -1, 0, "", "", 0);
    // The fault has to take its own copy of the lines here, because the buffer they belong to is
    // destroyed before the sentences are first built.
    source->AddTexte(buffer->block);
    source->SetFile("F12");
    source->SetSelect(1);
    source->SetGrey(1);
    source->SetDistant(1);
    source->SetTempsExecution(250);
    source->SetFormat(TFormat{0, 1, 1, 0, TColor::LtRed});
    EXPECT_EQ(source->HasTexte(), 1);
    // The tree unloads: its buffer goes.
    buffer.reset();

    const ListString* sentences = source->GetSentences();
    EXPECT_EQ(Lines(*sentences), std::vector<std::string>{"Capteur de pression."});
    EXPECT_EQ(RawLines(*sentences), std::vector<std::string>{"$PH$950010"});

    rt::StartDebugCapture();
    CodeDefault copy(*source);
    EXPECT_NE(rt::DebugCaptured().find("CodeDefault::CodeDefault => Constructeur de recopie\n"), std::string::npos);
    CodeDefault assigned;
    // The target starts with a different text, so the checks can tell a replaced text from one
    // that was kept: phrase 950010 must have taken the place of 58257.
    Buffer own({"<par>", "<phrase code=58257>", "</phrase>", "</par>"});
    assigned.AddTexte(own.block);
    assigned = *source;
    // The source goes before either copy is examined, so texts, sentences or variables still
    // shared with it would be dangling by then.
    source.reset();

    for (CodeDefault* fault : {&copy, &assigned}) {
        EXPECT_EQ(fault->GetCodeMethode(), "12");
        EXPECT_EQ(fault->GetFile(), "F12");
        EXPECT_EQ(fault->GetSelect(), 1);
        EXPECT_EQ(fault->GetGrey(), 1);
        EXPECT_EQ(fault->IsDistant(), 1);
        EXPECT_EQ(fault->GetTempsExecution(), 250);
        EXPECT_EQ(fault->GetFormat(), (TFormat{0, 1, 1, 0, TColor::LtRed}));
        EXPECT_EQ(fault->HasTexte(), 1);
        EXPECT_EQ(Lines(*fault->GetSentences()), std::vector<std::string>{"Capteur de pression."});
        SGMLTextMultiLine text;
        fault->GetTexte(text);
        ASSERT_EQ(text.GetNbLines(), 4);
        EXPECT_STREQ(text.GetLine(1), "<phrase code=950010>");
    }

    // Assigning a fault without text keeps the target's text; its sentences are replaced.
    CodeDefault withText;
    withText.AddTexte(own.block);
    // The sentences are built before the assignment on purpose. Otherwise the new ones could come
    // from a first build, and the test would not show that existing sentences are replaced.
    withText.GetSentences();
    CodeDefault bare;
    bare.SetLibelle("@TBare");
    bare.GetSentences();
    withText = bare;
    SGMLTextMultiLine kept;
    withText.GetTexte(kept);
    ASSERT_EQ(kept.GetNbLines(), 4);
    EXPECT_STREQ(kept.GetLine(1), "<phrase code=58257>");
    EXPECT_EQ(Lines(*withText.GetSentences()), std::vector<std::string>{"Bare"});

    // A source without sentences leaves none: they are built again from the kept text.
    const CodeDefault noSentences;
    withText = noSentences;
    EXPECT_EQ(Lines(*withText.GetSentences()), std::vector<std::string>{"Court-circuit."});
}

TEST_F(FaultRecordTest, SentencesOfALabelOfACellTextAndOfAnAbsoluteCode) {
    CodeDefault labelled;
    labelled.SetLibelle("@P950010-THESAU@T : @TCompléments");
    // This Buffer is a temporary and is gone at the end of the statement, which works because
    // AddTexte copies the lines. Its text does not appear in the sentences: a label takes
    // precedence over the cell text.
    labelled.AddTexte(Buffer({"ignored"}).block);
    ListString* sentences = labelled.GetSentences();
    EXPECT_EQ(Lines(*sentences), std::vector<std::string>{"Capteur de pression : Compléments"});
    EXPECT_EQ(RawLines(*sentences), std::vector<std::string>{"@P950010-THESAU@T : @TCompléments"});
    // Built once: the same list.
    EXPECT_EQ(labelled.GetSentences(), sentences);

    // An unlisted fault: its PCode and the phrase that says so.
    CodeDefault unlisted;
    unlisted.SetValues("31", "C", "P0335", 2, 1, "0335", "", E_STATUT_PERMANENT);
    unlisted.SetNonRepertorie();
    // The sentence is the expanded label of an unlisted fault: "P0335", a colon, phrase 127858 and
    // the final full stop.
    EXPECT_EQ(Lines(*unlisted.GetSentences()), std::vector<std::string>{"P0335:Défaut non répertorié."});

    // An absolute label: the cell text, then the two phrases of the code.
    CodeDefault absolute;
    // The first line comes from the cell text. The second comes from the code 123 and joins
    // phrases 58257 and 106446. The raw lines hold the first only, so the two lists can differ in
    // length.
    absolute.SetValues("123", "", "A123", 0, 0, "A123", "", 0);
    absolute.SetTypeLibelle(LIBELLE_DEF_ABSOLU);
    Buffer text({"<par>", "<textlibr>Lève-vitre", "</textlibr>", "<sep>:", "</sep>", "<phrase code=127858>",
                 "</phrase>", "</par>"});
    absolute.AddTexte(text.block);
    EXPECT_EQ(Lines(*absolute.GetSentences()),
              (std::vector<std::string>{"Lève-vitre : Défaut non répertorié.",
                                        "Court-circuit.Vu par un autre calculateur."}));
    EXPECT_EQ(RawLines(*absolute.GetSentences()), std::vector<std::string>{"$TL$Lève-vitre.$TL$:$PH$127858"});
    // A cell text that is no paragraph gives no line.
    CodeDefault unreadable;
    unreadable.SetValues("123", "", "A123", 0, 0, "A123", "", 0);
    unreadable.SetTypeLibelle(LIBELLE_DEF_ABSOLU);
    // The words stand directly in the paragraph, without an element such as textlibr around them.
    // The cell text is then left out entirely, and the line of the code moves up to first place.
    Buffer broken({"<par>", "Lève-vitre", "</par>"});
    unreadable.AddTexte(broken.block);
    EXPECT_EQ(Lines(*unreadable.GetSentences()),
              std::vector<std::string>{"Court-circuit.Vu par un autre calculateur."});
    // Without a usable code, the line has nothing of the code.
    CodeDefault none;
    none.SetTypeLibelle(LIBELLE_DEF_ABSOLU);
    // There is still one line, an empty one. Callers cannot take an empty list as the sign that
    // the code was unusable.
    EXPECT_EQ(Lines(*none.GetSentences()), std::vector<std::string>{""});

    // The selection mark goes.
    CodeDefault selected;
    selected.SetLibelle("@TChoisi");
    // The mark is written into the list that the fault keeps, so it stays through later
    // GetSentences calls. LoadSentences rebuilds the list from the label, which is what removes
    // it.
    selected.GetSentences()->AddSelectionMark();
    EXPECT_EQ(Lines(*selected.GetSentences()), std::vector<std::string>{">Choisi"});
    selected.LoadSentences();
    EXPECT_EQ(Lines(*selected.GetSentences()), std::vector<std::string>{"Choisi"});
}

TEST_F(FaultRecordTest, DisplayElementAndPrint) {
    CodeDefault fault;
    fault.SetValues("12", "A", "P0120", 1, 1, "0120", "@TFuite", 0);
    fault.SetSelect(1);
    fault.SetFormat(TFormat{1, 0, 0, 1, TColor::LtBlue});
    EltDisplay elt;
    // The three flags are set beforehand to show that FillEltDisplay clears them itself; a caller
    // that needs them has to set them after the call.
    elt.fixed = elt.first_choice = elt.last = 1;
    fault.FillEltDisplay(elt);
    EXPECT_EQ(elt.selected, 1);
    EXPECT_EQ(elt.grey, 0);
    EXPECT_EQ(elt.fixed + elt.first_choice + elt.last, 0);
    EXPECT_EQ(Lines(elt.comments), std::vector<std::string>{"Fuite"});
    EXPECT_EQ(elt.format, (TFormat{1, 0, 0, 1, TColor::LtBlue}));

    std::ostringstream os;
    CodeDefault().Print(os);
    EXPECT_EQ(os.str(), "DEFCODE=, CARACT=, index:-1, variables associées:NON\n"
                        "Select 0Grey 0FILE défaut local\n");

    std::ostringstream remote;
    fault.SetDistant(1);
    fault.SetFile("F1");
    fault.Print(remote);
    // The file name and the location follow each other without a separator, hence "F1défaut
    // distant". OUI comes from the fifth argument of SetValues, and the sentence ends the output.
    EXPECT_EQ(remote.str(), "DEFCODE=12, CARACT=A, index:1, variables associées:OUI\n"
                            "Select 1Grey 0FILE F1défaut distant\nFuite\n");

    // Equal by their codes and their remote mark.
    CodeDefault local(fault);
    EXPECT_EQ(local == fault, 1);
    local.SetDistant(0);
    EXPECT_EQ(local != fault, 1);
}

} // namespace
