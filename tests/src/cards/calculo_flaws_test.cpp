/*
 * Runs the fault matching on hand-made lists and compares the outcome as short texts. One list
 * stands for the faults a cell documents and another for those read from the ECU; SortOut is
 * called on the first, takes the second and fills a third with what is to be shown. Documented and
 * Read build the faults, List gathers them and Shown turns a result into texts. The debug capture
 * is a second output: SortOut and Purge leave traces there, so a test restarts the capture before
 * it counts or compares them. The label tests first need the demo databases, because
 * GetLibelleDefautGPC replaces the documented entries before SortOut runs.
 */
#include "cards/CalculoFlaws.h"

#include "base/Key.h"
#include "cards/LibelleAbsolu.h"
#include "cards/UsualDisplay.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "support/databases.h"
#include "support/installation.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A fault the cell documents: its codes, and its file to tell it apart.
CodeDefault* Documented(const std::string& code, const std::string& caract, const std::string& file = "") {
    // The file defaults to "F" plus both codes, so 12/A gets F12A. Faults made by Read have no
    // file, so a file name in a result proves that the entry was copied from the documented list.
    auto* fault = new CodeDefault();
    fault->SetValues(code, caract, "", -1, 0, "", "", 0);
    fault->SetFile(file.empty() ? "F" + code + caract : file);
    return fault;
}

// A fault read from the ECU.
CodeDefault* Read(const std::string& code, const std::string& caract, const std::string& pcode, int index,
                  int statut = E_STATUT_PERMANENT, int localisation = E_LOC_LOCAL) {
    auto* fault = new CodeDefault();
    // The sixth argument is the PCode without its leading letter, cut only from five-character
    // codes: "P0120" gives "0120", while "A123" and "P12" are passed whole.
    fault->SetValues(code, caract, pcode, index, 0, pcode.size() == 5 ? pcode.substr(1) : pcode, "", statut);
    fault->SetLocalisation(localisation);
    // The time is derived from the index (index 3 gives 103), so a test can tell from the time
    // alone which read fault an entry was matched or compared with.
    fault->SetTempsExecution(100 + index);
    return fault;
}

// The faults are created with new by the callers and handed to the list as pointers; nothing here
// deletes them. The family defaults to INJ on both sides because SortOut matches nothing between
// lists of different families.
CalculoFlaws List(const std::vector<CodeDefault*>& faults, const std::string& family = "INJ") {
    CalculoFlaws list;
    list.Familly = family;
    for (CodeDefault* fault : faults)
        list.Add(fault);
    return list;
}

// One text per fault: codes, file, PCode, then /R for a remote one and /U for an unlisted one.
std::vector<std::string> Shown(const CalculoFlaws& list) {
    // Separators are written even around empty parts. A fault without a file therefore shows two
    // spaces, as in "13B  P0130 U", and one without a PCode ends in a space, as in "01Z F01Z ".
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemsInContainer(); ++i) {
        const CodeDefault& f = *list[i];
        out.push_back(f.GetCodeMethode() + f.GetCaracterisation() + " " + f.GetFile() + " " + f.GetPcode() +
                      (f.IsDistant() ? " R" : "") + (f.IsNonRepertorie() ? " U" : ""));
    }
    return out;
}

using Texts = std::vector<std::string>;

// Counts the passes by their opening trace, over the whole text captured since the last restart.
// Calls made without a restart in between add up.
int SortOutPasses(const std::string& debug) {
    int n = 0;
    for (size_t p = debug.find("CalculoFlaws::SortOut ==> Begin"); p != std::string::npos;
         p = debug.find("CalculoFlaws::SortOut ==> Begin", p + 1))
        ++n;
    return n;
}

// The documented faults stand in ascending key order (00Z, 12A, 31C), and 00Z is the no-fault
// entry that SortOut falls back on. Each test gets fresh copies of both lists, so marks and times
// set by one test do not reach the next.
class SortOutTest : public InstallationTest {
protected:
    CalculoFlaws documented = List({Documented("00", "Z"), Documented("12", "A"), Documented("31", "C")});
    CalculoFlaws result;
};

