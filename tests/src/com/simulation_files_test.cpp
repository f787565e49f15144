/*
 * Checks how COM_File turns the words of a config.com file into zone, fault, clearing and
 * flash-zone answers, and how COM_Manager_SIMU looks up a key in simtg.ini and splits a list. The
 * file tests write a small file into the installation supplied by InstallationTest, open or search
 * it by its backslash path, then compare the answer's containers. Descrs and Faults flatten those
 * containers into plain vectors, so a whole answer can be compared at once. Expected results
 * mostly sit in case tables, whose name or input goes into the failure message.
 */
#include "com/SimulationFiles.h"
#include "managers/COM_Manager_SIMU.h"

#include "cards/CodeDefault.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The descriptor texts of an ECU type, in order.
std::vector<std::string> Descrs(const TypeOfCalculo& c) {
    // An empty slot becomes "<null>", so a mismatch shows up as text instead of a crash on the
    // dereference. A descriptor that exists but is empty stays "", which the zone cases below rely
    // on.
    std::vector<std::string> out;
    for (int i = 0; i < c.Other_Descrs.GetItemsInContainer(); ++i)
        out.push_back(c.Other_Descrs[i] ? *c.Other_Descrs[i] : "<null>");
    return out;
}

// Plain copy of the fields compared here; va holds what IsVariablesAssociees() returns, 0 or 1 in
// these tests.
struct Fault {
    std::string methode, caract;
    int index, va;
};

std::vector<Fault> Faults(const CalculoFlaws& l) {
    std::vector<Fault> out;
    for (int i = 0; i < l.SetOfFaults::GetItemsInContainer(); ++i) {
        // SetOfFaults is named explicitly for the count and for the access, so both go to the
        // container of faults whatever else CalculoFlaws offers under those names.
        const CodeDefault* d = l.SetOfFaults::operator[](i);
        out.push_back({d->GetCodeMethode(), d->GetCaracterisation(), d->GetIndex(), d->IsVariablesAssociees()});
    }
    return out;
}

class ConfigComTest : public InstallationTest {
protected:
    // Writes config.com before the reader is constructed on its path. Each call replaces the same
    // file, so a test finishes with one COM_File before it opens the next.
    COM_File Open(const std::string& content) {
        inst.WriteFile("SIMU/config.com", content);
        return COM_File("SIMU\\config.com");
    }
};

const char* const kExemple = "Famille= BSI LectureZi= Vehicule= 1 2 Motorisation= M1 Calculateur= C1 "
                             "DescripteursBrenvik= D1 LectureDef= 12x3 45 Effacement= 1 LectureZIFLASH= F9\n";

