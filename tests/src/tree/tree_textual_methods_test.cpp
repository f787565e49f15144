/*
 * Feeds small blocks of tagged lines to Tree_Textual_Methods and compares what it builds: display
 * text, raw text, formats, lists, images and menus. A Block owns the lines of one test input, and
 * the fixture puts a fresh reader on its first line. The Load methods then consume one element and
 * leave the index behind it, so the tests check the position as well as the text. Success is 1 and
 * failure -1, while LoadImg returns an object or null. The raw text keeps tags such as $PH$12
 * where the display text has the phrase itself.
 */
#include "tree/TreeTextualMethods.h"

#include "base/Dictionnaire.h"
#include "phrases/phrases.h"
#include "support/installation.h"
#include "support/strings.h"
#include "tree/CellContent.h"
#include "tree/MenuOne.h"

#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The phrases of the tests.
class TestDico : public TDictionnaire {
public:
    // A number that is not in the map gives an empty string, not an error, so an unknown phrase
    // reads like one without text. The stars are the places that parameters fill.
    std::string GetPhrase(long number) override {
        static const std::map<long, std::string> phrases = {
            {7, "the * is *"}, {8, "value * found"}, {12, "check the fuse"}, {13, "then the relay"},
            {14, "press the pedal."}, {15, "is the lamp on?"}};
        const auto found = phrases.find(number);
        return found == phrases.end() ? std::string() : found->second;
    }
};

// A block whose lines live as long as it does, as a tree's lines live in its file buffer.
class Block {
public:
    // The lines are first copied into m_Lines, and the pointers given to AddLine point into that
    // copy, not into the caller's list. Adding or changing a string in m_Lines afterwards could
    // leave such a pointer dangling.
    explicit Block(const Strings& lines) : m_Lines(lines) {
        for (std::string& line : m_Lines)
            m_Block.AddLine(__FILE__, __LINE__, line.data());
    }
    SGMLTextMultiLine* get() { return &m_Block; }
    int size() const { return static_cast<int>(m_Lines.size()); }

private:
    // Declared before m_Block, so it is built first and destroyed last: the strings are there as
    // long as the object that was given their addresses.
    Strings m_Lines;
    SGMLTextMultiLine m_Block;
};

// Holds one reader at a time, which stays in m_Reader after a read so that a test can still ask
// where it stopped.
class CellTextTest : public InstallationTest {
protected:
    // A reader standing on the first line of the block.
    Tree_Textual_Methods& Reader(Block& block) {
        // Replacing the reader gives each read a clean start, but it destroys the former one: a
        // reference from an earlier call must not be used after this.
        m_Reader = std::make_unique<Tree_Textual_Methods>();
        m_Reader->SetBlock(block.get());
        m_Reader->SetIndex(0);
        return *m_Reader;
    }
    // One paragraph read into a list: its display line and raw line, or "FAILED".
    std::pair<std::string, std::string> Paragraph(const Strings& elements) {
        // The caller gives just the inner elements; the paragraph tags are added here. With no
        // elements the block is the two tag lines alone, which must still read as one empty line.
        Strings lines{"<par>"};
        lines.insert(lines.end(), elements.begin(), elements.end());
        lines.push_back("</par>");
        Block block(lines);
        ListString out;
        if (Reader(block).LoadParLines(out, &dico) != 1) return {"FAILED", ""};
        // The index must stand one past "</par>": two element lines make a block of four lines and
        // an index of 4.
        EXPECT_EQ(m_Reader->GetIndex(), block.size()) << "after the paragraph";
        EXPECT_EQ(out.GetItemsInContainer(), 1);
        EXPECT_EQ(out.GetRawStrings().GetItemsInContainer(), 1);
        // Both strings are copied out before the local block and list go. The display line and its
        // raw line share the same position in two parallel lists.
        return {*out[0], *out.GetRawStrings()[0]};
    }

    TestDico dictionnaire;
    // The Load methods take a pointer to a dictionary pointer, so the tests need a variable whose
    // address they can pass.
    TDictionnaire* dico = &dictionnaire;
    std::unique_ptr<Tree_Textual_Methods> m_Reader;
};