TEST_F(SortOutTest, AnEmptyReadShowsTheNoFaultEntryOfTheCell) {
    documented.SetTypeLibelle(LIBELLE_DEF_METHODE);
    CalculoFlaws read = List({});
    read.AccurateType = "INJ_V1";
    read.SetTypeCodification(COD_OBD);
    documented.SortOut(&read, result, nullptr, 0);
    EXPECT_EQ(Shown(result), Texts{"00Z F00Z 000Z"});
    // Documented sets the index to -1, so a 0 here can only come from the entry that SortOut put
    // into the read list.
    EXPECT_EQ(result[0]->GetIndex(), 0); // the read entry's Def part
    EXPECT_EQ(result.AccurateType, "INJ_V1");
    EXPECT_EQ(result.GetTypeCodification(), COD_OBD);
    // The read list received the no-fault entry.
    EXPECT_EQ(Shown(read), Texts{"00Z  000Z"});
    // An empty read list gets its no-fault entry before the matching, so a single pass is enough.
    // Compare UnknownFaultsAreNeverShown, where the list is not empty but has nothing to show, and
    // two passes are needed.
    EXPECT_EQ(SortOutPasses(inst.Debug()), 1);

    // A cell without a no-fault entry shows nothing, and no second pass is made.
    CalculoFlaws silent = List({Documented("12", "A")});
    CalculoFlaws none = List({});
    CalculoFlaws empty;
    // Restarting drops the trace of the first SortOut; without it the count below would be 2.
    rt::StartDebugCapture();
    silent.SortOut(&none, empty, nullptr, 0);
    EXPECT_EQ(empty.GetItemsInContainer(), 0);
    EXPECT_EQ(SortOutPasses(inst.Debug()), 1);
}

TEST_F(SortOutTest, MatchesInKeyOrderThenUndocumentedFaults) {
    // The reading is deliberately out of key order, and the indexes 1 to 5 follow the order
    // expected of the 12A, 12A, 31C matches only in part: 31C carries 3 but is read first. The
    // result must be ordered by the codes, not by the position in the reading.
    CalculoFlaws read = List({Read("31", "C", "P0335", 3), Read("12", "A", "P0120", 1), Read("13", "B", "P0130", 4),
                              Read("12", "A", "P0121", 2), Read("14", "D", "", 5)});
    documented.SortOut(&read, result, nullptr, 0);
    // Two faults with one key make two copies of the documented entry; the undocumented faults come
    // last, the one without a PCode too.
    ASSERT_EQ(Shown(result),
              (Texts{"12A F12A P0120", "12A F12A P0121", "31C F31C P0335", "13B  P0130 U", "14D   U"}));
    EXPECT_EQ(result[0]->GetIndex(), 1);
    EXPECT_EQ(result[1]->GetIndex(), 2);
    EXPECT_EQ(result[0]->GetTempsExecution(), 101);
    EXPECT_EQ(result[2]->GetTempsExecution(), 103);
    // A documented entry takes the time of every fault it is compared with.
    EXPECT_EQ(documented[1]->GetTempsExecution(), 104);
    // The unlisted mark is set on the read faults themselves, and the read list keeps its order:
    // positions 2 and 4 are still 13B and 14D. Had the list been sorted in place, position 4 would
    // be 31C, which is documented.
    EXPECT_EQ(read[2]->GetNonRepertorie(), 1);
    EXPECT_EQ(read[4]->GetNonRepertorie(), 1);
    EXPECT_EQ(read[1]->GetNonRepertorie(), 0);
    EXPECT_EQ(SortOutPasses(inst.Debug()), 1);
}

