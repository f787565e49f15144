/*
 * Feeds hand-written lists of tagged lines to the block readers of Exec_Textual_Methods and checks
 * the filled payload, the return code and the line where reading stops. A successful read is
 * expected to return 1 and stop just after the closing line, a refused one to return -1. Small
 * paragraph builders and constant element blocks are joined into bigger documents, so a phrase
 * number can be followed from the input to the stored text. Error messages gather in one captured
 * string, which tests that read several documents clear before comparing it. The last tests cut
 * and damage the same blocks to check that no reader runs past its lines.
 */
#include "tree/ExecTextualMethods.h"

#include "base/Dictionnaire.h"
#include "base/SGMLTextMultiLine.h"
#include "base/TEOutput.h"
#include "cards/CalculoFlaws.h"
#include "cards/CodeDefault.h"
#include "cards/LectureZi.h"
#include "cards/TestAct.h"
#include "cards/TestGlobal.h"
#include "cards/cLectureDefauts.h"
#include "runtime/text.h"
#include "support/installation.h"
#include "support/sgml.h"
#include "support/strings.h"
#include "tree/Exec.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {
using Reader = ReaderOn<Exec_Textual_Methods>;

// Phrase n reads "phrase n".
class TestDico : public TDictionnaire {
public:
    // The number is part of the text, so an expectation such as "Phrase 5." shows which paragraph
    // reached a field, and in what order.
    std::string GetPhrase(long number) override { return "phrase " + std::to_string(number); }
};

// A paragraph of phrase n: displayed "Phrase n.", raw "$PH$n".
Strings Par(int n) { return {"<par>", "<phrase code=" + std::to_string(n) + ">", "</phrase>", "</par>"}; }
// The dictionary gives "phrase 5" and the stored text is expected as "Phrase 5.", so the capital
// and the full stop are added between the lookup and the payload. The dictionary text alone would
// not match.
std::string Shown(int n) { return "Phrase " + std::to_string(n) + "."; }
// The raw form keeps the phrase number instead of its text. Payloads that hold both lists are
// expected to have them in the same order.
std::string Raw(int n) { return "$PH$" + std::to_string(n); }

class ExecBlockReadersTest : public InstallationTest {
protected:
    TestDico dictionnaire;
    // The readers take a pointer to a dictionary pointer, so the tests need a pointer variable
    // whose address they can pass.
    TDictionnaire* dico = &dictionnaire;
    ErrorCapture capture;
    // An alias, not a copy: clearing it empties the capture itself. It must stay declared after
    // capture, because members are initialised in declaration order and this one binds to a member
    // of capture.
    std::string& errors = capture.text;
};

using Call = std::function<int(Exec_Textual_Methods&, TDictionnaire**)>;

// The element read into a fresh payload of its kind, by the reader of its opening line.
int ReadAny(Exec_Textual_Methods& r, TDictionnaire** d, const std::string& first) {
    // True only when the tag stands at position 0. The closing bracket is left out of the tags, so
    // attributes and longer names match too: "<lecturedefGPC>" goes to the "<lecturedef" reader
    // and "<testglobalPVN>" to the "<testglobal" one.
    const auto is = [&first](const char* tag) { return first.rfind(tag, 0) == 0; };
    // Used by the two readers that fill the cell itself. Like the other payloads here it dies on
    // return, so a caller can judge only the return code and the reader's position.
    Exec exec;
    if (is("<exec")) return r.LoadExec(&exec, d);
    // Must be tested before "<lecturezi", which is a prefix of it. In the other order a flash
    // block would be given to the wrong reader.
    if (is("<lectureziflash")) {
        LectureZiFlash p;
        return r.LoadLectureZiFlash(&p, d);
    }
    if (is("<lecturezi")) {
        LectureZi p;
        return r.LoadLectureZi(&p, d);
    }
    if (is("<etat")) {
        Etat p;
        return r.LoadEtat(&p, d);
    }
    if (is("<arret")) {
        ListString p;
        return r.LoadArret(&p, d);
    }
    if (is("<nonreco")) {
        ListString p;
        return r.LoadNonReco(&p, d);
    }
    if (is("<erreur")) {
        ListString p;
        return r.LoadErreur(&p, d);
    }
    if (is("<identification")) return r.LoadIdentification(&exec, d);
    if (is("<tchgtcalcdistance")) {
        TelechargementCalcDistance p;
        return r.LoadTchgtCalcDistance(&p);
    }
    if (is("<lecturedef")) {
        cLectureDefauts p;
        return r.LoadLectureDef(&p, d);
    }
    if (is("<def")) {
        cLectureDefauts p;
        // No dictionary is passed: an entry keeps its label as tagged lines such as "<phrase
        // code=7>", as the fault reading test checks, and not as finished text.
        return r.LoadDef(&p, 1);
    }
    if (is("<effacementdef") || is("<effdef")) {
        ClearDef p;
        return r.LoadEffacementDef(&p, d);
    }
    if (is("<testglobal")) {
        TestGlobal p;
        return r.LoadTestGlobal(&p, d);
    }
    if (is("<tgfamille")) {
        TestGlobal p;
        return r.LoadTgFamille(&p);
    }
    if (is("<fonction")) {
        TestGlobal p;
        return r.LoadFonction(&p, d);
    }
    // ADD_FAILURE does not stop the test. The 0 returned after it is neither 1 nor -1, so the
    // caller's own check fails as well.
    ADD_FAILURE() << "no reader for " << first;
    return 0;
}

// The three parts stand in the order the reader requires. The last holds two paragraphs, to show
// that a list collects more than one. These constants are built from top to bottom, so this one
// must stay above kLectureZi and kTestGlobal, which copy it.
const Strings kEtat = Cat({{"<etat>", "<arret>"},
                           Par(1),
                           {"</arret>", "<nonreco>"},
                           Par(2),
                           {"</nonreco>", "<erreur>"},
                           Par(3),
                           Par(4),
                           {"</erreur>", "</etat>"}});