TEST_F(ConfigComTest, TheExampleFileAnswersEveryReader) {
    // Copied in binary, so the fixture's line ends reach the reader unchanged.
    std::ifstream fixture(std::string(RZ_FIXTURES_DIR) + "/simu/config.com", std::ios::binary);
    inst.WriteFile("SIMU/config.com", std::string(std::istreambuf_iterator<char>(fixture), {}));
    COM_File f("SIMU\\config.com");
    ASSERT_TRUE(f.good());

    auto zi = f.LireZi("BSI");
    // For a named family the words of a list are joined with '|' behind a prefix that tells the
    // list: the vehicles 1 and 2 become the single descriptor $PV$1|2.
    ASSERT_EQ(zi->calculos.GetItemsInContainer(), 1);
    EXPECT_EQ(zi->calculos[0]->Familly, "BSI");
    EXPECT_EQ(Descrs(*zi->calculos[0]), (std::vector<std::string>{"$PV$1|2", "$M$M1", "$C$C1", "$PD$D1"}));
    EXPECT_EQ(zi->status_1, 1);
    EXPECT_EQ(zi->status_2, 1);

    // Every reader starts again at the beginning: the same object serves them in turn.
    auto def = f.LireDef("BSI");
    ASSERT_EQ(def->defauts.GetItemsInContainer(), 1);
    EXPECT_EQ(def->defauts[0]->Familly, "BSI");
    // 12x3 splits at its 'x' into method 12 and characterisation 3, while 45 has no 'x' and fills
    // both. Read for one family, the associated-variables flag is 0 on index 0 and 1 on index 1.
    std::vector<Fault> faults = Faults(*def->defauts[0]);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].methode, "12");
    EXPECT_EQ(faults[0].caract, "3");
    EXPECT_EQ(faults[0].index, 0);
    EXPECT_EQ(faults[0].va, 0);
    EXPECT_EQ(faults[1].methode, "45");
    EXPECT_EQ(faults[1].caract, "45");
    EXPECT_EQ(faults[1].index, 1);
    EXPECT_EQ(faults[1].va, 1);
    EXPECT_EQ(def->m_jdd_present, 1);

    EXPECT_EQ(f.LireEffacement("BSI")->value, 1);
    auto flash = f.LireZiFlash("BSI");
    ASSERT_EQ(flash->strings.GetItemsInContainer(), 1);
    EXPECT_EQ(*flash->strings[0], "F9");

    // "TOUS": the words of the zone part as they stand.
    auto tous = f.LireZi("TOUS");
    // The list names stay in as descriptors and 1 and 2 are separate entries, so the block that
    // gave four descriptors above gives nine here.
    ASSERT_EQ(tous->calculos.GetItemsInContainer(), 1);
    EXPECT_EQ(tous->calculos[0]->Familly, "BSI");
    EXPECT_EQ(Descrs(*tous->calculos[0]),
              (std::vector<std::string>{"Vehicule=", "1", "2", "Motorisation=", "M1", "Calculateur=", "C1",
                                        "DescripteursBrenvik=", "D1"}));
}

// A list that is present but empty still yields a descriptor, the empty string, in its place; a
// list that is absent yields none. Words belong to the open list until a stop word comes, so
// "autre" joins C1 as $C$C1|autre, while "perdu", which stands before any list, is skipped.
TEST_F(ConfigComTest, ZoneListsOfUnusualShape) {
    struct Case {
        const char* name;
        const char* file;
        // Looked for inside the file's family words, not compared as a whole: ABS is found in ABS2
        // first, so the answer is that block's $PD$2.
        const char* famille;
        // 0 when the family is absent or its zone part is never properly closed. The words read up
        // to that point are dropped, and descrs is not compared.
        int nbCalculos;
        // Remote faults are shortened one by one: 12AB7 gives 127, 9 is too short and leaves an
        // empty piece, 45C stays as it is, hence $DD$127||45C.
        std::vector<std::string> descrs;
    } cases[] = {
        {"empty vehicle list",
         "Famille= BSI LectureZi= Vehicule= Motorisation= M1 DescripteursBrenvik= D1 LectureDef= Effacement= 0",
         "BSI",
         1,
         {"", "$M$M1", "$PD$D1"}},
        // The engine list ends only at the ECU or descriptor list: the file's end comes first.
        {"engine list without its stop word",
         "Famille= BSI LectureZi= Motorisation= M1 LectureDef= Effacement= 0",
         "BSI",
         0,
         {}},
        {"family word not followed by LectureZi=", "Famille= BSI Vehicule= 1 LectureDef= Effacement= 0", "BSI", 0, {}},
        {"stray word in the zone part (skipped)",
         "Famille= BSI LectureZi= perdu Vehicule= 1 Calculateur= C1 autre DescripteursBrenvik= D1 LectureDef=",
         "BSI",
         1,
         {"$PV$1", "$C$C1|autre", "$PD$D1"}},
        {"lists left out between others",
         "Famille= BSI LectureZi= Vehicule= 1 DescripteursBrenvik= D1 VariantesOptions= O1 LectureDef=",
         "BSI",
         1,
         {"$PV$1", "$PD$D1", "$PO$O1"}},
        {"remote faults keep two first and the last character",
         "Famille= BSI LectureZi= DescripteursBrenvik= D1 DefautsDistants= 12AB7 9 45C VariantesOptions= LectureDef=",
         "BSI",
         1,
         {"$PD$D1", "$DD$127||45C", ""}},
        {"end of file inside a list", "Famille= BSI LectureZi= Vehicule= 1 2", "BSI", 0, {}},
        {"end of file after a stray word", "Famille= BSI LectureZi= perdu", "BSI", 0, {}},
        {"an earlier word containing the family wins",
         "Famille= ABS2 LectureZi= DescripteursBrenvik= 2 LectureDef= Famille= ABS LectureZi= DescripteursBrenvik= 1 "
         "LectureDef=",
         "ABS",
         1,
         {"$PD$2"}},
        {"unknown family", "Famille= BSI LectureZi= Vehicule= 1 LectureDef=", "CLIM", 0, {}},
    };
    for (const Case& c : cases) {
        COM_File f = Open(c.file);
        auto zi = f.LireZi(c.famille);
        // Asserted rather than expected, because calculos[0] is read next and must exist.
        ASSERT_EQ(zi->calculos.GetItemsInContainer(), c.nbCalculos) << c.name;
        if (c.nbCalculos) {
            EXPECT_EQ(Descrs(*zi->calculos[0]), c.descrs) << c.name;
        }
    }
    // Containment works one way: the example's family, BSI, does not contain ABS2, so nothing is
    // found.
    EXPECT_EQ(Open(kExemple).LireZi("ABS2")->calculos.GetItemsInContainer(), 0);
}