TEST_F(SortOutTest, RemoteMatchesComeAfterTheLocalOnes) {
    CalculoFlaws cell = List({Documented("11", "A"), Documented("12", "A"), Documented("13", "A")});
    CalculoFlaws read = List({Read("11", "A", "P0011", 1), Read("12", "A", "P0012", 2), Read("13", "A", "P0013", 3),
                              Read("99", "Z", "P0099", 4)});
    // Remote faults are named by method code and characterisation joined together. 11A is moved
    // behind 12A and 13A but stays ahead of the undocumented 99Z; 77B was not read, so it adds
    // nothing.
    ListString remote;
    remote.Add("11A");
    remote.Add("77B");
    cell.SortOut(&read, result, &remote, 0);
    EXPECT_EQ(Shown(result), (Texts{"12A F12A P0012", "13A F13A P0013", "11A F11A P0011 R", "99Z  P0099 U"}));
}

TEST_F(SortOutTest, AbsoluteLabelsMatchTheLastThreeCharactersOfThePCode) {
    // These entries carry the whole key in the method code and leave the characterisation empty.
    // The entry "12" checks that the short PCode P12 is not matched by its digits, and 450 is
    // there to tempt the ZZ/Y fault whose PCode is 2450.
    CalculoFlaws cell = List({Documented("123", ""), Documented("450", ""), Documented("12", "")});
    cell.SetTypeLibelle(LIBELLE_DEF_ABSOLU);
    CalculoFlaws read = List({Read("ZZ", "Z", "A123", 1), Read("ZZ", "Z", "B999", 2), Read("45", "Z", "P12", 3),
                              Read("ZZ", "Y", "2450", 4)});
    // The type has to be on each read fault as well. Under absolute labels a ZZ/Z fault with a
    // PCode counts as unlisted only once it is marked, whereas under method labels the PCode alone
    // is enough.
    for (int i = 0; i < read.GetItemsInContainer(); ++i)
        read[i]->SetTypeLibelle(LIBELLE_DEF_ABSOLU);
    cell.SortOut(&read, result, nullptr, 0);
    // A123 is documented by 123; B999 and the three-character P12 are not documented; the
    // unknown ZZ/Y fault is never shown, though its PCode has a documented entry.
    ASSERT_EQ(Shown(result), (Texts{"ZZZ F123 A123", "45Z  P12 U", "ZZZ  B999 U"}));
    EXPECT_EQ(result[0]->GetTypeLibelle(), LIBELLE_DEF_ABSOLU);
    for (int i = 0; i < read.GetItemsInContainer(); ++i)
        EXPECT_EQ(read[i]->GetTypeLibelle(), LIBELLE_DEF_ABSOLU) << i;
}

TEST_F(SortOutTest, UnknownFaultsAreNeverShown) {
    for (int type : {LIBELLE_DEF_METHODE, LIBELLE_DEF_ABSOLU}) {
        // Under absolute labels the no-fault entry is documented by the end of its PCode "000Z".
        CalculoFlaws cell =
            List({type == LIBELLE_DEF_ABSOLU ? Documented("00Z", "") : Documented("00", "Z"), Documented("12", "A")});
        cell.SetTypeLibelle(type);
        CalculoFlaws read = List({Read("ZZ", "Y", "P0120", 1), Read("ZZ", "Y", "", 2)});
        CalculoFlaws shown;
        // The capture restarts for each label type, so the expected 2 is per call: a first pass
        // that yields nothing from the two ZZ/Y faults, then one with the no-fault entry.
        rt::StartDebugCapture();
        cell.SortOut(&read, shown, nullptr, 0);
        // Nothing to show: the second pass shows the cell's no-fault entry.
        EXPECT_EQ(Shown(shown), Texts{"00Z F00Z 000Z"}) << type;
        EXPECT_EQ(SortOutPasses(inst.Debug()), 2) << type;
    }
}