using ReaderCall = std::function<int(Tree_Textual_Methods&, TDictionnaire**)>;
} // namespace

// Reads whole paragraphs in the default direction and checks how pieces are joined, capitalised
// and closed with a period.
TEST_F(CellTextTest, ParagraphsLeftToRight) {
    struct Case {
        Strings elements;
        std::string display;
        std::string raw;
    };
    // In the raw text a phrase is $PH$ with its number, a parameter $PR$, a free text or separator
    // $TL$ and an encoded text $ET$. Phrase 7, "the * is *", takes A for the first star and B for
    // the second, which gives "The A is B." and "$PH$7$PR$A$PR$B. ". Phrase 8 without a parameter
    // loses its star, and the raw text gets an empty $PR$.
    const Case cases[] = {
        {{"<phrase code=12>", "</phrase>"}, "Check the fuse.", "$PH$12"},
        {{"<phrase code=7>", "<param>A", "</param>", "<param>B", "</param>", "</phrase>"},
         "The A is B.",
         "$PH$7$PR$A$PR$B. "},
        {{"<phrase code=8>", "</phrase>"}, "Value found.", "$PH$8$PR$"},
        // A parameter without a placeholder left is dropped.
        {{"<phrase code=12>", "<param>X", "</param>", "</phrase>"}, "Check the fuse.", "$PH$12. "},
        // Continued by a separator or a free text, a phrase ends no sentence; after a separator the
        // next phrase is not capitalised.
        {{"<phrase code=12>", "</phrase>", "<sep>,", "</sep>", "<phrase code=13>", "</phrase>", "<textlibr>OK",
          "</textlibr>"},
         "Check the fuse, then the relay OK .",
         "$PH$12$TL$,$PH$13$TL$OK."},
        // At the end, a phrase without parameters after a separator is capitalised, one with
        // parameters is not.
        {{"<sep>-", "</sep>", "<phrase code=13>", "</phrase>"}, "- Then the relay.", "$TL$-$PH$13"},
        {{"<sep>-", "</sep>", "<phrase code=7>", "<param>A", "</param>", "<param>B", "</param>", "</phrase>"},
         "- the A is B.",
         "$TL$-$PH$7$PR$A$PR$B. "},
        {{"<encodedtext>@Tcode moteur", "</encodedtext>"}, "Code moteur.", "$ET$@Tcode moteur"},
        {{"<phrase>", "</phrase>"}, ".", ""}, // no phrase number: only the sentence end
        // A sentence that ends itself gets no second end.
        {{"<phrase code=14>", "</phrase>"}, "Press the pedal.", "$PH$14"},
        {{"<phrase code=15>", "</phrase>"}, "Is the lamp on?", "$PH$15"},
        {{}, "", ""},
    };
    // The number of elements and the other expected text are printed with a failure, because the
    // table rows have no names.
    for (const Case& c : cases) {
        const auto [display, raw] = Paragraph(c.elements);
        EXPECT_EQ(display, c.display) << c.elements.size() << " elements, raw " << c.raw;
        EXPECT_EQ(raw, c.raw) << c.display;
    }
    // The log text includes the method and variable names, so renaming them in the message breaks
    // this check.
    EXPECT_NE(inst.Debug().find("Tree_Textual_Methods::ParTextual_To_Sheet => str_raw_tmp = '$PH$12'"),
              std::string::npos);
}

