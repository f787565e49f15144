// The session trace played back and printed: the playback of the trace library, the trace
// printer with its line helpers and card printers, and the print menu of the assistance automaton.
#include "assist/CAutomateDemandeAssistance.h"
#include "assist/CTracePrinter.h"
#include "dispatch/CTraceManager.h"
#include "forms/selection.h"
#include "phrases/phrases.h"
#include "support/screen.h"
#include "tracelib/tracelib.h"
#include "tracelib/vinkm.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Each line is a code, a tab and a sentence, and the expected printouts below are built from these
// words, so changing one breaks the tests that print it. A star can take a value, as when 65224
// prints "Prise 16 voies", or just vanish, as when 81588 prints "Liste des éléments". Some
// sentences start in lower case on purpose: "familles testées" must come out as "Familles
// testées".
const char* const kDictionaryFR = "473\tOui\n"
                                  "14053\tNon\n"
                                  "38942\tTouche\n"
                                  "2617\tDéfaut choisi\n"
                                  "61109\tChoix du menu\n"
                                  "81588\tListe des *éléments*\n"
                                  "106944\tInconnu\n"
                                  "105581\tTéléchargement\n"
                                  "113367\tCodage de *\n"
                                  "110772\tfamilles testées\n"
                                  "83071\tChoix\n"
                                  "53956\ttype de véhicule choisi\n"
                                  "65224\tPrise * voies\n"
                                  "12583\tTrace mémorisée\n"
                                  "23216\tSaisie\n"
                                  "82519\tTrace\n"
                                  "82518\tTrace détaillée\n"
                                  "82516\tEn-tête\n"
                                  "82517\tEn-tête détaillé\n"
                                  "82521\tClient\n"
                                  "82524\tVIN\n"
                                  "54122\tKilométrage\n"
                                  "13752\tVéhicule\n"
                                  "110774\tdate de la trace\n"
                                  "82523\tHeure\n"
                                  "110775\tpoint de vente\n"
                                  "76038\tNom\n"
                                  "21939\tIntervention de sécurité\n"
                                  "16600\tVéhicule en panne\n"
                                  "109995\tPrénom\n"
                                  "109989\tInterlocuteur\n"
                                  "111416\tRésultat\n"
                                  "54121\tDébut de garantie\n";
// Code 473 differs from the French one, so looking it up tells which dictionary is loaded. Code
// 23216 is what turns "Saisie" into "Entry" when a trace is printed in English.
const char* const kDictionaryGB = "473\tYes\n14053\tNo\n23216\tEntry\n82519\tTrace\n";

// One level 3 record of the trace. Two fields with the same code in one item are legal: the
// playback gives their values joined by '#'.
struct Field {
    int code;
    std::string text;
};
// One card: its code is stored at level 2, and its fields are written in the order given here.
struct Item {
    int code;
    std::vector<Field> fields;
};

// Each field's text split at '#' into values stored one after the other.
std::vector<Field> Repeated(const std::vector<Field>& lists) {
    // The order of the values is kept, because the playback joins them again in the order they
    // were stored. For example {14, "F1#F2"} becomes {14, "F1"} and {14, "F2"}.
    std::vector<Field> out;
    for (const Field& f : lists) {
        size_t start = 0;
        for (size_t at; (at = f.text.find('#', start)) != std::string::npos; start = at + 1)
            out.push_back({f.code, f.text.substr(start, at - start)});
        // What follows the last '#' is stored even when it is empty, so a text without '#' gives
        // one value and an empty text gives one empty value.
        out.push_back({f.code, f.text.substr(start)});
    }
    return out;
}