TEST_F(SortOutTest, WithoutReadingTheCellIsComparedWithFault01Z) {
    // A null reading is replaced by the single key 01Z, so only a cell that documents 01Z shows
    // something. The PCode stays empty, and the accurate type is the cell's own since no read list
    // can supply one.
    CalculoFlaws cell = List({Documented("01", "Z"), Documented("12", "A")});
    cell.AccurateType = "INJ_V2";
    cell.SortOut(nullptr, result, nullptr, 0);
    EXPECT_EQ(Shown(result), Texts{"01Z F01Z "});
    EXPECT_EQ(result.AccurateType, "INJ_V2");

    CalculoFlaws other;
    documented.SortOut(nullptr, other, nullptr, 0);
    EXPECT_EQ(other.GetItemsInContainer(), 0); // no second pass without a reading
    // Two calls and two passes: the second call found no 01Z in the cell and still did not go on
    // to the 00Z entry.
    EXPECT_EQ(SortOutPasses(inst.Debug()), 2);
}

TEST_F(SortOutTest, AnotherEcuMatchesNothingButTheNoFaultEntryIsShown) {
    // The codes 12/A are documented, so only the family ABS against INJ prevents the match. The
    // read fault is not marked as unlisted either, since it was never a candidate for this cell.
    CalculoFlaws read = List({Read("12", "A", "P0120", 1)}, "ABS");
    documented.SortOut(&read, result, nullptr, 0);
    EXPECT_EQ(Shown(result), Texts{"00Z F00Z 000Z"});
    EXPECT_EQ(read[0]->GetNonRepertorie(), 0);
    EXPECT_EQ(result.Familly, "INJ");
}

TEST_F(SortOutTest, SortOutAllPairsTheListsOfOneEcuType) {
    AllDef cells;
    cells.Add(new CalculoFlaws(List({Documented("00", "Z"), Documented("12", "A")}, "INJ")));
    cells.Add(new CalculoFlaws(List({Documented("21", "B")}, "ABS")));
    cells.m_Textes1.Add("one");
    AllDef read;
    // The read lists come as ABS, BSI, INJ while the cells stand as INJ, ABS. The shown lists
    // follow the reading: ABS first, nothing for BSI, which has no cell, then INJ with its
    // no-fault entry. The returned 3 equals the number of read lists, not the two lists shown.
    read.Add(new CalculoFlaws(List({Read("21", "B", "P0021", 1)}, "ABS")));
    read.Add(new CalculoFlaws(List({}, "BSI")));
    read.Add(new CalculoFlaws(List({}, "INJ")));
    AllDef shown;
    EXPECT_EQ(cells.SortOutAll(read, shown, nullptr), 3);
    ASSERT_EQ(shown.GetItemsInContainer(), 2);
    EXPECT_EQ(Shown(*shown[0]), Texts{"21B F21B P0021"});
    EXPECT_EQ(Shown(*shown[1]), Texts{"00Z F00Z 000Z"});
    EXPECT_EQ(shown.m_Textes1 == cells.m_Textes1, 1);
}

class FaultListTest : public InstallationTest {};

class GpcLabelsTest : public InstallationTest {
protected:
    // The demo installation is copied before the databases are put into it. The label lookup
    // depends on a file there, BASES/GPC2.FDB, which AFailedLookupKeepsTheFirstEntry removes to
    // make the lookup fail.
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
    }
};

