/*
 * Checks that a sheet keeps its lines and their formats in step when it is filled, copied,
 * appended to and flushed. Formats belong to lines by index, so most checks compare the two counts
 * and then the format at a given position. A separate list of raw lines follows SetLines and
 * copies, but not Append or Flush.
 */
#include "base/FormatSheet.h"

#include <gtest/gtest.h>

namespace {

ListString Lines(std::initializer_list<const char*> texts) {
    ListString list;
    for (const char* t : texts)
        list.Add(t);
    return list;
}

// Closes each line with "|", so that line boundaries and empty lines show in one comparison.
std::string Text(const TFormatSheet& sheet) {
    std::string text;
    for (int i = 0; i < sheet.Lines.GetItemsInContainer(); ++i)
        text += *sheet.Lines[i] + "|";
    return text;
}

const TFormat kDefault{};
// The order is bold, italic, large, underline, colour, the same as the arguments of AddFormat.
const TFormat kRedItalic{0, 1, 0, 1, TColor(192, 0, 0)};

TEST(FormatSheetTest, SetLinesGivesEveryLineTheDefaultFormat) {
    EXPECT_EQ(kDefault, (TFormat{1, 0, 0, 0, TColor::Black}));
    TFormatSheet sheet;
    EXPECT_EQ(sheet.IsEmpty(), 1);
    EXPECT_EQ(sheet.SetLines(Lines({"a", "b", "c"})), 3);
    EXPECT_EQ(sheet.GetNbFormats(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sheet.GetFormat(i), kDefault);
    EXPECT_EQ(sheet.Lines.GetRawStrings().GetItemsInContainer(), 3);

    for (int i = 0; i < 2; ++i)
        sheet.AddFormat(0, 1, 0, 1, TColor(192, 0, 0));
    EXPECT_EQ(sheet.SetLines(Lines({"d", "e"})), 2); // 3 lines and 5 formats before
    EXPECT_EQ(Text(sheet), "d|e|");
    EXPECT_EQ(sheet.GetNbFormats(), 2);
    EXPECT_EQ(sheet.GetFormat(1), kDefault);
    // The raw line carries the "$TL$" mark, while the line in the sheet is just "e".
    EXPECT_EQ(*sheet.Lines.GetRawStrings()[1], "$TL$e");
}

TEST(FormatSheetTest, AddFormatStoresFlagsAsZeroOrOne) {
    TFormatSheet sheet;
    // Any value other than zero is stored as 1, so 7, -1 and 2 compare equal to a plain flag.
    EXPECT_EQ(sheet.AddFormat(7, -1, 2, 0, TColor::LtBlue), 1);
    const TFormat& f = sheet.GetFormat(0);
    EXPECT_EQ(f.bold, 1);
    EXPECT_EQ(f.italic, 1);
    EXPECT_EQ(f.large, 1);
    EXPECT_EQ(f.underline, 0);
    EXPECT_EQ(f.colour, TColor::LtBlue);
}

TEST(FormatSheetTest, CopiesAppendsAndFlushes) {
    TFormatSheet source;
    source.SetLines(Lines({"1", "2", "3", "4"}));
    source.AddFormat(0, 0, 0, 0, TColor::Black); // a fifth format beyond the lines is not copied
    TFormatSheet other;
    other.Lines.Add("x");
    other.AddFormat(0, 1, 0, 1, TColor(192, 0, 0));

    TFormatSheet target;
    target.SetLines(Lines({"old", "old"}));
    target = source;
    EXPECT_EQ(Text(target), "1|2|3|4|");
    EXPECT_EQ(target.GetNbFormats(), 4);
    EXPECT_EQ(target.Lines.GetRawStrings().GetItemsInContainer(), 4);

    target.Append(other);
    EXPECT_EQ(Text(target), "1|2|3|4|x|");
    EXPECT_EQ(target.GetNbFormats(), 5);
    EXPECT_EQ(target.GetFormat(4), kRedItalic);
    EXPECT_EQ(target.Lines.GetRawStrings().GetItemsInContainer(), 4); // no raw line for appended lines

    target.Append(target);
    EXPECT_EQ(Text(target), "1|2|3|4|x|1|2|3|4|x|");
    EXPECT_EQ(target.GetFormat(9), kRedItalic);

    // Lines put in the list directly have no format of their own: copies give them the default.
    other.Lines.Add("y");
    const TFormatSheet copy(other);
    EXPECT_EQ(copy.GetNbFormats(), 2);
    EXPECT_EQ(copy.GetFormat(0), kRedItalic);
    EXPECT_EQ(copy.GetFormat(1), kDefault);

    target.Flush();
    EXPECT_EQ(target.IsEmpty(), 1);
    EXPECT_EQ(target.GetNbFormats(), 0);
    EXPECT_EQ(target.Lines.GetRawStrings().GetItemsInContainer(), 4); // the raw lines stay
}

} // namespace