TEST_F(CellTextTest, AParagraphIsReadInTimeLinearInItsPhrases) {
    // The processor time of reading one paragraph of that many phrases, the least of three runs.
    const auto readingTime = [this](int phrases) {
        // The block is built once, outside the measured part, so the cost of making the lines does
        // not count.
        Strings lines{"<par>"};
        for (int i = 0; i < phrases; ++i) {
            lines.push_back("<phrase code=12>");
            lines.push_back("</phrase>");
        }
        lines.push_back("</par>");
        Block block(lines);
        std::clock_t least = 0;
        for (int run = 0; run < 3; ++run) {
            ListString out;
            // clock() counts the processor time of this process, so time spent waiting for other
            // programs adds nothing. The measured part includes making the reader, which also puts
            // the index back to the first line for the next run.
            const std::clock_t start = std::clock();
            EXPECT_EQ(Reader(block).LoadParLines(out, &dico), 1);
            const std::clock_t spent = std::clock() - start;
            // The first run seeds the minimum; without that test the initial 0 would stay the
            // least.
            if (run == 0 || spent < least) least = spent;
            // "Check the fuse. " has 16 characters and the last one loses its blank, so 5,000
            // phrases must give 79,999 characters. This proves that the timed read did the whole
            // work.
            EXPECT_EQ(out[0]->size(), std::string("Check the fuse. ").size() * static_cast<size_t>(phrases) - 1);
        }
        // One tick is added so that a read too short for the clock does not give 0, which would
        // make the limit below 0 as well.
        return static_cast<double>(least) + 1.0;
    };
    // The limit of 35 lies between the tenfold growth of a linear read and the hundredfold growth
    // of a quadratic one, with room for noise on both sides.
    const double few = readingTime(5000);
    const double many = readingTime(50000);
    // Ten times the phrases: about ten times the work; a reading that copies the text built so
    // far for every phrase takes about a hundred times.
    EXPECT_LT(many, 35.0 * few) << "5,000 phrases: " << few << " ticks, 50,000 phrases: " << many;
}

// Calls the element readers directly, without a paragraph around them, to show what each one
// appends.
TEST_F(CellTextTest, ElementsAddToBothTexts) {
    Block block({"<textlibr>ABC", "</textlibr>", "<sep>,", "</sep>"});
    Tree_Textual_Methods& reader = Reader(block);
    // D starts with "x" to show that text is added behind what is there, with a blank between; T
    // starts empty and receives the raw form.
    std::string T, D = "x";
    EXPECT_EQ(reader.LoadTextLibre(T, D, &dico), 1);
    EXPECT_EQ(D, "x ABC ");
    // A free text gets a period in the raw text, whereas the separator below is stored without
    // one.
    EXPECT_EQ(T, "$TL$ABC.");
    // The same reader goes on at index 2, where the free text ended; after the two lines of the
    // separator it stands at 4.
    EXPECT_EQ(reader.LoadSep(T, D, &dico), 1);
    EXPECT_EQ(D, "x ABC , ");
    EXPECT_EQ(T, "$TL$ABC.$TL$,");
    EXPECT_EQ(reader.GetIndex(), 4);

    // A star goes together with the blank that follows it, if there is one. "the * is *" loses "*
    // " and then the last star, so the blank after "is" stays. The pair is taken by value because
    // the call changes its argument in place.
    for (auto [before, after] : std::vector<std::pair<std::string, std::string>>{
             {"value * found", "value found"}, {"the * is *", "the is "}, {"*x*", "x"}, {"**", ""}, {"a*b", "ab"}}) {
        Tree_Textual_Methods::RemovePlaceholders(before);
        EXPECT_EQ(before, after);
    }
}