TEST_F(ConfigComTest, AllFamiliesStopAtTheFirstBrokenBlock) {
    // Four blocks: INJ is complete, ABS has an empty zone list, BSI lacks LectureZi= and CLIM is
    // complete.
    COM_File f = Open("Famille= INJ LectureZi= Vehicule= 1 LectureDef= 21xA Effacement= 1 "
                      "Famille= ABS LectureZi= LectureDef= Effacement= 0 "
                      "Famille= BSI Vehicule= 3 LectureDef= 22xB Effacement= 1 "
                      "Famille= CLIM LectureZi= Vehicule= 4 LectureDef= 40xD Effacement= 1");
    auto zi = f.LireZi("TOUS");
    // Zone reading ends at BSI, so CLIM is left out although its own block is whole. The empty
    // list of ABS is no break: it gives an entry without descriptors.
    ASSERT_EQ(zi->calculos.GetItemsInContainer(), 2);
    EXPECT_EQ(zi->calculos[0]->Familly, "INJ");
    EXPECT_EQ(Descrs(*zi->calculos[0]), (std::vector<std::string>{"Vehicule=", "1"}));
    EXPECT_EQ(zi->calculos[1]->Familly, "ABS");
    EXPECT_TRUE(Descrs(*zi->calculos[1]).empty());

    // Faults of every family: ABS has none and is skipped; the flag starts on index 0.
    auto def = f.LireDef("TOUS");
    // Fault reading does not depend on LectureZi=, so BSI and CLIM both appear. Positions in the
    // two answers therefore differ: index 1 is ABS among the zones and BSI among the faults.
    ASSERT_EQ(def->defauts.GetItemsInContainer(), 3);
    EXPECT_EQ(def->defauts[0]->Familly, "INJ");
    EXPECT_EQ(def->defauts[1]->Familly, "BSI");
    EXPECT_EQ(def->defauts[2]->Familly, "CLIM");
    EXPECT_EQ(Faults(*def->defauts[0])[0].va, 1);
    // Stays 0 although faults were found, unlike the reading of a single family.
    EXPECT_EQ(def->m_jdd_present, 0);

    // A block cut by the end of the file: what came before it.
    COM_File g = Open("Famille= INJ LectureZi= Vehicule= 1 LectureDef= 21xA 22xB Effacement= 1 "
                      "Famille= BSI LectureZi= Vehicule= 2 LectureDef= 31xC");
    auto def2 = g.LireDef("TOUS");
    // The fault list of BSI has no Effacement= to close it, so 31xC is dropped and INJ alone
    // remains.
    ASSERT_EQ(def2->defauts.GetItemsInContainer(), 1);
    std::vector<Fault> faults = Faults(*def2->defauts[0]);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].va, 1);
    EXPECT_EQ(faults[1].va, 0);
    // The zone part of BSI was closed by LectureDef= before the cut, so the zones of both families
    // survive.
    EXPECT_EQ(g.LireZi("TOUS")->calculos.GetItemsInContainer(), 2);
}