TEST_F(GpcLabelsTest, TheCellTakesTheLabelsOfTheBase) {
    CalculoFlaws cell = List({Documented("00", "Z"), Documented("99", "Z")});
    cell.SetSourceLibelle(SOURCE_LIBELLE_DEF_GPC);
    cell.SetTypeLibelle(LIBELLE_DEF_METHODE);
    // The three faults cover three outcomes: 21A is labelled with a phrase for its status and
    // location in front, 31C with undefined status gets its label alone, and 88X has no label and
    // so adds no entry to the cell.
    CalculoFlaws read = List({Read("21", "A", "P0120", 1, E_STATUT_FUGITIF, E_LOC_DISTANT),
                              Read("31", "C", "P0335", 2, E_STATUT_INDEFINI), Read("88", "X", "P0888", 3)});
    read.SetIdCalculateur(12);
    cell.GetLibelleDefautGPC(read);

    // Three entries remain: the first one, 00Z, now with a label, then 21A and 31C. The documented
    // 99Z has been dropped, so whatever the cell holds after its first entry does not survive the
    // lookup.
    ASSERT_EQ(cell.GetItemsInContainer(), 3);
    EXPECT_EQ(cell[0]->Getlibelle(), "@P11833-THESAU");
    EXPECT_EQ(cell[1]->GetCodeMethode(), "21");
    EXPECT_EQ(cell[1]->Getlibelle(), "@P82547-THESAU@T.@\\+@P950010-THESAU");
    EXPECT_EQ(cell[2]->Getlibelle(), "@TCapteur régime moteur : signal d'entrée absent");
    EXPECT_EQ(read.GetItemsInContainer(), 3); // the read faults stay as they were

    CalculoFlaws shown;
    cell.SortOut(&read, shown, nullptr, 0);
    // The file part is empty even for matched faults, because the entries were made from the base
    // and not by Documented. 88X got no entry and is therefore marked as unlisted by the matching.
    ASSERT_EQ(Shown(shown), (Texts{"21A  P0120", "31C  P0335", "88X  P0888 U"}));
    EXPECT_EQ(CSentenceExpander::Expand(shown[0]->Getlibelle()),
              "Défaut fugitif distant. Capteur de pression d'air d'admission");
    // The status comes from the read fault: the shown copy joins the label of the cell's entry
    // with the data of the reading.
    EXPECT_EQ(shown[0]->Getstatut(), E_STATUT_FUGITIF);
    EXPECT_EQ(shown[2]->Getlibelle(), "@TP0888@T:@P127858-THESAU@T.");

    // No fault read: the no-fault entry with its phrase.
    CalculoFlaws quiet = List({Documented("00", "Z")});
    quiet.SetSourceLibelle(SOURCE_LIBELLE_DEF_GPC);
    CalculoFlaws none = List({});
    none.SetIdCalculateur(12);
    quiet.GetLibelleDefautGPC(none);
    CalculoFlaws nothing;
    quiet.SortOut(&none, nothing, nullptr, 0);
    ASSERT_EQ(nothing.GetItemsInContainer(), 1);
    EXPECT_EQ(CSentenceExpander::Expand(nothing[0]->Getlibelle()), "Aucun défaut");
}

TEST_F(GpcLabelsTest, ByPCodeAndForThePassengerCompartment) {
    // An ECU whose faults are known by their PCode.
    CalculoFlaws cell = List({Documented("00", "Z")});
    // (its method code 40D has no label in the base; its PCode is that of 22B)
    CalculoFlaws read = List({Read("40", "D", "P0115", 1)});
    read.SetIdCalculateur(12);
    // This codification makes the lookup go by PCode. P0115 then finds a label although the method
    // code 40D has none.
    read.SetTypeCodification(COD_OBD_CODEECU);
    cell.GetLibelleDefautGPC(read);
    ASSERT_EQ(cell.GetItemsInContainer(), 2);
    EXPECT_EQ(cell[1]->Getlibelle(), "@P8921-THESAU@T.@\\+@P950011-THESAU");

    // Absolute labels: the base gives the three-character code that the matching uses.
    CalculoFlaws habitacle = List({Documented("00Z", "")});
    habitacle.SetTypeLibelle(LIBELLE_DEF_ABSOLU);
    habitacle.SetSourceLibelle(SOURCE_LIBELLE_DEF_GPC);
    // A123 becomes an entry with the code 123, its last three characters, which is the key SortOut
    // will look for. 7777 yields no entry and comes out as unlisted.
    CalculoFlaws lus = List({Read("ZZ", "Z", "A123", 1), Read("ZZ", "Z", "7777", 2)});
    habitacle.GetLibelleDefautGPC(lus);
    ASSERT_EQ(habitacle.GetItemsInContainer(), 2);
    EXPECT_EQ(habitacle[1]->GetCodeMethode(), "123");
    EXPECT_EQ(habitacle[1]->GetTypeLibelle(), LIBELLE_DEF_ABSOLU);
    CalculoFlaws shown;
    habitacle.SortOut(&lus, shown, nullptr, 0);
    ASSERT_EQ(Shown(shown), (Texts{"ZZZ  A123", "ZZZ  7777 U"}));
    EXPECT_EQ(shown[0]->Getlibelle(), "@P8921-THESAU@T.@\\+@P950020-THESAU");
}