// Checks the same elements in a right-to-left language, where the display text grows at its front
// while the raw text still grows at its end.
TEST_F(CellTextTest, RightToLeftBuildsFromTheEnd) {
    // The language is a global setting that the reader consults, so it must be set before the
    // first read.
    LEXA_GlobalExternalData::gObj()->setLangue("AR");
    // Traced piece by piece: " ABC" comes first, " ," goes in front of it, then "check the fuse",
    // and the period last of all, at the very front.
    auto [display, raw] =
        Paragraph({"<textlibr>ABC", "</textlibr>", "<sep>,", "</sep>", "<phrase code=12>", "</phrase>"});
    EXPECT_EQ(display, ".check the fuse , ABC") << "pieces in front, punctuation first, no capital";
    EXPECT_EQ(raw, "$TL$ABC.$TL$,$PH$12") << "the raw text keeps the file's order";

    std::tie(display, raw) =
        Paragraph({"<phrase code=7>", "<param>A", "</param>", "<param>B", "</param>", "</phrase>"});
    EXPECT_EQ(display, ".the A is B");
    EXPECT_EQ(raw, "$PH$7$PR$A$PR$B. ");

    struct Sep {
        const char* text;
        const char* display;
    };
    // The blanks depend on the sign: a colon or question mark has one on both sides, a comma or
    // period just before it. Brackets are exchanged, "(" becoming ") ", and an empty separator
    // still gives two blanks.
    for (const Sep& s : {Sep{":", " : "}, Sep{"?", " ? "}, Sep{",", " ,"}, Sep{".", " ."}, Sep{"(", ") "},
                         Sep{")", "("}, Sep{"-", "- "}, Sep{"", "  "}}) {
        Block block({std::string("<sep>") + s.text, "</sep>"});
        // "X" stands for the text built so far; it must end up behind the separator.
        std::string T, D = "X";
        EXPECT_EQ(Reader(block).LoadSep(T, D, &dico), 1);
        EXPECT_EQ(D, std::string(s.display) + "X") << "separator '" << s.text << "'";
    }

    // In this direction the title's colon moves to the front, and the list elements get no dash,
    // neither in the display text nor in the raw text.
    Block list({"<lis>", "<tli>", "<textlibr>Titre", "</textlibr>", "</tli>", "<eli>", "<textlibr>un", "</textlibr>",
                "</eli>", "</lis>"});
    TFormatSheet sheet;
    EXPECT_EQ(Reader(list).LoadLis(sheet, &dico), 1);
    EXPECT_EQ(Texts(sheet.Lines), (Strings{" :  Titre ", " un "}));
    EXPECT_EQ(Texts(sheet.Lines.GetRawStrings()), (Strings{"$TL$Titre.", "$TL$un."}));
}

// Checks where the format of a paragraph comes from: its own format element, or a default when it
// has none.
TEST_F(CellTextTest, ParagraphFormats) {
    struct Case {
        Strings lines;
        TFormat format;
    };
    // The first number of a TFormat follows the attribute gras and the second italique. Without a
    // format element the paragraph is bold black, so the first row expects 1; an explicit "non"
    // turns that into 0.
    const Case cases[] = {
        {{"<par>", "<phrase code=12>", "</phrase>", "</par>"}, TFormat{1, 0, 0, 0, TColor::Black}},
        {{"<par>", "<formattexte gras=\"non\" italique=\"oui\" couleur=\"rougeclair\">", "</formattexte>",
          "<phrase code=12>", "</phrase>", "</par>"},
         TFormat{0, 1, 0, 0, TColor::LtRed}},
        // Without its closing line the format falls back to plain black; the paragraph is read.
        {{"<par>", "<formattexte gras=\"oui\">", "<phrase code=12>", "</phrase>", "</par>"},
         TFormat{0, 0, 0, 0, TColor::Black}},
    };
    for (const Case& c : cases) {
        Block block(c.lines);
        TFormatSheet sheet;
        // An assertion that stops the test, since the checks after it read the sheet's first
        // format.
        ASSERT_EQ(Reader(block).LoadParSheet(sheet, &dico), 1) << c.lines[1];
        EXPECT_EQ(m_Reader->GetIndex(), block.size());
        EXPECT_EQ(Texts(sheet.Lines), Strings{"Check the fuse."});
        ASSERT_EQ(sheet.GetNbFormats(), 1);
        EXPECT_EQ(sheet.GetFormat(0), c.format) << c.lines[1];
    }
}