// Paragraphs 5 and 6 differ from the 1 to 4 used by the states inside, so a text stored in the
// wrong list is noticed. The family is written " INJ " and expected as "INJ", which checks
// trimming.
const Strings kLectureZi = Cat({{"<lecturezi>"},
                                Par(5),
                                Par(6),
                                kEtat,
                                {"<famille> INJ ", "</famille>", "<systeme>NRC15", "</systeme>", "<typemoteur>QV10",
                                 "</typemoteur>", "</lecturezi>"}});
// Paragraph 1 stands before the entries, 2 and 3 after them, and position alone decides which text
// they join. The entries differ on purpose: the first has bare attributes and no format, the
// second a quoted file name and its own format line.
const Strings kLectureDef =
    Cat({{"<lecturedef>", "<typelecturedef>ABSOLU", "</typelecturedef>"},
         Par(1),
         {"<def typedef=12 caract=A famille=INJ numfich=F1>", "<par>", "<phrase code=7>", "</phrase>", "</par>",
          "</def>", "<def typedef=13 caract=B famille=ABS numfich=\"F2\">", "<par>",
          "<formattexte gras=\"non\" italique=\"oui\" taille=\"non\" souligne=\"oui\" couleur=\"rouge\">",
          "</formattexte>", "<phrase code=8>", "</phrase>", "</par>", "</def>"},
         Par(2),
         Par(3),
         {"</lecturedef>"}});
// Both outcomes hold two paragraphs, because the reader treats them differently: the first list
// grows while the second keeps only its last one.
const Strings kEffacement = Cat({{"<effacementdef>", "<retour>", "<ok>"},
                                 Par(1),
                                 Par(2),
                                 {"</ok>", "<notok>"},
                                 Par(3),
                                 Par(4),
                                 {"</notok>", "</retour>", "</effacementdef>"}});
// The first descriptor has blanks on both sides and is expected back as "moteur".
const Strings kFonction = Cat({{"<fonction>"},
                               Par(9),
                               {"<descr>  moteur ", "</descr>", "<descr>boite", "</descr>"},
                               {"<touchezavuzev nomfic=ZAV01>", "</touchezavuzev>", "</fonction>"}});
// The first family has two contexts and no hidden mark, the second is marked hidden and has no
// context, so one read covers both outcomes. kFonction and kEtat must be defined above.
const Strings kTestGlobal = Cat({{"<testglobal>"},
                                 kFonction,
                                 Par(1),
                                 Par(2),
                                 {"<tgfamille nomfamille=INJ nomfic=INJ01>", "<famcontexte nomfamille=DIESEL>",
                                  "</famcontexte>", "<famcontexte nomfamille=EURO4>", "</famcontexte>", "</tgfamille>",
                                  "<tgfamille nomfamille=ABS cachee=oui nomfic=ABS01>", "</tgfamille>"},
                                 kEtat,
                                 {"</testglobal>"}});
// The second option has an empty paragraph. It must still yield an entry, otherwise the option
// texts would no longer line up with the option names.
const Strings kIdentification = Cat({{"<identification>"},
                                     Par(1),
                                     Par(2),
                                     {"<optionaux>", "<descr>Clim", "</descr>"},
                                     Par(3),
                                     {"</optionaux>", "<optionaux>", "<descr>Toit", "</descr>", "<par>", "</par>",
                                      "</optionaux>", "</identification>"}});
// The bound stands at index 3, and the test around zero overwrites that entry by position. A line
// inserted above it would break that test.
const Strings kTchgt = {"<tchgtcalcdistance fonction=u>",
                        "<testval type=egal>",
                        "<valeur classe=u>",
                        "<val>0",
                        "</val>",
                        "</valeur>",
                        "</testval>",
                        "</tchgtcalcdistance>"};
} // namespace

// ---------------------------------------------------------------- "<exec"

TEST_F(ExecBlockReadersTest, ExecHoldsOneElementAtMost) {
    // The number of lines serves as the label of a failing case.
    struct Case {
        Strings lines;
        int result;
        std::string errors;
    };
    // An empty cell is accepted. A second element, an unknown one and a missing end all give the
    // same message, since each is met where "</exec" is expected. An unclosed "<telecodageauto>"
    // instead names its own closing tag, and nothing is added for the cell around it.
    const std::vector<Case> cases = {
        {{"<exec>", "</exec>"}, 1, ""},
        {Cat({{"<exec>"}, kLectureZi, {"</exec>"}}), 1, ""},
        {Cat({{"<exec>"}, kLectureZi, kLectureZi, {"</exec>"}}), -1, "DTD Mauvaise position d'un :</exec\n"},
        {{"<exec>", "<lecturezx>", "</lecturezx>", "</exec>"}, -1, "DTD Mauvaise position d'un :</exec\n"},
        {{"<exec>", "<telecodageauto>", "</telecodageauto>", "</exec>"}, 1, ""},
        {{"<exec>", "<telecodageauto>", "</exec>"}, -1, "DTD Mauvaise position d'un :</telecodageauto\n"},
        {{"<exec>"}, -1, "DTD Mauvaise position d'un :</exec\n"},
    };
    for (const Case& c : cases) {
        errors.clear();
        // The extra line shows that the reader stops right after its block. With "<exec>",
        // "</exec>" and "next" there are three lines and the index must be 2. In the case that is
        // only "<exec>", this line stands where the closing tag was due.
        Reader in(Cat({c.lines, {"next"}}));
        Exec exec;
        EXPECT_EQ(in.r.LoadExec(&exec, &dico), c.result) << c.lines.size();
        EXPECT_EQ(errors, c.errors) << c.lines.size();
        // The position is checked only after a success; these cases set no rule for where a
        // refused read stops.
        if (c.result == 1) {
            EXPECT_EQ(in.r.GetIndex(), in.Count() - 1);
        }
    }
}