TEST_F(GpcLabelsTest, AFailedLookupKeepsTheFirstEntry) {
    std::filesystem::remove(inst.Root() + "/BASES/GPC2.FDB");
    CalculoFlaws cell = List({Documented("00", "Z"), Documented("12", "A")});
    CalculoFlaws read = List({Read("21", "A", "P0120", 1)});
    read.SetIdCalculateur(12);
    cell.GetLibelleDefautGPC(read);
    // The surviving entry still has its file F00Z, so it is the original one. 12A was purged and
    // the read fault 21A added nothing.
    EXPECT_EQ(Shown(cell), Texts{"00Z F00Z 000Z"});
    EXPECT_NE(inst.Debug().find("CalculoFlaws::Purge ==> Nb Item Avant : 2\n"), std::string::npos);

    // One entry: the purge changes nothing.
    rt::StartDebugCapture();
    cell.Purge();
    EXPECT_EQ(Shown(cell), Texts{"00Z F00Z 000Z"});
    EXPECT_EQ(inst.Debug(), "CalculoFlaws::Purge ==> Nb Item Avant : 1\nCalculoFlaws::Purge ==> Nb Item Apres : 1\n");
}

TEST_F(FaultListTest, CopiesComparisonsAndSelection) {
    CalculoFlaws list = List({Documented("12", "A"), Documented("13", "B")});
    list.SetTypeLibelle(LIBELLE_DEF_ABSOLU);
    list.SetSourceLibelle(SOURCE_LIBELLE_DEF_GPC);
    list.SetIdCalculateur(40);
    list.SetTexteSourceLibelle("GPC");
    list.SetTypeCodification(COD_QLM);
    list.AccurateType = "INJ_V1";

    const CalculoFlaws copy(list);
    CalculoFlaws assigned;
    assigned = list;
    // The copy constructor and the assignment must carry the same set of fields, so both results
    // go through the same checks. A field added to the list belongs in both paths and in this
    // loop.
    for (const CalculoFlaws* c : {&copy, static_cast<const CalculoFlaws*>(&assigned)}) {
        EXPECT_EQ(Shown(*c), Shown(list));
        EXPECT_NE((*c)[0], list[0]); // new faults
        EXPECT_EQ(c->GetTypeLibelle(), LIBELLE_DEF_ABSOLU);
        EXPECT_EQ(c->GetSourceLibelle(), SOURCE_LIBELLE_DEF_GPC);
        EXPECT_EQ(c->GetIdCalculateur(), 40);
        EXPECT_EQ(c->GetTexteSourceLibelle(), "GPC");
        EXPECT_EQ(c->GetTypeCodification(), COD_QLM);
        EXPECT_EQ(c->AccurateType, "INJ_V1");
        // Lists are equal only when they hold the same fault objects.
        EXPECT_EQ(*c == list, 0);
    }
    const CalculoFlaws empty1, empty2;
    EXPECT_EQ(empty1 == empty2, 1);
    CalculoFlaws other;
    other.SetIdCalculateur(1);
    // Two empty lists are equal until one property differs; here the ECU number alone is enough.
    EXPECT_EQ(other != empty1, 1);

    list[0]->SetLibelle("@TPremier");
    list[1]->SetLibelle("@TSecond");
    list[1]->SetSelect(1);
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    list[1]->GetSentences()->AddSelectionMark();
    // The reset does two things: the selected index falls back to 0, and the mark added to the
    // sentences goes, so the text reads "Second" again.
    list.ResetSelection();
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    EXPECT_EQ(*(*list[1]->GetSentences())[0], "Second");

    std::string text = "old";
    // The key must be both codes joined. "13" alone finds nothing, returns 0 and empties the text
    // instead of leaving the previous value in it.
    EXPECT_EQ(list.GetSentencesOfCodeMethode("13B", text), 1);
    EXPECT_EQ(text, "Second");
    EXPECT_EQ(list.GetSentencesOfCodeMethode("13", text), 0);
    EXPECT_EQ(text, "");

    // Printed through its ECU-type part, the whole list.
    const TypeOfCalculo& part = list;
    // The call through the base reference must still reach the list's own Print, so Print has to
    // stay virtual.
    std::ostringstream through;
    part.Print(through);
    EXPECT_EQ(through.str(), "DEFCODE=12, CARACT=A, index:-1, variables associées:NON\n"
                             "Select 0Grey 0FILE F12Adéfaut local\nPremier\n"
                             "DEFCODE=13, CARACT=B, index:-1, variables associées:NON\n"
                             "Select 0Grey 0FILE F13Bdéfaut local\nSecond\n"
                             "FamillyINJAccurate INJ_V1\n");
}

