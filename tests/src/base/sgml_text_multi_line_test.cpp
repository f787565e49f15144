/*
 * Checks blocks of tagged text lines, the helpers that read a tag, and the image record. A block
 * stores pointers to lines owned by the caller, so the tests keep their buffers alive and compare
 * addresses to show that copies share them. String versions of a line are made from the text as it
 * is at the time of the call. Print results and the answers for null or out-of-range input are
 * checked as well.
 */
#include "base/SGMLTextMultiLine.h"

#include "runtime/text.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

TEST(SGMLTextMultiLine, TagToNodeTypeNamesTheCellType) {
    // The tag must stand at the very start and in small letters; a leading blank or capitals give
    // NOTYPE.
    const std::pair<const char*, const char*> cases[] = {
        {"<act poslig=1>", "ACT"},
        {"<result>", "RES"},
        {"<debut>", "FIRST"},
        {"<mlien>", "MULTI"},
        {"<lien>", "LIEN"},
        {"<sarbre nomfich=x>", "SOUS ARBRE"},
        {"<test>", "TEST"},
        {"<titrearbre>", "TITRE ARBRE"},
        {"<TEST>", "NOTYPE"},
        {" <act>", "NOTYPE"},
        {"", "NOTYPE"},
        {nullptr, "NOTYPE"},
    };
    for (const auto& [line, type] : cases) {
        // The preset value shows that the type is written even for a null line.
        std::string got = "unset";
        TagToNodeType(line, got);
        EXPECT_EQ(got, type) << (line ? line : "null");
    }
}

TEST(SGMLTextMultiLine, ClosingTagOfAnOpeningLine) {
    // The slash goes in after the first character, even when that is a blank or a closing bracket.
    // Attributes after a blank or tab are dropped, and a missing end is supplied, so <cel becomes
    // </cel>.
    const std::pair<const char*, const char*> cases[] = {
        {"<appl x=1>", "</appl>"},
        {"<debut poslig=2 poscol=3>", "</debut>"},
        {"<vide>", "</vide>"},
        {"<act\tposlig=1>", "</act>"},
        {"<cel", "</cel>"},
        {" <act>", " /<act>>"},
        {">x", ">/x>"},
    };
    for (const auto& [line, closing] : cases) {
        std::string out;
        EXPECT_TRUE(ClosingTagOf(line, out)) << line;
        EXPECT_EQ(out, closing) << line;
    }
    std::string untouched = "kept";
    // Empty and null lines return false and leave the output string as it was.
    EXPECT_FALSE(ClosingTagOf("", untouched));
    EXPECT_FALSE(ClosingTagOf(nullptr, untouched));
    EXPECT_EQ(untouched, "kept");
}

TEST(SGMLTextMultiLine, LinesAreBorrowedAndTestedByPrefix) {
    char open[] = "<lien poslig=2>", body[] = "<vide>", close[] = "</lien>";
    SGMLTextMultiLine block;
    EXPECT_EQ(block.AddLine(__FILE__, __LINE__, open), 0);
    block.AddLine(__FILE__, __LINE__, body);
    // AddLine returns the index of the new line, so the third one gives 2.
    EXPECT_EQ(block.AddLine(__FILE__, __LINE__, close), 2);
    EXPECT_EQ(block.GetNbLines(), 3);
    EXPECT_EQ(block.GetLine(1), body);
    EXPECT_EQ(block.GetLine(3), nullptr);

    EXPECT_EQ(block.LineStartsWith(2, "</lien"), 1);
    EXPECT_EQ(block.LineStartsWith(2, "</LIEN"), 0);
    // An index past the end answers 0 even for the empty prefix, which a real line matches.
    EXPECT_EQ(block.LineStartsWith(3, ""), 0);
    EXPECT_EQ(block.LineStartsWith(0, ""), 1);
    EXPECT_EQ(block.AnyLineStartsWith("<vide>"), 1);
    EXPECT_EQ(block.AnyLineStartsWith("<img"), 0);
    std::string type;
    block.GetNodeType(type);
    EXPECT_EQ(type, "LIEN");

    SGMLTextMultiLine copy(block);
    EXPECT_EQ(copy.GetLine(2), close) << "the copy shares the lines";
    // Copying an empty block returns -1 but still drops the three lines held before.
    EXPECT_EQ(copy.Copy(SGMLTextMultiLine()), -1);
    EXPECT_EQ(copy.GetNbLines(), 0);
    ParTextual par(block);
    EXPECT_EQ(par.GetLine(0), open);
    // Clearing the block leaves par with its three lines, so each has its own list of pointers
    // even though the texts are shared.
    block.Clear();
    EXPECT_EQ(block.GetNbLines(), 0);
    EXPECT_EQ(par.GetNbLines(), 3);
}