// Checks that each kind of element reaches its own field. The automatic coding and the remote
// download both fill TelecodageAuto and TchgtCalcDistance, so only their flags tell them apart.
// The two global tests have separate fields, and each must leave the other empty.
TEST_F(ExecBlockReadersTest, ExecStoresThePayloadOfItsElement) {
    struct Case {
        Strings element;
        std::function<bool(const Exec&)> stored;
    };
    const std::vector<Case> cases = {
        {kLectureZi, [](const Exec& e) { return e.LectureZi != nullptr; }},
        {{"<lectureziflash>", "</lectureziflash>"}, [](const Exec& e) { return e.LectureZiFlash != nullptr; }},
        {kLectureDef, [](const Exec& e) { return e.LectureDefauts != nullptr; }},
        {kEffacement, [](const Exec& e) { return e.EffDef != nullptr; }},
        {kTestGlobal, [](const Exec& e) { return e.TestGlobal && !e.TestGlobalPVN; }},
        {{"<testglobalPVN>", "</testglobalPVN>"}, [](const Exec& e) { return e.TestGlobalPVN && !e.TestGlobal; }},
        {kIdentification, [](const Exec& e) { return e.Identification != nullptr; }},
        {{"<telecodageauto>", "</telecodageauto>"},
         [](const Exec& e) { return e.TelecodageAuto && e.TchgtCalcDistance && e.IsTelecodageAuto == 1; }},
        {kTchgt, [](const Exec& e) { return e.TelecodageAuto && e.TchgtCalcDistance && e.IsTchgtCalcDistance == 1; }},
    };
    for (const Case& c : cases) {
        Reader in(Cat({{"<exec>"}, c.element, {"</exec>"}}));
        Exec exec;
        ASSERT_EQ(in.r.LoadExec(&exec, &dico), 1) << c.element[0];
        EXPECT_TRUE(in.AtEnd()) << c.element[0];
        EXPECT_TRUE(c.stored(exec)) << c.element[0];
    }
}

// A later "<exec" empties the payloads of the cell, but the automatic coding and the remote
// download stay: a second remote download is reported and read into the same payload.
TEST_F(ExecBlockReadersTest, SecondRemoteDownloadIsReportedAndReadAgain) {
    // Either element creates the remote download payload, so both are tried as the first one, and
    // the later download must meet an existing payload in both rounds.
    for (const Strings& first : {kTchgt, Strings{"<telecodageauto>", "</telecodageauto>"}}) {
        errors.clear();
        Exec exec;
        Reader one(Cat({{"<exec>"}, first, {"</exec>"}}));
        ASSERT_EQ(one.r.LoadExec(&exec, &dico), 1);
        // The address is kept to prove that the second read reuses the object. Equal contents
        // would not show this. The cell still owns it.
        const TelechargementCalcDistance* payload = exec.TchgtCalcDistance.get();
        // Placed by hand so that the second read has something to empty. Without it the null check
        // at the end would pass even if nothing were cleared.
        exec.LectureZi = std::make_unique<LectureZi>();
        EXPECT_EQ(errors, "");

        Reader two({"<exec>", "<tchgtcalcdistance fonction=r>", "</tchgtcalcdistance>", "</exec>"});
        // The duplicate is reported but does not make the read fail: the result is still 1 and the
        // new function replaces the old one.
        ASSERT_EQ(two.r.LoadExec(&exec, &dico), 1);
        EXPECT_EQ(errors, "ERROR TCHGTCALCDISTANCE ALREADY EXIST");
        EXPECT_EQ(exec.TchgtCalcDistance.get(), payload);
        // One-letter codes are turned into words: "r" gives "RESISTANCE" here and "u" gives
        // "VOLTAGE" in the next test, where the longer "FLASH_CAN" is kept as written.
        EXPECT_EQ(exec.TchgtCalcDistance->fonction.text, "RESISTANCE");
        EXPECT_EQ(exec.LectureZi, nullptr);
        EXPECT_NE(exec.TelecodageAuto, nullptr);
    }
}

// An "egal" test with bound 0 is stored as "encadre" between -0.1 and 0.1. With bound 2 it stays
// "egal" and the reference is 2. The document is the same in both rounds except for the bound.
TEST_F(ExecBlockReadersTest, RemoteDownloadTestAroundZeroBecomesABand) {
    for (const char* bound : {"0", "2"}) {
        // A copy, because the shared constant is used by other tests.
        Strings lines = kTchgt;
        lines[3] = std::string("<val>") + bound;
        Reader in(lines);
        TelechargementCalcDistance t;
        EXPECT_EQ(in.r.LoadTchgtCalcDistance(&t), 1);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(t.fonction.text, "VOLTAGE");
        EXPECT_EQ(t.has_test, 1);
        if (std::string(bound) == "0") {
            EXPECT_EQ(t.test.test.operateur, "encadre");
            EXPECT_FLOAT_EQ(t.test.Ref1.value, -0.1f);
            EXPECT_FLOAT_EQ(t.test.Ref2.value, 0.1f);
        } else {
            EXPECT_EQ(t.test.test.operateur, "egal");
            EXPECT_FLOAT_EQ(t.test.Ref1.value, 2.0f);
        }
    }
    // The test part is optional. Without a "<testval" the read succeeds and has_test stays 0,
    // which tells users of the payload that there is no condition to apply.
    Reader plain({"<tchgtcalcdistance fonction=FLASH_CAN>", "</tchgtcalcdistance>"});
    TelechargementCalcDistance t;
    EXPECT_EQ(plain.r.LoadTchgtCalcDistance(&t), 1);
    EXPECT_EQ(t.fonction.text, "FLASH_CAN");
    EXPECT_EQ(t.has_test, 0);
}

// ---------------------------------------------------------------- identification zones