// Effacement= closes a fault list; without it the faults already read do not count. A closed list
// without faults gives no CalculoFlaws at all rather than an empty one, so defauts can be empty
// for a family that is in the file.
TEST_F(ConfigComTest, FaultListsOfUnusualShape) {
    struct Case {
        const char* name;
        const char* file;
        int nbListes;
        // x9 and 7x each lack a half and still count as faults, which makes three with 1x2.
        int nbDefauts;
        int jdd;
    } cases[] = {
        {"LectureDef= directly followed by Effacement=", "Famille= BSI LectureZi= LectureDef= Effacement= 1", 0, 0, 0},
        {"end of file inside the fault list", "Famille= BSI LectureZi= LectureDef= 12x3 45", 0, 0, 0},
        {"no LectureDef=", "Famille= BSI LectureZi= Vehicule= 1", 0, 0, 0},
        {"three faults", "Famille= BSI LectureZi= LectureDef= 1x2 x9 7x Effacement= 2", 1, 3, 1},
    };
    for (const Case& c : cases) {
        // The COM_File is a temporary that is gone after this statement, so the answer must not
        // depend on it.
        auto def = Open(c.file).LireDef("BSI");
        ASSERT_EQ(def->defauts.GetItemsInContainer(), c.nbListes) << c.name;
        if (c.nbListes) {
            EXPECT_EQ(def->defauts[0]->SetOfFaults::GetItemsInContainer(), c.nbDefauts) << c.name;
        }
        EXPECT_EQ(def->m_jdd_present, c.jdd) << c.name;
    }
}

TEST_F(ConfigComTest, ClearingValuesAndFlashZone) {
    struct Case {
        const char* file;
        // The leading number of the word: 12ab gives 12, -3 keeps its sign, and abc or a missing
        // word gives 0. In the last row the 5 belongs to CLIM, so BSI gets 0.
        int value;
        // nullptr stands for no string at all: a bare LectureZIFLASH= does not add an empty one.
        const char* flash;
    } cases[] = {
        {"Famille= BSI Effacement= 12ab LectureZIFLASH= Z1", 12, "Z1"},
        {"Famille= BSI Effacement= abc", 0, nullptr},
        {"Famille= BSI Effacement= -3 LectureZIFLASH=", -3, nullptr},
        {"Famille= BSI Effacement=", 0, nullptr},
        {"Famille= CLIM Effacement= 5 Famille= BSI LectureZIFLASH= F2", 0, "F2"},
    };
    for (const Case& c : cases) {
        COM_File f = Open(c.file);
        EXPECT_EQ(f.LireEffacement("BSI")->value, c.value) << c.file;
        auto flash = f.LireZiFlash("BSI");
        if (c.flash) {
            ASSERT_EQ(flash->strings.GetItemsInContainer(), 1) << c.file;
            EXPECT_EQ(*flash->strings[0], c.flash);
        } else {
            EXPECT_EQ(flash->strings.GetItemsInContainer(), 0) << c.file;
        }
    }
}