// Common base of the tests: it sets up a trace directory and two dictionaries, and its helpers
// take a list of items through the write side, the playback and the printer.
class TracePrinterTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.WriteSetup("PathTraceMemorise=TRACES\\\n");
        inst.WriteFile("DICO/THESAUFR.DBZ", kDictionaryFR);
        inst.WriteFile("DICO/THESAUGB.DBZ", kDictionaryGB);
    }
    // Ends the playback and the trace even when an ASSERT has left the test early, so that no open
    // state reaches the next test. After a test that has ended its own playback, EndPrint runs
    // here a second time.
    void TearDown() override {
        EndPrint();
        EndTrace(0);
    }

    // Writes a running trace of these items, each in its own card kind, with the write side.
    void WriteTrace(const std::vector<Item>& items) {
        // The manager lives only as long as this call; what it wrote stays behind as the running
        // trace, which Print(0, 0) then opens. With no items, only TNewTrace runs, which gives a
        // trace without any card.
        CTraceManager trace;
        trace.TNewTrace();
        for (const Item& item : items) {
            // Levels nest: 1 brackets the card, 2 the item inside it, 3 holds the fields. The FIN
            // records must close them in the reverse order, item first.
            trace.TStore(1, 9, "DEBUT");
            trace.TStore(2, item.code, "DEBUT");
            for (const Field& f : item.fields)
                trace.TStore(3, f.code, f.text);
            trace.TStore(2, item.code, "FIN");
            trace.TStore(1, 9, "FIN");
        }
    }

    // Plays the running trace of these items through the printer; the lines after the
    // separator that opens the trace ("" for a separator).
    std::vector<std::string> Printed(const std::vector<Item>& items, int detail = 1, int rtl = 0,
                                     CTracePrinter* printer = nullptr) {
        // Starts a new running trace on each call, so whatever an earlier call wrote does not show
        // up in these lines.
        WriteTrace(items);
        EXPECT_EQ(Print(0, 0), 1);
        CSetPrintElement set;
        CTracePrinter own(nullptr, "Titre", "Sous-titre");
        // A test passes its own printer when it needs to set or read the printer's state around
        // the print; otherwise a fresh one is used, which carries nothing over from another card.
        CTracePrinter& p = printer ? *printer : own;
        p.PrintTraceFile(&set, detail, "", rtl, "", 1, "");
        EndPrint();
        std::vector<std::string> lines;
        // The set starts with " " and the opening separator, hence the start at 2; a trace that
        // prints no card gives an empty vector. An element with empty text also comes out as "",
        // so an expected list cannot tell it from a separator: {"", "", ""} may be two empty lines
        // and one separator.
        for (int i = 2; i < set.NbPrintElements(); ++i)
            lines.push_back(set[i].IsTexteFormatFlag(16) ? "" : set[i].GetTexte());
        return lines;
    }

    // Positions the playback on one item, for the helpers that read the current item.
    void OnItem(const Item& item) {
        WriteTrace({item});
        // An ASSERT in a helper returns from the helper only, so the calling test still goes on
        // after a failure here.
        ASSERT_EQ(Print(0, 0), 1);
        // GetInfoDiag answers 2 when it reaches an item and 0 at the end of the trace. The loop
        // does not stop on 0, so it relies on the item written just above.
        while (GetInfoDiag() != 2) {
        }
    }

    std::vector<std::string> Lines(const CSetPrintElement& set) {
        std::vector<std::string> lines;
        for (int i = 0; i < set.NbPrintElements(); ++i)
            lines.push_back(set[i].GetTexte());
        return lines;
    }
};