TEST_F(ExecBlockReadersTest, LectureZiReadsTextsStatesAndEcuType) {
    Reader in(kLectureZi);
    LectureZi zi;
    ASSERT_EQ(in.r.LoadLectureZi(&zi, &dico), 1);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Texts(zi.text), Strings({Shown(5), Shown(6)}));
    // Displayed and raw lists run in parallel, so index 0 is phrase 5 in both and index 1 is
    // phrase 6.
    EXPECT_EQ(Texts(zi.text.GetRawStrings()), Strings({Raw(5), Raw(6)}));
    EXPECT_EQ(Texts(zi.etat.arret), Strings({Shown(1)}));
    EXPECT_EQ(Texts(zi.etat.nonreco), Strings({Shown(2)}));
    EXPECT_EQ(Texts(zi.etat.erreur), Strings({Shown(3), Shown(4)}));
    EXPECT_EQ(zi.calculo.Familly, "INJ");
    EXPECT_EQ(zi.calculo.AccurateType, "NRC15");
    EXPECT_EQ(zi.calculo.TypeMoteur, "QV10");
}

// Each missing value gets its own default: "TOUS" for the family and "UNDEFINED" for the system.
// The flash block gives only a system, and its family is still "TOUS", so one default does not
// depend on the other.
TEST_F(ExecBlockReadersTest, ZoneReadingWithoutFamilyReadsAllFamilies) {
    Reader zi({"<lecturezi>", "</lecturezi>"});
    LectureZi p;
    EXPECT_EQ(zi.r.LoadLectureZi(&p, &dico), 1);
    EXPECT_EQ(p.calculo.Familly, "TOUS");
    EXPECT_EQ(p.calculo.AccurateType, "UNDEFINED");

    Reader flash(Cat({{"<lectureziflash>"}, Par(1), {"<systeme>S1", "</systeme>", "</lectureziflash>"}}));
    LectureZiFlash f;
    EXPECT_EQ(flash.r.LoadLectureZiFlash(&f, &dico), 1);
    EXPECT_TRUE(flash.AtEnd());
    EXPECT_EQ(Texts(f.text), Strings({Shown(1)}));
    EXPECT_EQ(f.calculo.Familly, "TOUS");
    EXPECT_EQ(f.calculo.AccurateType, "S1");
}

// Any state may be missing, but those present must follow the order arret, nonreco, erreur. In the
// swapped block "<arret>" comes after the last part, where only the end is allowed, so the message
// names "</etat".
TEST_F(ExecBlockReadersTest, StateTextsMayBeLeftOutButKeepTheirOrder) {
    Reader only(Cat({{"<etat>", "<erreur>"}, Par(3), {"</erreur>", "</etat>"}}));
    Etat e;
    EXPECT_EQ(only.r.LoadEtat(&e, &dico), 1);
    EXPECT_TRUE(e.arret.IsEmpty());
    EXPECT_TRUE(e.nonreco.IsEmpty());
    EXPECT_EQ(Texts(e.erreur), Strings({Shown(3)}));

    errors.clear();
    Reader swapped({"<etat>", "<erreur>", "</erreur>", "<arret>", "</arret>", "</etat>"});
    EXPECT_EQ(swapped.r.LoadEtat(&e, &dico), -1);
    EXPECT_EQ(errors, "DTD Mauvaise position d'un :</etat\n");
}

// ---------------------------------------------------------------- vehicle identification

TEST_F(ExecBlockReadersTest, IdentificationReadsTextAndOptions) {
    // This reader takes the whole cell and creates the payload in it, so the result is looked up
    // through the cell afterwards.
    Reader in(kIdentification);
    Exec exec;
    ASSERT_EQ(in.r.LoadIdentification(&exec, &dico), 1);
    EXPECT_TRUE(in.AtEnd());
    // Fatal on purpose, because the next line dereferences the pointer.
    ASSERT_NE(exec.Identification, nullptr);
    const Identification& id = *exec.Identification;
    EXPECT_EQ(Texts(id.texte), Strings({Shown(1), Shown(2)}));
    EXPECT_EQ(Texts(id.noms_options), Strings({"Clim", "Toit"}));
    // Option names are plain words written in the document, not dictionary phrases, so they have
    // no raw form. The option texts come from paragraphs and do have one.
    EXPECT_TRUE(id.noms_options.GetRawStrings().IsEmpty());
    // An empty paragraph gives an empty option text.
    EXPECT_EQ(Texts(id.textes_options), Strings({Shown(3), ""}));
    EXPECT_EQ(Texts(id.textes_options.GetRawStrings()), Strings({Raw(3), ""}));
}

// The four blocks lack, in turn, the text before the options, an option's name, an option's
// paragraph, and everything after an opened paragraph. Besides the -1, the cell must be left
// without a payload, so callers never find a half-read identification there.
TEST_F(ExecBlockReadersTest, IdentificationNeedsItsTextAndOptionParts) {
    const std::vector<Strings> faulty = {
        Cat({{"<identification>", "<optionaux>", "<descr>A", "</descr>"},
             Par(1),
             {"</optionaux>", "</identification>"}}),
        Cat({{"<identification>"}, Par(1), {"<optionaux>"}, Par(2), {"</optionaux>", "</identification>"}}),
        Cat({{"<identification>"},
             Par(1),
             {"<optionaux>", "<descr>A", "</descr>", "</optionaux>", "</identification>"}}),
        Cat({{"<identification>"}, Par(1), {"<optionaux>", "<descr>A", "<par>"}}),
    };
    for (const Strings& lines : faulty) {
        Reader in(lines);
        Exec exec;
        EXPECT_EQ(in.r.LoadIdentification(&exec, &dico), -1) << lines.size();
        EXPECT_EQ(exec.Identification, nullptr);
    }
}

// ---------------------------------------------------------------- fault reading

