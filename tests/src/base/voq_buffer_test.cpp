/*
 * Checks a line reader over a file loaded as one block, then the time-of-day difference and its
 * way to the error output. VoqBuffer::LoadFile brings the bytes in, and GetNextLine hands out
 * pointers into that block line by line until it answers null. Elapsed time is tested on a virtual
 * clock, so that exact values can be expected.
 */
#include "base/TEOutput.h"
#include "base/VoqBuffer.h"

#include "runtime/clock.h"
#include "support/installation.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

Strings AllLines(VoqBuffer& buffer) {
    Strings out;
    // Only null ends the loop. An empty line comes back as a pointer to an empty text and is kept.
    while (const char* line = buffer.GetNextLine())
        out.push_back(line);
    return out;
}

class VoqBufferTest : public InstallationTest {};
} // namespace

TEST_F(VoqBufferTest, EveryLineEndEndsALineAndTheLastLineIsHandedOut) {
    struct Case {
        std::string bytes;
        Strings lines;
    };
    // A carriage return directly followed by a line feed is one end; otherwise each of the two
    // characters ends a line by itself. So CR CR LF and LF CR both leave an empty line in between.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"\r\na\r\n", {"", "a"}},
        {"ab\rcd\r", {"ab", "cd"}},
        {"ab\ncd\n", {"ab", "cd"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"x", {"x"}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases) {
        inst.WriteFile("tree.s", c.bytes);
        VoqBuffer buffer;
        ASSERT_EQ(buffer.LoadFile("tree.s"), 1);
        // Counted before reading, so counting must leave the read position at the top for AllLines
        // to see the whole file.
        EXPECT_EQ(buffer.CountLines(), static_cast<int>(c.lines.size()));
        EXPECT_EQ(AllLines(buffer), c.lines) << testing::PrintToString(c.bytes);
        EXPECT_EQ(buffer.GetNextLine(), nullptr) << "stays exhausted";
    }
}

TEST_F(VoqBufferTest, LinesStayInPlaceInTheBlock) {
    inst.WriteFile("tree.s", "<arbdiag>\r\n<cel>\n</cel>");
    VoqBuffer buffer;
    ASSERT_EQ(buffer.LoadFile("tree.s"), 1);
    std::vector<char*> lines;
    while (char* line = buffer.GetNextLine())
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    // Every line is still readable after the whole file was handed out, one block apart.
    EXPECT_STREQ(lines[0], "<arbdiag>");
    EXPECT_STREQ(lines[1], "<cel>");
    EXPECT_STREQ(lines[2], "</cel>");
    // The 9 characters of the first line plus CR LF make 11; the 5 of the second plus a single LF
    // make 6.
    EXPECT_EQ(lines[1] - lines[0], 11);
    EXPECT_EQ(lines[2] - lines[1], 6);
}

TEST_F(VoqBufferTest, BlockIsAPowerOfTwoWithRoomForTheEnd) {
    // The sizes fit the smallest power of two that holds the length plus 3: 13 needs 16 and gets
    // 16, while 14 needs 17 and gets 32.
    const std::pair<size_t, int> cases[] = {{0, 4}, {1, 4}, {2, 8}, {13, 16}, {14, 32}};
    for (const auto& [length, size] : cases) {
        inst.WriteFile("f.txt", std::string(length, 'x'));
        VoqBuffer buffer;
        ASSERT_EQ(buffer.LoadFile("f.txt"), 1);
        EXPECT_EQ(buffer.GetSize(), size) << length;
    }
}

TEST_F(VoqBufferTest, AFileThatCannotBeReadKeepsThePreviousBlock) {
    inst.WriteFile("tree.s", "a\r\nb\r\nc");
    // Writing a file below folder.s makes folder.s a directory: a name that exists but cannot be
    // loaded as a file.
    inst.WriteFile("folder.s/inside", "");
    VoqBuffer buffer;
    ASSERT_EQ(buffer.LoadFile("tree.s"), 1);
    EXPECT_STREQ(buffer.GetNextLine(), "a");
    EXPECT_EQ(buffer.LoadFile("missing.s"), 0);
    // A failed load replaces the file name but neither the block nor the read position, so b and c
    // still follow.
    EXPECT_EQ(buffer.GetFileName(), "missing.s");
    EXPECT_EQ(buffer.LoadFile("folder.s"), 0);
    EXPECT_EQ(AllLines(buffer), (Strings{"b", "c"}));

    buffer.Free();
    EXPECT_EQ(buffer.GetNextLine(), nullptr);
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_EQ(buffer.LoadFile("missing.s"), 0);
    EXPECT_EQ(buffer.GetNextLine(), nullptr);
}

TEST_F(VoqBufferTest, ANewLoadStartsAgainAtTheTop) {
    inst.WriteFile("one.s", "1a\r\n1b\r\n");
    inst.WriteFile("two.s", "2a\r\n");
    VoqBuffer buffer;
    ASSERT_EQ(buffer.LoadFile("one.s"), 1);
    EXPECT_STREQ(buffer.GetNextLine(), "1a");
    ASSERT_EQ(buffer.LoadFile("two.s"), 1);
    EXPECT_EQ(AllLines(buffer), (Strings{"2a"}));
}

TEST(TimeOfDay, DifferenceInSecondsWithHundredths) {
    TimeOfDay a, b;
    a.Hours = 10, a.Seconds = 1, a.Hundredths = 50;
    b.Hours = 10, b.Hundredths = 25;
    // 10:00:01.50 minus 10:00:00.25.
    EXPECT_DOUBLE_EQ(static_cast<double>(TimeDiffSeconds(a, b)), 1.25);

    TimeOfDay afterMidnight, beforeMidnight;
    afterMidnight.Seconds = 2;
    beforeMidnight.Hours = 23, beforeMidnight.Minutes = 59, beforeMidnight.Seconds = 59;
    // There is no wrap at midnight: 2 seconds minus 86399 gives -86397, so a caller measuring
    // across midnight gets a negative time.
    EXPECT_DOUBLE_EQ(static_cast<double>(TimeDiffSeconds(afterMidnight, beforeMidnight)), -86397.0);
}

namespace {
struct RealRecorder : TEOutput {
    // Keeps a reference, so the vector has to outlive the recorder.
    explicit RealRecorder(std::vector<float>& into) : values(into) {}
    void WriteReal(float value) override { values.push_back(value); }
    std::vector<float>& values;
};
} // namespace

TEST_F(VoqBufferTest, ElapsedTimeFollowsTheClockToTheErrorOutput) {
    rt::SetVirtualWallTime(1767600000 + 3600 * 5 + 59); // 13:00:59 UTC
    const TimeOfDay start = GetTimeOfDay();
    EXPECT_EQ(start.Hours, 13);
    EXPECT_EQ(start.Minutes, 0);
    EXPECT_EQ(start.Seconds, 59);
    // 1250 milliseconds take the clock to 13:01:00.25, so the difference has to carry over the
    // minute.
    rt::AdvanceClock(1250);
    EXPECT_DOUBLE_EQ(static_cast<double>(TimeDiffSeconds(GetTimeOfDay(), start)), 1.25);

    std::vector<float> written;
    TEOutput holder;
    g_pTEOutputSink = new RealRecorder(written);
    OutputElapsedTime(start);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_FLOAT_EQ(written[0], 1.25f);
    delete g_pTEOutputSink;
    // A delete does not clear the pointer it is given, so the null has to come from the sink's
    // destructor.
    EXPECT_EQ(g_pTEOutputSink, nullptr);
}