// Checks that a list gives one line for its title and one for each element, with a format for
// every line.
TEST_F(CellTextTest, ListsGetATitleAndDashedElements) {
    Block block({"<lis>", "<tli>", "<formattexte italique=\"oui\">", "</formattexte>", "<phrase code=12>", "</phrase>",
                 "</tli>", "<eli>", "<textlibr>un", "</textlibr>", "</eli>", "<eli>", "<textlibr>AB", "</textlibr>",
                 "<sep>.", "</sep>", "</eli>", "</lis>", "<suite>"});
    TFormatSheet sheet;
    EXPECT_EQ(Reader(block).LoadLis(sheet, &dico), 1);
    EXPECT_EQ(m_Reader->GetIndex(), 18);
    // The period that ends the title's sentence is replaced by a colon and a blank, so "Check the
    // fuse." becomes "Check the fuse: ". The dash before an element is a piece of its own and
    // appears in the raw text as "$TL$-".
    EXPECT_EQ(Texts(sheet.Lines), (Strings{"Check the fuse: ", "- un ", "- AB . "}));
    EXPECT_EQ(Texts(sheet.Lines.GetRawStrings()), (Strings{"$PH$12", "$TL$-$TL$un.", "$TL$-$TL$AB.$TL$."}));
    ASSERT_EQ(sheet.GetNbFormats(), 3);
    // The title takes the italics of its own format element, and they do not carry over to the
    // elements after it.
    EXPECT_EQ(sheet.GetFormat(0).italic, 1);
    EXPECT_EQ(sheet.GetFormat(1), TFormat());

    Block title({"<tli>", "<textlibr>Essai", "</textlibr>", "</tli>"});
    TFormatSheet titled;
    EXPECT_EQ(Reader(title).LoadTli(titled, &dico), 1);
    EXPECT_EQ(Texts(titled.Lines), Strings{" Essai :"}) << "no period to replace: a colon is appended";

    // A list with nothing in it is valid and adds no line. One that has elements but no title is
    // refused, as the table of malformed blocks shows.
    Block empty({"<lis>", "</lis>"});
    TFormatSheet none;
    EXPECT_EQ(Reader(empty).LoadLis(none, &dico), 1);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(m_Reader->GetIndex(), 2);
}

// Checks the elements that name a file or a program kind, each of which ends with its own closing
// line.
TEST_F(CellTextTest, ImagesHelpAndLaunch) {
    Block bare({"<img nomfich=PHOTO.BMP>", "</img>"});
    // LoadImg hands over a plain pointer that the caller must delete, hence the unique_ptr around
    // the call.
    std::unique_ptr<Image> image(Reader(bare).LoadImg(&dico));
    ASSERT_NE(image, nullptr);
    // The name is searched for inside the path, so the check does not depend on the folder in
    // front of it.
    EXPECT_NE(image->Path.find("PHOTO.BMP"), std::string::npos);
    EXPECT_TRUE(image->Comments.IsEmpty());
    EXPECT_EQ(m_Reader->GetIndex(), 2);

    // Each paragraph of the legend becomes one comment line. The free text keeps its trailing
    // blank before the period, which gives "B .".
    Block legend({"<img nomfich=PHOTO.BMP>", "<legend>", "<par>", "<phrase code=12>", "</phrase>", "</par>", "<par>",
                  "<textlibr>B", "</textlibr>", "</par>", "</legend>", "</img>"});
    image.reset(Reader(legend).LoadImg(&dico));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Texts(image->Comments), (Strings{"Check the fuse.", "B ."}));

    // Any line other than a legend or the closing tag cannot follow the image line here, so the
    // result is null.
    Block other({"<img nomfich=PHOTO.BMP>", "<autre>"});
    EXPECT_EQ(Reader(other).LoadImg(&dico), nullptr);
    Block unsafe({"<img nomfich=..\\..\\PHOTO.BMP>", "</img>"});
    EXPECT_EQ(Reader(unsafe).LoadImg(&dico), nullptr) << "a name that leaves its folder";

    Block aide({"<aide nomfich=AIDE01>", "</aide>"});
    std::string help;
    EXPECT_EQ(Reader(aide).LoadAide(help), 1);
    EXPECT_EQ(help, "AIDE01");
    EXPECT_EQ(m_Reader->GetIndex(), 2);

    // The flag tells that the element was present, and it is set with or without a type. The
    // quotes around the type are not part of the value.
    Block lance({"<lance type=\"RZM\">", "</lance>"});
    Lance launch;
    EXPECT_EQ(Reader(lance).LoadLance(launch), 1);
    EXPECT_EQ(launch.Flag, 1);
    EXPECT_EQ(launch.Type, "RZM");
    Block untyped({"<lance>", "</lance>"});
    Lance plain;
    EXPECT_EQ(Reader(untyped).LoadLance(plain), 1);
    EXPECT_EQ(plain.Flag, 1);
    EXPECT_EQ(plain.Type, "UNDEFINED") << "no type attribute";
}