TEST_F(ExecBlockReadersTest, FaultReadingReadsTextsAndEntries) {
    Reader in(Cat({kLectureDef, {"next"}}));
    cLectureDefauts p;
    ASSERT_EQ(in.r.LoadLectureDef(&p, &dico), 1);
    EXPECT_EQ(in.r.GetIndex(), in.Count() - 1);
    // The paragraph before the first entry is the text before, and those after the last entry form
    // the text after. Two paragraphs there mean two formats as well.
    EXPECT_EQ(Texts(p.GetTexteAvant().Lines), Strings({Shown(1)}));
    EXPECT_EQ(Texts(p.GetTexteApres().Lines), Strings({Shown(2), Shown(3)}));
    EXPECT_EQ(p.GetTexteApres().GetNbFormats(), 2);

    const CalculoFlaws& def = *p.GetDefinition();
    // The plain "<lecturedef>" tag selects this source; the GPC variant of the tag selects
    // another, tested further down.
    EXPECT_EQ(def.GetSourceLibelle(), SOURCE_LIBELLE_DEF_SGML);
    EXPECT_EQ(def.GetTexteSourceLibelle(), "SGML");
    EXPECT_EQ(def.GetTypeLibelle(), LIBELLE_DEF_ABSOLU);
    EXPECT_EQ(def.Familly, "ABS"); // the last entry's family
    ASSERT_EQ(def.GetItemsInContainer(), 2);

    const CodeDefault& first = *def[0];
    EXPECT_EQ(first.GetCodeMethode(), "12");
    EXPECT_EQ(first.GetCaracterisation(), "A");
    EXPECT_EQ(first.GetFile(), "F1");
    EXPECT_EQ(first.GetTypeLibelle(), LIBELLE_DEF_ABSOLU);
    EXPECT_EQ(first.GetFormat(), TFormat{}); // bold, black
    // Reused for both entries. The second count is 4 again and not 8, so GetTexte must replace the
    // content and not append to it.
    SGMLTextMultiLine texte;
    first.GetTexte(texte);
    ASSERT_EQ(texte.GetNbLines(), 4);
    EXPECT_STREQ(texte.GetLine(0), "<par>");
    EXPECT_STREQ(texte.GetLine(1), "<phrase code=7>");
    EXPECT_STREQ(texte.GetLine(3), "</par>");

    const CodeDefault& second = *def[1];
    EXPECT_EQ(second.GetCodeMethode(), "13");
    EXPECT_EQ(second.GetFile(), "F2");
    // The written values non, oui, non, oui become 0, 1, 0, 1, and "rouge" becomes 192, 0, 0.
    const TFormat format{0, 1, 0, 1, TColor(192, 0, 0)};
    EXPECT_EQ(second.GetFormat(), format);
    second.GetTexte(texte);
    // The entry has six lines inside it, but the stored label starts at "</formattexte>": the
    // paragraph line and the format line before it are gone, which leaves four. The first entry
    // has no format line and keeps its "<par>".
    ASSERT_EQ(texte.GetNbLines(), 4);
    EXPECT_STREQ(texte.GetLine(0), "</formattexte>");
    EXPECT_STREQ(texte.GetLine(1), "<phrase code=8>");
    EXPECT_NE(inst.Debug().find("Source LibelleDef = SGML"), std::string::npos);
}

// The comparison is exact, so "absolu" in small letters, another word or no type at all gives 1,
// and only "ABSOLU" gives 2. The type is written once for the whole block and must reach the
// definition and every entry in it, hence the two entries and the inner loop.
TEST_F(ExecBlockReadersTest, LabelTypeIsAbsoluteOnlyForAbsolu) {
    const std::vector<std::pair<Strings, int>> cases = {{{"<typelecturedef>ABSOLU", "</typelecturedef>"}, 2},
                                                        {{"<typelecturedef>METHODE", "</typelecturedef>"}, 1},
                                                        {{"<typelecturedef>absolu", "</typelecturedef>"}, 1},
                                                        {{}, 1}};
    for (const auto& [type, expected] : cases) {
        Reader in(Cat({{"<lecturedef>"},
                       type,
                       {"<def typedef=1 caract=Z famille=X numfich=1>"},
                       Par(1),
                       {"</def>"},
                       {"<def typedef=2 caract=Z famille=X numfich=1>"},
                       Par(1),
                       {"</def>", "</lecturedef>"}}));
        cLectureDefauts p;
        ASSERT_EQ(in.r.LoadLectureDef(&p, &dico), 1) << type.size();
        const CalculoFlaws& def = *p.GetDefinition();
        EXPECT_EQ(def.GetTypeLibelle(), expected);
        for (int i = 0; i < def.GetItemsInContainer(); ++i)
            EXPECT_EQ(def[i]->GetTypeLibelle(), expected);
    }
}

// The GPC variant accepts exactly one entry. The second is refused after the first has been
// stored, so the failed payload still holds one item: a return of -1 does not mean an empty
// payload here.
TEST_F(ExecBlockReadersTest, GpcSourceDocumentsOneEntry) {
    const Strings entry = Cat({{"<def typedef=1 caract=Z famille=X numfich=1>"}, Par(1), {"</def>"}});
    Reader one(Cat({{"<lecturedefGPC>"}, entry, {"</lecturedefGPC>"}}));
    cLectureDefauts p;
    ASSERT_EQ(one.r.LoadLectureDef(&p, &dico), 1);
    EXPECT_EQ(p.GetDefinition()->GetSourceLibelle(), SOURCE_LIBELLE_DEF_GPC);
    EXPECT_EQ(p.GetDefinition()->GetTexteSourceLibelle(), "GPC");

    errors.clear();
    Reader two(Cat({{"<lecturedefGPC>"}, entry, entry, {"</lecturedefGPC>"}}));
    cLectureDefauts q;
    EXPECT_EQ(two.r.LoadLectureDef(&q, &dico), -1);
    EXPECT_EQ(errors, "DTD - il ne peut y avoir qu'une balise <def>\n");
    // The refusal leaves two traces with different wording, one in the captured errors and one in
    // the debug log.
    EXPECT_NE(inst.Debug().find("Source GPC, il ne peut y avoir qu'une balise <def>"), std::string::npos);
    EXPECT_EQ(q.GetDefinition()->GetItemsInContainer(), 1);
}