TEST_F(FaultListTest, FaultsOfSeveralEcus) {
    TypeOfCalculo inj;
    inj.Familly = "INJ";
    TypeOfCalculo abs;
    abs.Familly = "ABS";

    AllDef all;
    EXPECT_EQ(all.AddDefaut(nullptr, inj), -1);
    EXPECT_EQ(all.AddDefaut(Documented("12", "A"), inj), 1); // a new list for the first fault
    EXPECT_EQ(all.AddDefaut(Documented("13", "A"), inj), 1);
    // The value -1 does not mean that the fault was refused. It is stored in its new ABS list, as
    // the total of 3 below confirms; only the null fault above left nothing behind.
    EXPECT_EQ(all.AddDefaut(Documented("21", "B"), abs), -1); // a new list, reported
    ASSERT_EQ(all.GetItemsInContainer(), 2);
    EXPECT_EQ(all[1]->Familly, "ABS");
    EXPECT_EQ(all.GetNbDefauts(), 3);
    for (int i = 0; i < 2; ++i)
        (*all[0])[i]->SetLibelle("@TInj" + std::to_string(i));
    (*all[1])[0]->SetLibelle("@TAbs");

    MenuDisplay menu;
    all.FillMenuDisplay(menu);
    ASSERT_EQ(menu.GetItemsInContainer(), 3);
    EXPECT_EQ(*menu[2]->comments[0], "Abs");
    EXPECT_EQ(menu[2]->keys.Find(Key::_PREV), 0);
    // The index runs on across the lists: 0 and 1 lie in INJ, 2 is the first fault of ABS, and 3
    // is past the end and gives null. The menu is filled in the same order.
    EXPECT_EQ(all.GetDefautByIndex(2), (*all[1])[0]);
    EXPECT_EQ(all.GetDefautByIndex(0)->GetCodeMethode(), "12");
    EXPECT_EQ(all.GetDefautByIndex(3), nullptr);

    EXPECT_EQ(all.AllConsulted(), 0);
    const AllDef_With_Tools copy(all);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < all[i]->GetItemsInContainer(); ++j)
            (*all[i])[j]->SetGrey(1);
    EXPECT_EQ(all.AllConsulted(), 1);
    EXPECT_EQ(copy.AllConsulted(), 0); // the copy has its own faults
    EXPECT_EQ(copy.GetDefautByIndex(1)->GetCodeMethode(), "13");

    ListString sentences;
    // The text already in the list must survive, since the sentences are appended after it.
    sentences.Add("before");
    all.CollectSentences(sentences);
    EXPECT_EQ(sentences.GetText(), "before Inj0 Inj1 Abs ");

    std::ostringstream os;
    AllDef().Print(os);
    EXPECT_EQ(os.str(), "LISTE DE DEFAUTS \nPUBLIC");
}

} // namespace