TEST(SGMLTextMultiLine, LineStringsFollowTheTextNotTheAddress) {
    // The buffer is larger than its first text, because longer ones are written into it below.
    char line[32] = "<act>";
    char other[] = "<test>";
    SGMLTextMultiLine block;
    block.AddLine(__FILE__, __LINE__, line);
    block.AddLine(__FILE__, __LINE__, other);
    EXPECT_EQ(block.GetLineString(0), "<act>");
    // A string remembered by address alone would still say <act> here.
    std::strcpy(line, "<result>"); // the buffer is reused at the same address
    EXPECT_EQ(block.GetLineString(0), "<result>");
    EXPECT_EQ(block.GetLineString(1), "<test>");
    EXPECT_EQ(block.GetLineString(7), "");

    block.Clear();
    block.AddLine(__FILE__, __LINE__, other);
    EXPECT_EQ(block.GetLineString(0), "<test>") << "a refilled block gives its new line";

    EXPECT_EQ(CharToString(line), "<result>");
    std::strcpy(line, "<debut>");
    EXPECT_EQ(CharToString(line), "<debut>");
    const std::string longText(300, 'x');
    // Texts of 128 and 300 characters must come back at full length.
    EXPECT_EQ(CharToString(std::string(128, 'y').c_str()).size(), 128u);
    EXPECT_EQ(CharToString(longText.c_str()), longText);
    EXPECT_EQ(CharToString(nullptr), "");
}

TEST(SGMLTextMultiLine, PrintsItsLinesBetweenMarks) {
    char a[] = "<par>", b[] = "</par>";
    SGMLTextMultiLine block;
    block.AddLine(__FILE__, __LINE__, a);
    block.AddLine(__FILE__, __LINE__, b);
    std::ostringstream os;
    EXPECT_EQ(block.Print(&os), 1);
    EXPECT_EQ(os.str(), " FROM CLASS SGMLTextMULTILine\n<par>|</par>|END FROM CLASS SGMLTextMULTILINE\n");
    EXPECT_EQ(block.Print(nullptr), -1);
}

TEST(Image, CopyCompareAndPrint) {
    Image image;
    image.Path = "C:\\IMG\\MOTEUR.BMP";
    image.Comments.Add("Vue de face");
    image.Format = 2;

    Image copy;
    EXPECT_EQ(copy = image, 1);
    EXPECT_TRUE(copy == image);
    // Only the case of the path changes, so the result depends on the switch in force during the
    // comparison.
    copy.Path = "c:\\img\\moteur.bmp";
    {
        rt::CaseSwitchGuard sensitive(true);
        EXPECT_TRUE(copy != image);
    }
    {
        rt::CaseSwitchGuard insensitive(false);
        EXPECT_TRUE(copy == image);
    }
    Image other(image);
    // A different format alone is enough to make two images unequal.
    other.Format = 0;
    EXPECT_TRUE(other != image);

    std::ostringstream os;
    EXPECT_EQ(image.Print(&os), 1);
    EXPECT_EQ(os.str(),
              "From Class IMAGE \nC:\\IMG\\MOTEUR.BMP\nFormat 2\nComments Vue de face\nEnd from Class IMAGE \n");
    // Without a stream an image returns 0, whereas a text block returns -1.
    EXPECT_EQ(image.Print(nullptr), 0);
}