// The four blocks have no entry at all, an attribute on the opening tag, a closing tag of the
// other source, and an entry that is never closed. The log text checked at the end belongs to the
// first of them.
TEST_F(ExecBlockReadersTest, FaultReadingRefusesWhatItCannotRead) {
    const std::vector<Strings> faulty = {
        Cat({{"<lecturedef>"}, Par(1), {"</lecturedef>"}}),
        Cat({{"<lecturedef type=x>", "<def typedef=1 caract=Z famille=X numfich=1>"},
             Par(1),
             {"</def>", "</lecturedef>"}}),
        Cat({{"<lecturedefGPC>", "<def typedef=1 caract=Z famille=X numfich=1>"}, Par(1), {"</def>", "</lecturedef>"}}),
        Cat({{"<lecturedef>", "<def typedef=1 caract=Z famille=X numfich=1>"}, Par(1), {"</lecturedef>"}}),
    };
    for (const Strings& lines : faulty) {
        Reader in(lines);
        cLectureDefauts p;
        EXPECT_EQ(in.r.LoadLectureDef(&p, &dico), -1) << lines[0] << " " << lines.size();
    }
    EXPECT_NE(inst.Debug().find("La presence d'au moins une une balise <def> est obligatoire"), std::string::npos);
}

// ---------------------------------------------------------------- fault clearing

TEST_F(ExecBlockReadersTest, ClearingKeepsEverySuccessParagraphAndTheLastFailureOne) {
    Reader in(kEffacement);
    ClearDef p;
    ASSERT_EQ(in.r.LoadEffacementDef(&p, &dico), 1);
    EXPECT_TRUE(in.AtEnd());
    // Success paragraphs add up, while each failure paragraph replaces the one before: 3 is read
    // first and then lost to 4. The raw list follows the same rule, so the two forms stay in step.
    EXPECT_EQ(Texts(p.m_Ok), Strings({Shown(1), Shown(2)}));
    EXPECT_EQ(Texts(p.m_NotOk), Strings({Shown(4)}));
    EXPECT_EQ(Texts(p.m_NotOk.GetRawStrings()), Strings({Raw(4)}));
}

// The opening tag belongs to one DTD generation, and so does the closing line; the mixed
// generation takes both, each closed by either.
TEST_F(ExecBlockReadersTest, ClearingTagsFollowTheDtdVersion) {
    // The flag box tells whether a message box must appear. In these cases a tag of the wrong
    // generation shows a box and leaves the captured errors empty, while a wrong closing line does
    // the opposite.
    struct Case {
        std::string setup;
        std::string opening;
        std::string closing;
        int result;
        bool box;
        std::string errors;
    };
    // An empty setting accepts "<effacementdef>" and DTD_FINALE accepts "<effdef>". In the mixed
    // setting the closing line is tried as "</effacementdef" first and then as "</effdef". That is
    // why a good read closed by "</effdef>" still leaves one message, and a line that is neither
    // leaves two, in that order.
    const std::vector<Case> cases = {
        {"", "<effacementdef>", "</effacementdef>", 1, false, ""},
        {"", "<effdef>", "</effdef>", -1, true, ""},
        {"", "<effacementdef>", "</effdef>", -1, false, "DTD Mauvaise position d'un :</effacementdef\n"},
        {"DTD_FINALE", "<effdef>", "</effdef>", 1, false, ""},
        {"DTD_FINALE", "<effacementdef>", "</effacementdef>", -1, true, ""},
        {"DTD_FINALE", "<effdef>", "</effacementdef>", -1, false, "DTD Mauvaise position d'un :</effdef\n"},
        {"DTD_MIXTE", "<effdef>", "</effdef>", 1, false, "DTD Mauvaise position d'un :</effacementdef\n"},
        {"DTD_MIXTE", "<effacementdef>", "</effacementdef>", 1, false, ""},
        {"DTD_MIXTE", "<effdef>", "</effacementdef>", 1, false, ""},
        {"DTD_MIXTE", "<effdef>", "</exec>", -1, false,
         "DTD Mauvaise position d'un :</effacementdef\nDTD Mauvaise position d'un :</effdef\n"},
    };
    for (const Case& c : cases) {
        // The setup must be written before the block is read, since it decides which tags are
        // accepted. Boxes and errors are emptied too, so that their counts concern one case. The
        // debug log is not emptied and keeps the lines of all the cases.
        inst.WriteSetup("DtdVersion=" + c.setup + "\n");
        inst.Display().Clear();
        errors.clear();
        Strings lines = kEffacement;
        // Only the outer tags change, so a different result can come only from them and from the
        // setting.
        lines.front() = c.opening;
        lines.back() = c.closing;
        Reader in(Cat({{"<exec>"}, lines, {"</exec>"}}));
        Exec exec;
        EXPECT_EQ(in.r.LoadExec(&exec, &dico), c.result) << c.setup << c.opening << c.closing;
        EXPECT_EQ(errors, c.errors) << c.setup << c.opening << c.closing;
        // Fatal because the text of the first box is read just below.
        ASSERT_EQ(inst.Display().MessageBoxes().size(), c.box ? 1u : 0u) << c.setup << c.opening;
        if (c.box) {
            // Two names are enough, because no case with the mixed setting expects a box.
            const std::string version = c.setup.empty() ? "4.14 (OLD)" : "5.00 (NEW)";
            EXPECT_EQ(inst.Display().MessageBoxes()[0].text,
                      "La balise : " + c.opening + "\nn'est pas compatible avec \nla DTD : " + version);
            EXPECT_EQ(exec.EffDef, nullptr);
        }
    }
    // Read once after the loop: the lines looked for come from different cases, such as the last
    // one for the failed check of both closing tags.
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("IN  : Balise <effdef>\n"), std::string::npos);
    EXPECT_NE(debug.find("OUT : Balise <effacementdef>\n"), std::string::npos);
    EXPECT_NE(debug.find("Pb check  : Balise </effacementdef> </effdef>\n"), std::string::npos);
}