// Follows one trace through its whole life: written, played back, copied to slot 3, printed from
// there to a text file and deleted. The steps build on each other, so their order matters.
TEST_F(TracePrinterTest, AWrittenTracePlaysBackAndIsMemorised) {
    CTraceManager trace;
    trace.TNewTrace();
    trace.TStore(1, 9, "DEBUT");
    trace.TStore(2, 1, "DEBUT");
    // A level 2 record with the same code as its card and a plain value. Field 1 is asked for in
    // the playback below and must be absent from card 1, so this record must not be taken for a
    // field.
    trace.TStore(2, 1, 1);
    trace.TStore(3, 4, "$PH$473");
    trace.TStore(2, 100, "DEBUT"); // an element inside the card
    trace.TStore(3, 7, "ligne 1");
    trace.TStore(3, 7, "ligne#2");
    trace.TStore(2, 100, "FIN");
    // Stored after the inner element has closed, so it belongs to card 1 again: the playback must
    // give field 5 to card 1 and field 7 to element 100.
    trace.TStore(3, 5, 1);
    trace.TStore(2, 1, "FIN");
    trace.TStore(1, 9, "FIN");
    trace.TStore(1, 11, "DEBUT");
    trace.TStore(2, 3, "DEBUT");
    trace.TStore(3, 6, "DEMO BERLINE");
    trace.TStore(2, 3, "FIN");
    trace.TStore(2, 7, "DEBUT");
    trace.TStore(3, 4, "a");
    trace.TStore(3, 4, "b");
    trace.TStore(3, 176, "SGML");
    trace.TStore(2, 7, "FIN");
    trace.TStore(1, 11, "FIN");

    ASSERT_EQ(Print(0, 0), 1);
    std::vector<int> codes;
    std::map<int, std::map<int, std::string>> fields;
    for (int info; (info = GetInfoDiag()) != 0;) {
        // Only 2 announces an item; the other answers are steps in between, for which there is no
        // card to ask about.
        if (info != 2) continue;
        codes.push_back(GiveCardType());
        for (int f : {1, 4, 5, 6, 7, 176, 99}) {
            char* text = nullptr;
            // Play hands over an array that the caller frees with delete[]. The pointer is reset
            // for each field, so an absent one such as 99 leaves it null and no entry is made in
            // the map.
            Play(TR_PARAMETRE, f, &text);
            if (text) fields[GiveCardType()][f] = text;
            delete[] text;
        }
    }
    // The inner element 100 is reported as an item of its own, between the card that contains it
    // and the next one.
    EXPECT_EQ(codes, (std::vector<int>{1, 100, 3, 7}));
    EXPECT_EQ(fields[1], (std::map<int, std::string>{{4, "$PH$473"}, {5, "1"}}));
    EXPECT_EQ(fields[3], (std::map<int, std::string>{{6, "DEMO BERLINE"}}));
    EXPECT_EQ(fields[7][4], "a#b");
    // A value holding '#' comes back whole from the split.
    std::vector<std::string> split;
    // The playback joins "ligne 1" and "ligne#2" into one text, so the split has to tell a '#'
    // inside a value from one between two values: two strings come back, not three.
    SplitTraceFields(split, fields[100][7].c_str());
    EXPECT_EQ(split, (std::vector<std::string>{"ligne 1", "ligne#2"}));
    EXPECT_EQ(GetTracePath(), "TRACES\\");
    EndPrint();

    // Must come before the copy: the VIN argument of CopyTrToMemo is left empty there, and the
    // memorised trace is expected to carry this VF1.
    SetVIN("VF1");
    EXPECT_EQ(CopyTrToMemo(3, "", "12345", "", 0), 1);
    EXPECT_TRUE(inst.Exists("TRACES/traceta.xml"));
    // Before a text conversion: the running trace for slot 0, a memorised slot's own trace for
    // the others (none in slot 4); no slot is written.
    EXPECT_EQ(CopyTrToMemo(0, "VF9", "", "", 1), 1);
    EXPECT_EQ(CopyTrToMemo(4, "VF9", "", "", 1), 0);
    {
        // A damaged running trace is not memorised as if it were whole; the technician is told.
        const std::string whole = inst.ReadFile("TRACES/TraceCourante.xml");
        const std::string memo = inst.ReadFile("TRACES/TraceS3.xml");
        inst.WriteFile("TRACES/TraceCourante.xml", whole.substr(0, whole.size() / 2));
        EXPECT_EQ(CopyTrToMemo(3, "", "", "", 0), 0);
        EXPECT_EQ(inst.ReadFile("TRACES/TraceS3.xml"), memo);
        ASSERT_EQ(Display().MessageBoxes().size(), 1u);
        EXPECT_NE(Display().MessageBoxes()[0].text.find("endommagée"), std::string::npos);
        // Puts the whole trace back, so that the damage stays confined to this block.
        inst.WriteFile("TRACES/TraceCourante.xml", whole);
    }
    EXPECT_FALSE(inst.Exists("TRACES/TraceS4.xml"));
    std::string date, type, vin, km;
    ASSERT_EQ(GetInfoMemo(3, date, type, vin, km), 1);
    EXPECT_EQ(vin, "VF1");
    EXPECT_EQ(km, "12345");
    // The date is that of the copy and changes with each run, so only its length is compared: 16
    // characters, as in "01/01/1970 00:00".
    EXPECT_EQ(date.size(), std::string("01/01/1970 00:00").size());
    EXPECT_EQ(GetInfoMemo(4, date, type, vin, km), 0);

    ASSERT_EQ(Print(3, 0), 1);
    std::string memo[5];
    // This overload takes no slot number: it describes the memorised trace that Print(3, 0) has
    // just opened, with the slot as text in the first string and the VIN in the third.
    GetInfoMemo(memo[0], memo[1], memo[2], memo[3], memo[4]);
    EXPECT_EQ(memo[0], "3");
    EXPECT_EQ(memo[2], "VF1");
    CSetPrintElement set;
    CTracePrinter printer(nullptr, "", "");
    EXPECT_EQ(printer.PrintTraceFile(&set, 0, "", 0, "", 1, "memo.txt"), 1);
    // A key other than Valid chooses nothing in a menu: the key alone prints.
    EXPECT_NE(inst.ReadFile("TRACES/memo.txt").find("=\r\nTouche: Oui.\r\n"), std::string::npos)
        << inst.ReadFile("TRACES/memo.txt");
    EXPECT_EQ(inst.ReadFile("TRACES/memo.txt").find("Choix du menu"), std::string::npos)
        << inst.ReadFile("TRACES/memo.txt");
    EndPrint();

    DeleteTrace(3);
    // A deleted slot answers 0 both to the query and to Print, the same answer as for slot 11,
    // where nothing was ever stored.
    EXPECT_EQ(GetInfoMemo(3, date, type, vin, km), 0);
    EXPECT_EQ(Print(3, 0), 0);
    EXPECT_EQ(Print(11, 0), 0);
}