// Reads one menu that holds a title, two free-standing choices, a group with a header and a group
// without.
TEST_F(CellTextTest, MenuBodies) {
    Block block({"<mlien>",
                 "<mltitre>",
                 "<textlibr>Choix",
                 "</textlibr>",
                 "</mltitre>",
                 "<mitem numfich=ARBRE01>",
                 "<par>",
                 "<formattexte gras=\"non\">",
                 "</formattexte>",
                 "<phrase code=12>",
                 "</phrase>",
                 "</par>",
                 "<aide nomfich=AIDE01>",
                 "</aide>",
                 "</mitem>",
                 "<mitemcell destl=12 destc=3>",
                 "<par>",
                 "<textlibr>Saut",
                 "</textlibr>",
                 "</par>",
                 "</mitemcell>",
                 "<liaison>",
                 "<par>",
                 "<textlibr>Groupe",
                 "</textlibr>",
                 "</par>",
                 "<mitem nomfich=A2>",
                 "<par>",
                 "</par>",
                 "</mitem>",
                 "<mitemcell>",
                 "<par>",
                 "</par>",
                 "</mitemcell>",
                 "</liaison>",
                 "<liaison>",
                 "<mitem nomfich=A3>",
                 "<par>",
                 "</par>",
                 "</mitem>",
                 "</liaison>",
                 "</mlien>"});
    MenuOne menu;
    // Stops the test on failure, because the code below indexes into the items.
    ASSERT_EQ(Reader(block).LoadMultiLien(menu, &dico), 1);
    EXPECT_EQ(m_Reader->GetIndex(), block.size());
    // The title gets no sentence end, unlike a paragraph: compare " Choix " with "Groupe ."
    // further down.
    EXPECT_EQ(Texts(menu.title), Strings{" Choix "});
    EXPECT_EQ(Texts(menu.title.GetRawStrings()), Strings{"$TL$Choix."});
    // One plain item, one cell item, three entries from the first group (its header counts as an
    // item) and one from the second make six.
    ASSERT_EQ(menu.items.GetItemsInContainer(), 6);

    const BasicElt& item = *menu.items[0];
    // The file name comes from numfich here and from nomfich in the last item; both attributes
    // fill the same field.
    EXPECT_EQ(item.file_name, "ARBRE01");
    EXPECT_EQ(Texts(item.lines), Strings{"Check the fuse."});
    EXPECT_EQ(Texts(item.lines.GetRawStrings()), Strings{"$PH$12"});
    ASSERT_TRUE(item.help);
    EXPECT_EQ(item.help->texte, "AIDE01");
    // The paragraph's format sets the weight of the item: gras="non" gives 0, while the next item,
    // which has no format, is bold.
    EXPECT_EQ(item.bold, 0);

    // A cell item leads to a place instead of a file: destc fills the column and destl the line,
    // both kept as text.
    const BasicElt& cell = *menu.items[1];
    EXPECT_EQ(cell.file_name, "");
    EXPECT_EQ(cell.dest_col, "3");
    EXPECT_EQ(cell.dest_line, "12");
    EXPECT_EQ(cell.bold, 1);
    EXPECT_FALSE(cell.help);

    // A group with its header: fixed, first choice, last.
    struct Flags {
        int fixed, first, last;
    };
    // Rows 0 and 1 lie outside a group and have no flags. In the first group the header is fixed
    // but is not the first choice; that is the item after it. The single choice of the second
    // group is first and last at once.
    const Flags flags[] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(menu.items[i]->fixed, flags[i].fixed) << i;
        EXPECT_EQ(menu.items[i]->first_choice, flags[i].first) << i;
        EXPECT_EQ(menu.items[i]->last, flags[i].last) << i;
    }
    EXPECT_EQ(Texts(menu.items[2]->lines), Strings{"Groupe ."});
    EXPECT_EQ(menu.items[4]->dest_col, "") << "no destination attributes";
    EXPECT_EQ(menu.items[4]->dest_line, "");
    EXPECT_EQ(menu.items[5]->file_name, "A3") << "a group without header has no fixed item";

    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("LoadMultiLien - Begin"), std::string::npos);
    EXPECT_NE(debug.find("LoadMultiLien - End"), std::string::npos);
}