// ---------------------------------------------------------------- global test

TEST_F(ExecBlockReadersTest, GlobalTestReadsFunctionTextsFamiliesAndStates) {
    Reader in(kTestGlobal);
    TestGlobal t;
    ASSERT_EQ(in.r.LoadTestGlobal(&t, &dico), 1);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Texts(t.texte), Strings({Shown(1), Shown(2)}));
    ASSERT_EQ(t.familles.GetItemsInContainer(), 2);
    EXPECT_EQ(t.familles[0]->famille, "INJ");
    EXPECT_EQ(t.familles[0]->fichier, "INJ01");
    EXPECT_EQ(t.familles[0]->contextes, std::vector<std::string>({"DIESEL", "EURO4"}));
    EXPECT_EQ(t.familles[0]->cachee, 0);
    EXPECT_EQ(t.familles[1]->famille, "ABS");
    // The document names ABS01 for this family. A hidden family gets this fixed name in its place.
    EXPECT_EQ(t.familles[1]->fichier, "famillecachee");
    EXPECT_EQ(t.familles[1]->cachee, 1);
    EXPECT_EQ(Texts(t.etat.erreur), Strings({Shown(3), Shown(4)}));
    ASSERT_NE(t.fonction, nullptr);
    EXPECT_EQ(Texts(t.fonction->titre), Strings({Shown(9)}));
}

// The opening tag alone decides which field is filled. Even when the block ends with plain
// "</testglobal>", the result is stored in TestGlobalPVN.
TEST_F(ExecBlockReadersTest, NewVehicleGlobalTestClosesWithOrWithoutPvn) {
    for (const char* closing : {"</testglobal>", "</testglobalPVN>"}) {
        Reader in(Cat({{"<exec>", "<testglobalPVN>"}, Par(1), {closing, "</exec>"}}));
        Exec exec;
        EXPECT_EQ(in.r.LoadExec(&exec, &dico), 1) << closing;
        ASSERT_NE(exec.TestGlobalPVN, nullptr);
        EXPECT_EQ(Texts(exec.TestGlobalPVN->texte), Strings({Shown(1)}));
    }
}

// A family is hidden when "cachee" is "oui" in small or capital letters and no context follows.
// One context is enough to cancel the mark, and then the family keeps ABS01 as its file, as it
// does when the mark is "non" or absent.
TEST_F(ExecBlockReadersTest, OnlyAFamilyWithoutContextIsHidden) {
    struct Case {
        Strings lines;
        int hidden;
        std::string file;
    };
    const std::vector<Case> cases = {
        {{"<tgfamille nomfamille=ABS cachee=oui nomfic=ABS01>", "</tgfamille>"}, 1, "famillecachee"},
        {{"<tgfamille nomfamille=ABS cachee=OUI nomfic=ABS01>", "</tgfamille>"}, 1, "famillecachee"},
        {{"<tgfamille nomfamille=ABS cachee=non nomfic=ABS01>", "</tgfamille>"}, 0, "ABS01"},
        {{"<tgfamille nomfamille=ABS nomfic=ABS01>", "</tgfamille>"}, 0, "ABS01"},
        {{"<tgfamille nomfamille=ABS cachee=oui nomfic=ABS01>", "<famcontexte nomfamille=C1>", "</famcontexte>",
          "</tgfamille>"},
         0,
         "ABS01"},
    };
    for (const Case& c : cases) {
        Reader in(Cat({c.lines, {"next"}}));
        TestGlobal t;
        ASSERT_EQ(in.r.LoadTgFamille(&t), 1) << c.lines[0];
        EXPECT_EQ(in.r.GetIndex(), in.Count() - 1);
        ASSERT_EQ(t.familles.GetItemsInContainer(), 1);
        EXPECT_EQ(t.familles[0]->famille, "ABS");
        EXPECT_EQ(t.familles[0]->cachee, c.hidden) << c.lines[0];
        EXPECT_EQ(t.familles[0]->fichier, c.file) << c.lines[0];
        // The comparison leaves the program's comparisons case-sensitive.
        EXPECT_TRUE(rt::IsCaseSensitive());
    }
}

// The blocks contain a paragraph, a context that is never closed, and a family that is never
// closed. In each case the list must stay empty, so a family counts only once its whole block has
// been read.
TEST_F(ExecBlockReadersTest, FamilyHoldsOnlyContextFamilies) {
    const std::vector<Strings> faulty = {
        {"<tgfamille nomfamille=A>", "<par>", "</tgfamille>"},
        {"<tgfamille nomfamille=A>", "<famcontexte nomfamille=C1>", "</tgfamille>"},
        {"<tgfamille nomfamille=A>", "<famcontexte nomfamille=C1>", "</famcontexte>"},
    };
    for (const Strings& lines : faulty) {
        Reader in(lines);
        TestGlobal t;
        EXPECT_EQ(in.r.LoadTgFamille(&t), -1) << lines.size();
        EXPECT_EQ(t.familles.GetItemsInContainer(), 0);
    }
}