TEST_F(TracePrinterTest, TheHeadingOfTheTraceHeadsThePrintout) {
    CTraceManager trace;
    trace.TNewTrace();
    StoreHeading(TRH_CLIENT, "Martin");
    StoreHeading(TRH_CLIENT + 3, "1");
    StoreHeading(TRH_CLIENT + 4, "0");
    StoreHeading(TRH_CLIENT + 8, "3");          // the result not given
    StoreHeading(TRH_CLIENT + 10, "31121900"); // the form's date for no warranty date
    // The order of the arguments is vehicle, entry, VIN, mileage, while the heading prints the VIN
    // before the entry.
    SetTraceCouranteInfoVehicule("DEMO BREAK", "123456", "VF1AB", "4200");
    ASSERT_EQ(Print(0, 0), 1);
    CSetPrintElement set;
    EXPECT_EQ(AddTraceCartouche(&set, false, "", 0), 1);
    // The lines are joined with '|' so that "|Nom : Martin|" can match a complete line only, and a
    // longer pattern also proves that the lines follow each other directly.
    std::string text;
    for (int i = 0; i < set.NbPrintElements(); ++i)
        text += set[i].GetTexte() + "|";
    EXPECT_NE(text.find("|Nom : Martin|"), std::string::npos) << text;
    // The form's answers in words; nothing for what nobody typed (first name, contact, result,
    // warranty date).
    EXPECT_NE(text.find("|Nom : Martin|Intervention de sécurité : Oui|Véhicule en panne : Non|"), std::string::npos)
        << text;
    // The last pattern, " : |", catches a label printed with nothing after it, whatever the label
    // is.
    for (const char* absent : {"Prénom", "Interlocuteur", "Résultat", "Début de garantie", "31121900", " : |"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
    EXPECT_NE(text.find("|Type de véhicule choisi|Véhicule : DEMO BREAK|VIN : VF1AB|Saisie : 123456|Kilométrage : 4200|"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Date de la trace"), std::string::npos) << text;
}

TEST_F(TracePrinterTest, DamagedTracesPlayWithoutACrash) {
    // An empty file; an item and a trace that are not closed; and a trace with a FIN before any
    // DEBUT, items closed out of order, an unknown level, and codes that are negative or far above
    // the usual ones.
    const char* const cases[] = {
        "",
        "<trace><r l=\"2\" c=\"1\">DEBUT</r><r l=\"3\" c=\"4\">x</r>",
        "<?xml version=\"1.0\"?>\n<trace>\n<r l=\"2\" c=\"3\">FIN</r><r l=\"3\" c=\"6\">v</r>"
        "<r l=\"2\" c=\"7\">DEBUT</r><r l=\"2\" c=\"2\">DEBUT</r><r l=\"2\" c=\"7\">FIN</r><r l=\"9\" c=\"-4\">z</r>"
        "<r l=\"2\" c=\"250\">DEBUT</r><r l=\"2\" c=\"-3\">DEBUT</r></trace>\n",
    };
    for (const char* text : cases) {
        // Written straight into the file of slot 2, since the write side would not produce such
        // records.
        inst.WriteFile("TRACES/TraceS2.xml", text);
        ASSERT_EQ(Print(2, 0), 1) << text;
        CSetPrintElement set;
        CTracePrinter printer(nullptr, "", "");
        printer.PrintTraceFile(&set, 1, nullptr, 0, "", 1, "");
        // Opening the trace and printing it must still give at least the " " and the separator
        // that start a printout; what follows them is left open.
        EXPECT_GE(set.NbPrintElements(), 2) << text;
        EndPrint();
    }
}

TEST_F(TracePrinterTest, TheSetAndTheTextFile) {
    // A trace without any item: the cartouche, " " and the separator.
    WriteTrace({});
    ASSERT_EQ(Print(0, 0), 1);
    CSetPrintElement set;
    AddTraceCartouche(&set, false, "", 0);
    // Counted rather than written as a number, so the checks below hold however many lines the
    // heading has.
    const int cartouche = set.NbPrintElements();
    CTracePrinter printer(nullptr, "Titre", "Sous-titre");
    printer.PrintTraceFile(&set, 0, nullptr, 0, "", 0, "");
    ASSERT_EQ(set.NbPrintElements(), cartouche + 2);
    EXPECT_EQ(set[cartouche].GetTexte(), " ");
    EXPECT_EQ(set[cartouche + 1].GetTexte(), "");
    EXPECT_TRUE(set[cartouche + 1].IsTexteFormatFlag(16));
    EXPECT_TRUE(set.GetHeader().IsTexteFormatFlag(2));
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    EXPECT_EQ(Display().PrintJobs()[0].title, "Titre");
    EndPrint();

    // Card type 14 and codes outside the table print nothing.
    EXPECT_TRUE(Printed({{14, {{9, "x"}}}, {21, {}}, {99, {}}, {141, {}}, {0, {}}}).empty());

    CSetPrintElement file;
    file.Add(CPrintElement("texte"));
    CPrintElement separator;
    separator.SetTexteFormatFlag(16);
    file.Add(separator);
    printer.CPrintElement_To_File(&file);
    // A text line ends with CR LF; a separator becomes an empty line followed by 59 '=' signs.
    // Called directly, without a file name, the printer writes to traceTXT.txt.
    EXPECT_EQ(inst.ReadFile("TRACES/traceTXT.txt"), "texte\r\n\r\n" + std::string(59, '=') + "\r\n");
}

TEST_F(TracePrinterTest, ATextFileThatCannotBeWrittenIsAFailure) {
    WriteTrace({});
    ASSERT_EQ(Print(0, 0), 1);
    // A directory that bears the name of the text file makes opening it for writing fail on any
    // system, without touching access rights.
    std::filesystem::create_directories(inst.Root() + "/TRACES/blocked.txt");
    CSetPrintElement set;
    CTracePrinter printer(nullptr, "", "");
    EXPECT_EQ(printer.PrintTraceFile(&set, 0, "", 0, "", 1, "blocked.txt"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(inst.Root() + "/TRACES/blocked.txt"));
    // The same playback is printed again without a new Print, so the failed attempt must not have
    // spoiled it or the printer.
    EXPECT_EQ(printer.PrintTraceFile(&set, 0, "", 0, "", 1, "open.txt"), 1);
    EXPECT_TRUE(inst.Exists("TRACES/open.txt"));
    EndPrint();
}

TEST_F(TracePrinterTest, LineHelpers) {
    CTracePrinter printer(nullptr, "", "");
    CSetPrintElement set;
    // PrintTraceFile receives its set as an argument; the helpers called here directly add to this
    // member, so it has to be set first.
    printer.m_pPrintElements = &set;
    // Keys that give no line: the set must still be empty after the four of them, while key 1
    // below prints "Touche: Oui.".
    for (const char* key : {"6", "12", "25", "-1"}) {
        OnItem({50, {{5, key}}});
        printer.PrintKeyLine();
        EndPrint();
    }
    EXPECT_EQ(set.NbPrintElements(), 0);
    OnItem({50, {{5, "1"}}});
    printer.PrintKeyLine();
    // The kind line of an absent field.
    printer.PrintAccessKindLine(64, 113367);
    EndPrint();
    // Kind 6 with "TELE_BSI" prints "BSI", without the prefix; kind 7 with "BSI_TELE_" prints the
    // name unchanged.
    OnItem({50, {{64, "6"}, {12, "TELE_BSI"}}});
    printer.PrintAccessKindLine(64, 105581);
    EndPrint();
    OnItem({50, {{64, "7"}, {12, "BSI_TELE_"}}});
    printer.PrintAccessKindLine(64, 105581);
    EndPrint();
    // An item list whose last items do not end a line keeps them on a last line.
    OnItem({50, {{100, "a"}, {100, "Rb"}, {100, "c"}}});
    EXPECT_TRUE(printer.PrintItemList());
    EndPrint();
    EXPECT_EQ(Lines(set), (std::vector<std::string>{"Touche: Oui.", "Codage de : Inconnu", "Téléchargement: Codage de BSI.",
                                                    "Téléchargement: Codage de BSI_TELE_.", "Liste des éléments : ",
                                                    "    a    Rb", "    c"}));
    // Elements 4 and 6 are the title of the list and its leftover line; both must carry flag 1.
    EXPECT_TRUE(set[4].IsTexteFormatFlag(1));
    EXPECT_TRUE(set[6].IsTexteFormatFlag(1));

    struct Case {
        std::string markup;
        int rtl;
        std::string expanded;
    };
    // $PH$ looks up a sentence, $PR$ fills its star and $TL$ gives literal text. An unknown mark
    // such as $XX$ drops its text, and a text without marks gives a single space. Right to left,
    // the pieces are put in reverse order and a parenthesis is mirrored, so ")" becomes "(".
    const Case cases[] = {
        {"$PH$473$TL$x", 0, "Oui x "}, {"$PH$473$TL$x", 1, " x Oui"}, {"$TL$)", 1, " ("},
        {"$TL$)", 0, ") "},            {"sans marque", 0, " "},       {"$PH$113367$PR$BSI", 0, "Codage de BSI "},
        {"$XX$y$TL$z", 0, " z "},
    };
    for (const Case& c : cases) {
        printer.m_iRTLMode = c.rtl;
        EXPECT_EQ(printer.ExpandMarkup(c.markup), c.expanded) << c.markup << " " << c.rtl;
    }

    std::string line;
    // An empty dictionary name uses the current language, French here; "THESAUGB" takes the
    // English sentence without changing that language. The last argument set to 1 puts the value
    // before the label.
    FormatLabelLine(473, "", "valeur", line, 0);
    EXPECT_EQ(line, "Oui : valeur");
    FormatLabelLine(473, "THESAUGB", "value", line, 1);
    EXPECT_EQ(line, "value : Yes");
    EXPECT_EQ(ReplaceFirstStar("a*b*", "X"), "aXb*");
    // Without a star the text stays as it is; the value is not appended.
    EXPECT_EQ(ReplaceFirstStar("ab", "X"), "ab");
}

TEST_F(TracePrinterTest, CardPrinters) {
    // One card printed with the given detail and direction. In the expected lines, the "" at the
    // end is the separator that closes the card, and an empty list means that the card printed
    // nothing at all.
    struct Case {
        const char* name;
        std::vector<Item> items;
        int detail;
        int rtl;
        std::vector<std::string> lines;
    };
    // Lists of unequal length are the main trap. With 5 names, 4 results and 6 remarks, type 6
    // prints six groups, as many as the longest list, with blanks for what is missing. Type 17
    // with three labels and two states prints "Non" for the third. A choice index of -1 names the
    // first label, while 2 among two labels names none. Marked text gains a space at the end ("KO
    // "), plain text does not ("OK").
    const std::vector<Case> cases = {
        {"type 18 outside detail", {{18, {{20, "x"}, {51, "100"}}}}, 0, 0, {}},
        {"type 7, negative index",
         {{7, {{4, "$TL$A"}, {4, "$TL$B"}, {2, "-1"}, {176, "SGML"}}}},
         0,
         0,
         {"A ", "B ", "Défaut choisi : A ", ""}},
        {"type 7, index past the end", {{7, {{4, "$TL$A"}, {4, "$TL$B"}, {2, "2"}}}}, 0, 0, {"A ", "B ", "Défaut choisi : ", ""}},
        {"type 7, GPC", {{7, {{4, "@P473-THESAU"}, {176, "GPC"}}}}, 0, 0, {"Oui", ""}},
        {"type 7, SGML, raw markup", {{7, {{4, "$PH$473"}, {176, "SGML"}}}}, 0, 0, {"Oui ", ""}},
        // A fault the cell has no sentence for keeps the label read with it, in the sentence form.
        {"type 7, SGML, a label's sentence form", {{7, {{4, "@P473-THESAU"}, {176, "SGML"}}}}, 0, 0, {"Oui", ""}},
        {"type 6, lists of 5, 4, 6",
         {{6, Repeated({{14, "F1#F2#F3#F4#F5"}, {16, "OK#$TL$KO#x#y"}, {18, "$TL$r1#$TL$r2#$TL$r3#$TL$r4#$TL$r5#$TL$r6"},
                        {5, "1"}})}},
         0,
         0,
         {"F1 : ",   "    OK",  "    r1 ", "F2 : ",   "    KO ",    "    r2 ",      "F3 : ",
          "    x",   "    r3 ", "F4 : ",   "    y",   "    r4 ",    "F5 : ",        "    ",
          "    r5 ", " : ",     "    ",    "    r6 ", "Choix : F1", "Touche: Oui.", ""}},
        {"type 6, detail with an empty family list", {{6, {{12, ""}, {2, "1"}}}}, 1, 0, {"Familles testées : ", ""}},
        {"type 5, two items", {{5, {{4, "$TL$un"}, {4, "$TL$deux"}}}}, 0, 0, {"Choix du menu : ", "    un ", "    deux ", ""}},
        {"type 17, three labels, states 1 and 0",
         {{17, {{4, "$TL$A"}, {4, "$TL$B"}, {4, "$TL$C"}, {48, "1"}, {48, "0"}}}},
         0,
         0,
         {"A  : Oui", "B  : Non", "C  : Non", ""}},
        {"type 3", {{3, {{6, "DEMO BREAK"}, {52, "1"}}}}, 0, 0, {"Type de véhicule choisi : DEMO BREAK", "Prise 16 voies : Oui", ""}},
        {"type 9 right to left", {{9, {{37, "nom"}, {38, "valeur"}}}}, 0, 1, {"valeur : nom", ""}},
        {"type 5 right to left", {{5, {{4, "$TL$un"}}}}, 0, 1, {" : Choix du menu", " un    ", ""}},
        // Two empty values join into "#", which splits into two empty items again.
        {"type 2, a list field '#'", {{2, {{4, ""}, {4, ""}}}}, 0, 0, {"", "", ""}},
        {"type 2, an empty list field", {{2, {{4, ""}}}}, 0, 0, {""}},
        {"type 16", {{16, {{4, "x"}}}}, 1, 0, {""}},
        {"type 4 with its item list", {{4, {{9, "1234"}, {100, "Ra"}}}}, 1, 0, {"Saisie : 1234", "Liste des éléments : ", "    Ra", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Printed(c.items, c.detail, c.rtl), c.lines) << c.name;
        // Closes the trace of this case before the next one writes its own.
        EndTrace(0);
    }

    // Card type 3 without field 6 forgets the vehicle of the card before.
    CTracePrinter printer(nullptr, "", "");
    // Stands for a vehicle left by an earlier card. The same printer is passed to Printed, so the
    // member can be read afterwards.
    printer.m_sVehicle = "DEMO BERLINE";
    EXPECT_EQ(Printed({{3, {{6, ""}}}}, 0, 0, &printer), (std::vector<std::string>{""}));
    EXPECT_EQ(printer.m_sVehicle, "");
}

// A procedure that the program's end cut and a write left unfinished are context records, outside
// any card: both prints give each at its place among the cards, as recorded; a context record of
// another kind prints nothing.
TEST_F(TracePrinterTest, ACutProcedureAndAnUnfinishedWritePrintAtTheirPlace) {
    for (int detail : {0, 1}) {
        CTraceManager trace;
        trace.TNewTrace();
        // Writes one complete card of type 4, whose field 9 prints as "Saisie : " and the text;
        // the cards serve as landmarks for the place of the context records.
        const auto entry = [&trace](const char* text) {
            trace.TStore(1, 9, "DEBUT");
            trace.TStore(2, 4, "DEBUT");
            trace.TStore(3, 9, text);
            trace.TStore(2, 4, "FIN");
            trace.TStore(1, 9, "FIN");
        };
        entry("avant");
        StoreContexte("PROCEDURE_INTERROMPUE",
                      "Téléchargement interrompu : le calculateur a été écrit (compte rendu).");
        StoreContexte("AUTRE", "rien");
        entry("après");
        // Recorded inside a card still open: after that card.
        trace.TStore(1, 9, "DEBUT");
        trace.TStore(2, 4, "DEBUT");
        // Recorded before field 9 of the same card, yet expected after the card's line and
        // separator, so a sentence must wait until the card around it has been printed. Its '#'
        // must also stay in the text and not split it in two.
        StoreContexte("ECRITURE_INACHEVEE", "L'écriture # n'a pas fini.");
        trace.TStore(3, 9, "ouverte");
        // The card and its level 1 bracket have no FIN yet: the playback has to read a running
        // trace that is still being written.
        ASSERT_EQ(Print(0, 0), 1);
        CSetPrintElement set;
        CTracePrinter printer(nullptr, "Titre", "Sous-titre");
        printer.PrintTraceFile(&set, detail, "", 0, "", 1, "");
        EndPrint();
        // Ends this trace so that the second pass, with the other detail level, starts from a new
        // one.
        EndTrace(0);
        std::vector<std::string> lines;
        for (int i = 2; i < set.NbPrintElements(); ++i)
            lines.push_back(set[i].IsTexteFormatFlag(16) ? "" : set[i].GetTexte());
        // Each context sentence is followed by a separator of its own, like a card, and "rien"
        // must not appear anywhere.
        EXPECT_EQ(lines,
                  (std::vector<std::string>{
                      "Saisie : avant", "", "Téléchargement interrompu : le calculateur a été écrit (compte rendu).",
                      "", "Saisie : après", "", "Saisie : ouverte", "", "L'écriture # n'a pas fini.", ""}))
            << "detail " << detail;
    }
}

// --- The print menu ---

class PrintMenuTest : public TracePrinterTest {
protected:
    // Runs the print menu of the automaton for a slot, with these keys.
    void RunMenu(const std::string& language, int slot, const std::vector<UINT>& keys) {
        // The keys are queued before the menu opens, because DisplayImpressionTrace takes them
        // while it runs and returns only afterwards.
        for (UINT k : keys)
            Press(k);
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", language, 0, nullptr);
        automaton.DisplayImpressionTrace(slot, "Titre", "Sous-titre");
    }
    std::string JobText(size_t index) {
        std::string text;
        // at() throws when the job does not exist, so a missing print fails the test instead of
        // reading past the end of the list.
        for (const auto& line : Display().PrintJobs().at(index).lines)
            text += line.text + "|";
        return text;
    }
};

// The print jobs pile up over the whole test, so each step checks the new count and then reads the
// job with the last index.
TEST_F(PrintMenuTest, ChoicesLanguagesAndSlots) {
    WriteTrace({{4, {{9, "COURANTE"}}}});
    // F1: nothing printed, the dictionary as it was.
    RunMenu("", 0, {VK_F1});
    EXPECT_TRUE(Display().PrintJobs().empty());
    EXPECT_EQ(GetDicoPhrase(473), "Oui");
    // A trace that records a language without its dictionary: nothing printed, the language as
    // it was.
    WriteTrace({{4, {{9, "COURANTE"}}}});
    // Must follow WriteTrace, since the language is recorded in the running trace and a new trace
    // starts without one.
    CAutomateDemandeAssistance::NoterLangueTrace("THESAUXX", 0);
    RunMenu("", 0, {VK_RETURN});
    EXPECT_TRUE(Display().PrintJobs().empty());
    EXPECT_EQ(LEXA_GlobalExternalData::gObj()->getLangue()->GetCode(), "FR");
    EXPECT_EQ(GetDicoPhrase(473), "Oui");

    // Choice 0: the trace without details.
    WriteTrace({{4, {{9, "COURANTE"}}}});
    RunMenu("", 0, {VK_RETURN});
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    EXPECT_NE(JobText(0).find("|Saisie : COURANTE|"), std::string::npos) << JobText(0);
    EXPECT_EQ(JobText(0).find("Date de la trace"), std::string::npos) << JobText(0);

    // Choice 3: the detailed heading alone.
    RunMenu("", 0, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    ASSERT_EQ(Display().PrintJobs().size(), 2u);
    EXPECT_NE(JobText(1).find("Date de la trace : "), std::string::npos) << JobText(1);
    EXPECT_EQ(JobText(1).find("COURANTE"), std::string::npos) << JobText(1);
    // "| |" would be the " " element that starts the printout of the cards, so its absence shows
    // that only the heading was printed.
    EXPECT_EQ(JobText(1).find("| |"), std::string::npos) << JobText(1);

    // Slot 5 prints the memorised trace 5 in English, the language it records, whatever the
    // automaton was given; French comes back after.
    WriteTrace({{4, {{9, "MEMO5"}}}});
    CAutomateDemandeAssistance::NoterLangueTrace("THESAUGB", 0);
    ASSERT_EQ(CopyTrToMemo(5, "", "", "", 0), 1);
    // Replaces the running trace after the copy, so that finding MEMO5 and not COURANTE proves
    // that the slot was read.
    WriteTrace({{4, {{9, "COURANTE"}}}});
    RunMenu("", 5, {VK_RETURN});
    ASSERT_EQ(Display().PrintJobs().size(), 3u);
    EXPECT_NE(JobText(2).find("|Entry : MEMO5|"), std::string::npos) << JobText(2);
    EXPECT_EQ(JobText(2).find("COURANTE"), std::string::npos);
    EXPECT_EQ(LEXA_GlobalExternalData::gObj()->getLangue()->GetCode(), "FR");
    EXPECT_EQ(GetDicoPhrase(473), "Oui");

    // The running trace records no language: it prints in French, though the automaton was
    // given English (the language chosen for another trace).
    RunMenu("THESAUGB", 0, {VK_RETURN});
    ASSERT_EQ(Display().PrintJobs().size(), 4u);
    EXPECT_NE(JobText(3).find("|Saisie : COURANTE|"), std::string::npos) << JobText(3);
}

} // namespace