// Runs each reader on cut or wrongly nested blocks: it must return -1 and must not move its index
// past the end.
TEST_F(CellTextTest, MalformedElementsFailWithinTheirBlock) {
    // These small functions give the readers one common signature for the table; the output
    // objects are local because the failure code is what counts.
    const auto par = [](Tree_Textual_Methods& r, TDictionnaire** d) {
        ListString out;
        return r.LoadParLines(out, d);
    };
    const auto sheet = [](Tree_Textual_Methods& r, TDictionnaire** d) {
        TFormatSheet out;
        return r.LoadParSheet(out, d);
    };
    // LoadParElement picks the reader by the tag of the current line, so this one serves phrases,
    // free texts, separators and encoded texts.
    const auto element = [](Tree_Textual_Methods& r, TDictionnaire** d) {
        std::string T, D;
        return r.LoadParElement(T, D, d);
    };
    const auto lis = [](Tree_Textual_Methods& r, TDictionnaire** d) {
        TFormatSheet out;
        return r.LoadLis(out, d);
    };
    const auto mltitre = [](Tree_Textual_Methods& r, TDictionnaire** d) {
        ListString out;
        return r.LoadMlTitre(out, d);
    };
    // Turns the pointer of LoadImg into the 1 or -1 of the other readers, and frees an image that
    // was made after all.
    const auto img = [](Tree_Textual_Methods& r, TDictionnaire** d) {
        std::unique_ptr<Image> image(r.LoadImg(d));
        return image ? 1 : -1;
    };
    // The dictionary parameter has no name because this reader takes none; it is there to fit the
    // signature.
    const auto aide = [](Tree_Textual_Methods& r, TDictionnaire**) {
        std::string out;
        return r.LoadAide(out);
    };
    const auto lance = [](Tree_Textual_Methods& r, TDictionnaire**) {
        Lance out;
        return r.LoadLance(out);
    };
    const auto menu = [](Tree_Textual_Methods& r, TDictionnaire** d) {
        MenuOne out;
        return r.LoadMultiLien(out, d);
    };
    const auto liaison = [](Tree_Textual_Methods& r, TDictionnaire** d) {
        MenuOne out;
        return r.LoadLiaison(out, d);
    };
    const auto fonct = [](Tree_Textual_Methods& r, TDictionnaire**) {
        StringArray out;
        return r.LoadFonct(out);
    };
    const auto legend = [](Tree_Textual_Methods& r, TDictionnaire** d) {
        ListString out;
        return r.LoadLegend(out, d);
    };
    struct Case {
        const char* what;
        ReaderCall read;
        Strings lines;
    };
    // The blocks break off at different depths: right after the opening line, inside a nested
    // element, or just before the closing tag. Others have a foreign tag where a closing one is
    // due.
    const Case cases[] = {
        {"paragraph without </par>", par, {"<par>", "<phrase code=12>", "</phrase>"}},
        {"paragraph of one line", par, {"<par>"}},
        {"paragraph with an unknown element", par, {"<par>", "<b>gras", "</par>"}},
        {"paragraph whose phrase is not closed", par, {"<par>", "<phrase code=12>", "</par>"}},
        {"format and paragraph cut", sheet, {"<par>", "<formattexte gras=\"oui\">"}},
        {"phrase cut after its line", element, {"<phrase code=7>"}},
        {"phrase cut inside its parameters", element, {"<phrase code=7>", "<param>A", "</param>"}},
        {"parameter without </param>", element, {"<phrase code=7>", "<param>A", "</phrase>"}},
        {"free text without closing", element, {"<textlibr>ABC", "<sep>,"}},
        {"free text at the end", element, {"<textlibr>ABC"}},
        {"separator at the end", element, {"<sep>,"}},
        {"encoded text without closing", element, {"<encodedtext>@TA", "</par>"}},
        {"list without </lis>", lis, {"<lis>", "<tli>", "</tli>", "<eli>", "</eli>"}},
        {"list without its title", lis, {"<lis>", "<eli>", "</eli>", "</lis>"}},
        {"list title cut", lis, {"<lis>", "<tli>", "<textlibr>T", "</textlibr>"}},
        {"list element cut", lis, {"<lis>", "<tli>", "</tli>", "<eli>", "<sep>"}},
        {"menu title cut", mltitre, {"<mltitre>", "<textlibr>T", "</textlibr>"}},
        {"image legend without </legend>", img, {"<img nomfich=A.BMP>", "<legend>", "<par>", "</par>", "</img>"}},
        {"image legend cut", img, {"<img nomfich=A.BMP>", "<legend>", "<par>"}},
        {"image at the end", img, {"<img nomfich=A.BMP>"}},
        {"help without </aide>", aide, {"<aide nomfich=A>"}},
        {"launch without </lance>", lance, {"<lance type=\"X\">", "<autre>"}},
        {"menu without </mlien>", menu, {"<mlien>", "<mitem nomfich=A>", "<par>", "</par>", "</mitem>"}},
        {"menu title without closing", menu, {"<mlien>", "<mltitre>", "</mlien>"}},
        {"menu item without </mitem>", menu, {"<mlien>", "<mitem nomfich=A>", "<par>", "</par>", "</mlien>"}},
        {"menu item without paragraph end", menu, {"<mlien>", "<mitemcell destl=1 destc=2>", "<par>"}},
        {"menu item help cut", menu, {"<mlien>", "<mitem nomfich=A>", "<par>", "</par>", "<aide nomfich=H>"}},
        {"menu of stray lines only", menu, {"<mlien>", "<autre>", "<encore>"}},
        {"group without </liaison>", liaison, {"<liaison>", "<mitem nomfich=A>", "<par>", "</par>", "</mitem>"}},
        {"group header cut", liaison, {"<liaison>", "<par>", "<textlibr>T"}},
        {"function without </fonct>", fonct, {"<fonct>F"}},
        {"legend without paragraph", legend, {"<legend>", "</legend>"}},
        {"legend without </legend>", legend, {"<legend>", "<par>", "</par>"}},
    };
    // The label is printed with a failure. An index equal to the block's size is allowed, as it
    // means the reader ran out of lines.
    for (const Case& c : cases) {
        Block block(c.lines);
        Tree_Textual_Methods& reader = Reader(block);
        EXPECT_EQ(c.read(reader, &dico), -1) << c.what;
        EXPECT_LE(reader.GetIndex(), block.size()) << c.what;
    }

    // Without a dictionary the phrases are empty; without a block nothing is read.
    Block phrase({"<par>", "<phrase code=12>", "</phrase>", "</par>"});
    ListString out;
    // The dictionary argument itself is null here, not a pointer to a null dictionary. The
    // paragraph still succeeds, and just its sentence end is left.
    EXPECT_EQ(Reader(phrase).LoadParLines(out, nullptr), 1);
    EXPECT_EQ(Texts(out), Strings{"."});
    // This reader never gets a block, so both ways of reporting failure are checked: -1 and a null
    // image.
    Tree_Textual_Methods empty;
    EXPECT_EQ(empty.LoadParLines(out, &dico), -1);
    EXPECT_EQ(empty.LoadImg(&dico), nullptr);
}