// The title and the touch part are optional, but at least one descriptor is required. The first
// block has all three, the second only a descriptor, and the third only a title, so it is refused
// and leaves no function behind.
TEST_F(ExecBlockReadersTest, FunctionOfTheGlobalTest) {
    Reader touch(kFonction);
    TestGlobal t;
    ASSERT_EQ(touch.r.LoadFonction(&t, &dico), 1);
    EXPECT_TRUE(touch.AtEnd());
    ASSERT_NE(t.fonction, nullptr);
    EXPECT_EQ(Texts(t.fonction->descripteurs), Strings({"moteur", "boite"}));
    EXPECT_TRUE(t.fonction->descripteurs.GetRawStrings().IsEmpty());
    EXPECT_EQ(t.fonction->fichier, "ZAV01");
    // The presence of the touch part sets both the file name and this state. In the block without
    // it the file is empty and the state is the opposite one.
    EXPECT_EQ(t.fonction->etat_zavuzev, TestGlobalFonction::ZAVUZEV_DISPONIBLE);

    Reader plain({"<fonction>", "<descr>moteur", "</descr>", "</fonction>"});
    TestGlobal u;
    ASSERT_EQ(plain.r.LoadFonction(&u, &dico), 1);
    EXPECT_TRUE(u.fonction->titre.IsEmpty());
    EXPECT_EQ(u.fonction->fichier, "");
    EXPECT_EQ(u.fonction->etat_zavuzev, TestGlobalFonction::ZAVUZEV_NON_DISPONIBLE);

    Reader none(Cat({{"<fonction>"}, Par(1), {"</fonction>"}}));
    TestGlobal v;
    EXPECT_EQ(none.r.LoadFonction(&v, &dico), -1);
    EXPECT_EQ(v.fonction, nullptr);
}

// ---------------------------------------------------------------- elements written by people

// Every element cut at any line, or with any one line left out, fails or reads without leaving
// its block; the whole element reads.
TEST_F(ExecBlockReadersTest, CutOrDamagedElementsStayInsideTheirBlock) {
    // Each entry must start with an opening line that ReadAny knows, because that line picks the
    // reader in all three passes. Smaller parts are listed next to the blocks that contain them,
    // so their readers are also called directly.
    const std::vector<Strings> elements = {
        Cat({{"<exec>"}, kLectureZi, {"</exec>"}}),
        Cat({{"<exec>"}, kTchgt, {"</exec>"}}),
        Cat({{"<exec>", "<telecodageauto>", "</telecodageauto>", "</exec>"}}),
        Cat({{"<lectureziflash>"}, Par(1), {"<famille>A", "</famille>", "</lectureziflash>"}}),
        kLectureZi,
        kEtat,
        Cat({{"<arret>"}, Par(1), {"</arret>"}}),
        Cat({{"<nonreco>"}, Par(1), {"</nonreco>"}}),
        Cat({{"<erreur>"}, Par(1), {"</erreur>"}}),
        kIdentification,
        kTchgt,
        kLectureDef,
        Cat({{"<lecturedefGPC>", "<def typedef=1 caract=Z famille=X numfich=1>"},
             Par(1),
             {"</def>", "</lecturedefGPC>"}}),
        Cat({{"<def typedef=1 caract=Z famille=X numfich=1>", "<par>", "<formattexte gras=\"oui\">", "</formattexte>",
              "<phrase code=1>", "</phrase>", "</par>", "</def>"}}),
        kEffacement,
        kTestGlobal,
        {"<tgfamille nomfamille=A nomfic=B>", "<famcontexte nomfamille=C1>", "</famcontexte>", "</tgfamille>"},
        kFonction,
    };
    for (const Strings& element : elements) {
        {
            Reader whole(element);
            EXPECT_EQ(ReadAny(whole.r, &dico, element[0]), 1) << element[0];
            EXPECT_TRUE(whole.AtEnd()) << element[0];
        }
        // The count starts at 1 to keep the opening line and stops before the full size, so the
        // closing line is always lost and only -1 is right. The eight lines of kTchgt, for
        // example, give seven cuts of 1 to 7 lines.
        for (size_t n = 1; n < element.size(); ++n) {
            Reader cut(Strings(element.begin(), element.begin() + static_cast<long>(n)));
            EXPECT_EQ(ReadAny(cut.r, &dico, element[0]), -1) << element[0] << " cut to " << n;
            // The index may equal the count, which means that all lines were used, but may not
            // exceed it.
            EXPECT_LE(cut.r.GetIndex(), cut.Count()) << element[0] << " cut to " << n;
        }
        // The opening line is spared here as well. Either outcome is allowed, since a missing line
        // need not make the block unreadable; what matters is that the code is 1 or -1 and the
        // index stays within the shorter list.
        for (size_t n = 1; n < element.size(); ++n) {
            Strings damaged = element;
            damaged.erase(damaged.begin() + static_cast<long>(n));
            Reader in(damaged);
            const int result = ReadAny(in.r, &dico, element[0]);
            EXPECT_TRUE(result == 1 || result == -1) << element[0] << " without " << n;
            EXPECT_LE(in.r.GetIndex(), in.Count()) << element[0] << " without " << n;
        }
    }
}

// A reader called at the end of its block, or on an empty block, fails without moving past it.
TEST_F(ExecBlockReadersTest, ReadersPastTheBlockFail) {
    // These strings only select a reader and are never part of its input. The variants
    // "<lecturedefGPC" and "<effdef" are left out because they lead to readers already listed.
    const Strings openings = {
        "<exec",       "<lectureziflash", "<lecturezi",         "<etat",       "<arret", "<nonreco",
        "<erreur",     "<identification", "<tchgtcalcdistance", "<lecturedef", "<def",   "<effacementdef",
        "<testglobal", "<tgfamille",      "<fonction"};
    for (const std::string& opening : openings) {
        // With no lines at all the first access is already past the end. The index must still be 0
        // afterwards, so a failed read at the end does not move the position.
        Reader empty({});
        EXPECT_EQ(ReadAny(empty.r, &dico, opening), -1) << opening;
        EXPECT_EQ(empty.r.GetIndex(), 0) << opening;
    }
}