TEST_F(ConfigComTest, AMissingFileAnswersEmpty) {
    // No file is written here, so the open fails. The readers must still return an answer object,
    // and since its statuses stay 1, good() is what tells a missing file from an empty answer.
    COM_File f("SIMU\\config.com");
    EXPECT_FALSE(f.good());
    auto zi = f.LireZi("BSI");
    auto tous = f.LireZi("TOUS");
    auto def = f.LireDef("BSI");
    auto deft = f.LireDef("TOUS");
    auto flash = f.LireZiFlash("BSI");
    auto eff = f.LireEffacement("BSI");
    EXPECT_EQ(zi->calculos.GetItemsInContainer() + tous->calculos.GetItemsInContainer(), 0);
    EXPECT_EQ(def->defauts.GetItemsInContainer() + deft->defauts.GetItemsInContainer(), 0);
    EXPECT_EQ(def->m_jdd_present, 0);
    EXPECT_EQ(flash->strings.GetItemsInContainer(), 0);
    EXPECT_EQ(eff->value, 0);
    // The answers are of different classes; the casts to their common base let one loop check
    // them.
    for (const Status* s : {static_cast<const Status*>(zi.get()), static_cast<const Status*>(def.get()),
                            static_cast<const Status*>(flash.get()), static_cast<const Status*>(eff.get())}) {
        EXPECT_EQ(s->status_1, 1);
        EXPECT_EQ(s->status_2, 1);
    }
}

TEST(ComFileFaultWords, HalvesAtTheFirstLowerCaseX) {
    // A word that begins with 'x' gives nothing on either side, not even 12 for x12. Without an
    // 'x' the whole word serves as both halves. Later ones do not split, so 1x2x3 leaves 2x3
    // behind the first, and a capital X is an ordinary character.
    struct Case {
        const char* mot;
        const char* avant;
        const char* apres;
    } cases[] = {{"12x3", "12", "3"},   {"45", "45", "45"},    {"x12", "", ""}, {"7x", "7", ""},
                 {"1x2x3", "1", "2x3"}, {"1X2", "1X2", "1X2"}, {"", "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(COM_File::AvantX(c.mot), c.avant) << c.mot;
        EXPECT_EQ(COM_File::ApresX(c.mot), c.apres) << c.mot;
    }
}

TEST_F(ConfigComTest, CannedAssociatedVariablesByFaultIndex) {
    // config.com is not written: these variables are available without it. The count grows with
    // the fault index, 2 up to index 1, then 5, then 8; -1 is answered like 0, and 40 like 3.
    COM_File f("SIMU\\config.com");
    struct Case {
        int index;
        size_t count;
    } cases[] = {{-1, 2}, {0, 2}, {1, 2}, {2, 5}, {3, 8}, {40, 8}};
    for (const Case& c : cases) {
        auto va = f.VariablesAssociees(c.index);
        ASSERT_EQ(va->variables.size(), c.count) << c.index;
        EXPECT_EQ(va->variables[0], VariableAssociee("@TTempérature d'eau", "92", "@T°C"));
        EXPECT_EQ(va->variables[1], VariableAssociee("@TRégime moteur", "850", "@Ttr/min"));
        if (c.count == 8) {
            EXPECT_EQ(va->variables[7], VariableAssociee("@TPosition de la pédale d'accélérateur", "0", "@T%"));
        }
    }
}

class SimTgTest : public InstallationTest {};

TEST_F(SimTgTest, FirstLineThatBeginsWithTheKey) {
    inst.WriteFile("SIMU/simtg.ini", "K1 sans egal\n"
                                     "K1X=A|B\n"
                                     "K1=Z\n"
                                     "K2= avec blancs \r\n"
                                     "k3=minuscule\n"
                                     "K3=a=b\r\n"
                                     "K4=\n"
                                     "K5=fin sans saut");
    struct Case {
        // A plain, case-sensitive prefix of the line. K1 passes over "K1 sans egal", which has no
        // '=', and stops at K1X=, giving A|B; writing the key as K1= is what reaches the line
        // K1=Z.
        const char* cle;
        // What follows the first '=', without the line end but with its blanks, so K3 gives a=b.
        // An absent key (K9) and an empty value (K4) look the same to the caller.
        const char* valeur;
    } cases[] = {{"K1", "A|B"},           {"K1=", "Z"}, {"K2", " avec blancs "}, {"K3", "a=b"}, {"K4", ""},
                 {"K5", "fin sans saut"}, {"K9", ""},   {"K1 sans", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(COM_Manager_SIMU::ValeurSimTG("SIMU\\simtg.ini", c.cle), c.valeur) << c.cle;
    EXPECT_EQ(COM_Manager_SIMU::ValeurSimTG("SIMU\\absent.ini", "K1"), "");
}

TEST_F(SimTgTest, ALineLongerThan1023CharactersEndsTheSearch) {
    // A= with 1021 letters makes 1023 characters, still accepted, the \r not being counted; B=
    // with 1022 makes 1024. The line of C is short but lies behind the one that ends the search.
    inst.WriteFile("SIMU/simtg.ini", "A=" + std::string(1021, 'a') + "\r\nB=" + std::string(1022, 'b') + "\nC=c\n");
    EXPECT_EQ(COM_Manager_SIMU::ValeurSimTG("SIMU\\simtg.ini", "A").size(), 1021u);
    EXPECT_EQ(COM_Manager_SIMU::ValeurSimTG("SIMU\\simtg.ini", "B"), "");
    EXPECT_EQ(COM_Manager_SIMU::ValeurSimTG("SIMU\\simtg.ini", "C"), "");
}

// The bytes this process has read from files so far (the kernel's count), -1 when unknown.
long long BytesRead() {
    // Each line of /proc/self/io is a name and a number, hence the reading in pairs. rchar counts
    // what read calls return, even from the page cache, so a file just written is still measured.
    // Where the file cannot be opened the loop never runs.
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return -1;
}

TEST_F(SimTgTest, TheSearchReadsNoFurtherThanTheLineWhereItEnds) {
    // A line too long ends the search, and a key found ends it too: the megabytes after either
    // are never read.
    const std::string tail(4 << 20, 'x');
    // K1 lies before the line of 2000 letters, K2 behind it, and 4 MiB follow them both.
    inst.WriteFile("SIMU/simtg.ini", "K1=un\n" + std::string(2000, 'l') + "\nK2=deux\n" + tail + "\n");
    if (BytesRead() < 0) GTEST_SKIP() << "no read count for this process";
    struct Case {
        const char* cle;
        const char* valeur;
    } cases[] = {{"K1", "un"}, {"K2", ""}, {"K9", ""}};
    for (const Case& c : cases) {
        const long long before = BytesRead();
        EXPECT_EQ(COM_Manager_SIMU::ValeurSimTG("SIMU\\simtg.ini", c.cle), c.valeur) << c.cle;
        // The limit of 1 MiB leaves room for stream buffering and for reading the counter itself,
        // yet a search through the whole file would exceed it.
        EXPECT_LT(BytesRead() - before, 1 << 20) << c.cle;
    }
}

// Blanks and tabs go from both ends of a piece. A closing separator adds nothing, and ||| gives an
// empty list rather than four empty entries.
TEST(DecouperListe, TrimsAndDropsEmptyPieces) {
    struct Case {
        const char* texte;
        std::vector<std::string> lignes;
    } cases[] = {{"inj| abs |", {"inj", "abs"}}, {"", {}}, {"|||", {}}, {" A ", {"A"}}, {"a|\tb\t|c", {"a", "b", "c"}}};
    for (const Case& c : cases) {
        ListString l;
        COM_Manager_SIMU::DecouperListe(l, c.texte, '|');
        std::vector<std::string> got;
        for (int i = 0; i < l.GetItemsInContainer(); ++i)
            got.push_back(*l[i]);
        EXPECT_EQ(got, c.lignes) << c.texte;
    }
}

} // namespace
