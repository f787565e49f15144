/*
 * Checks that a gzip file of the installation decodes into a separate file, and that a stream that
 * is damaged, cut short or too long once decoded gives 0 and an empty path. Decode runs the whole
 * cycle for the tests: it writes the content, lists the root folder, decodes, reads the text back
 * and removes the decoded file. Comparing the root listing before and after tells whether anything
 * was left behind.
 */
#include "files/decode.h"

#include "runtime/paths.h"
#include "support/gzip.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class DecodeTest : public InstallationTest {
protected:
    // The decoding of that content: its result, and the text decoded (empty on failure).
    struct Decoded {
        int result = -1;
        std::string text;
        bool leftOver = true; // the root holds more after the removal than before the decoding
    };
    Decoded Decode(const std::string& content, long long maxLength = kMaxTreeTextLength) {
        inst.WriteFile("DATA/TEP/tree.S", content);
        // Listed after tree.S is written, so the folders made for it stand in both listings and
        // only what the decoding leaves can make them differ.
        const std::vector<std::string> before = rt::ListFolder("");
        Decoded d;
        std::string path;
        d.result = DecodeFichier("DATA\\TEP\\tree.S", path, maxLength);
        if (d.result == 1) {
            EXPECT_FALSE(path.empty());
            EXPECT_TRUE(rt::ReadWholeFile(path, d.text)) << path;
        } else {
            EXPECT_TRUE(path.empty());
        }
        // Called after a refusal too, with an empty path, so a partial file left by a refused
        // stream still shows in the comparison.
        RemoveDecodedFile(path);
        d.leftOver = rt::ListFolder("") != before;
        return d;
    }
};

TEST_F(DecodeTest, DecodesAGzipFileIntoAPrivateFileRemovedAfterwards) {
    std::string text = "<arbdiag numfich=menu0001>\r\n<cel>\r\n</cel>\r\n";
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i) + " é\r\n"; // more than one chunk of the decoder
    const Decoded d = Decode(GzipText(text));
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.text, text);
    EXPECT_FALSE(d.leftOver);
}

TEST_F(DecodeTest, RefusesWhatIsNotOneSoundGzipStream) {
    const std::string whole = GzipText("<arbdiag numfich=menu0001>\r\n<cel>\r\n</cel>\r\n");
    std::string badCheck = whole;
    // A gzip stream ends with 4 bytes of CRC and 4 of length, so size - 6 is the third CRC byte.
    badCheck[badCheck.size() - 6] ^= 0x55; // the CRC of the text
    std::string badData = whole;
    badData[12] ^= 0x7F;
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"plain text", "<arbdiag numfich=menu0001>\r\n<cel>\r\n</cel>\r\n"},
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"header only", whole.substr(0, 10)},
        {"bad check value", badCheck},
        {"bad data", badData},
    };
    for (const auto& c : cases) {
        const Decoded d = Decode(c.content);
        EXPECT_EQ(d.result, 0) << c.what;
        EXPECT_FALSE(d.leftOver) << c.what;
    }
}

TEST_F(DecodeTest, AMissingFileDecodesToNothing) {
    const std::vector<std::string> before = rt::ListFolder("");
    // Starts non-empty, so the empty path checked below proves that a failure clears it.
    std::string path = "x";
    EXPECT_EQ(DecodeFichier("DATA\\TEP\\none.S", path), 0);
    EXPECT_EQ(path, "");
    EXPECT_EQ(rt::ListFolder(""), before);
    RemoveDecodedFile("");
}

} // namespace

TEST_F(DecodeTest, AStreamThatDecodesToMoreThanTheLimitIsRefused) {
    // A few megabytes of line ends shrink to a few kilobytes.
    const std::string lineEnds(4 << 20, '\n');
    const std::string gzip = GzipText(lineEnds);
    // Under 65536 bytes, the compressed file fits the 1 << 20 limit, so that refusal can only come
    // from the decoded length.
    ASSERT_LT(gzip.size(), 64u << 10);
    const long long length = static_cast<long long>(lineEnds.size());
    const struct {
        long long limit;
        int result;
    } cases[] = {{length, 1}, {length - 1, 0}, {1 << 20, 0}, {0, 0}};
    // The limit is inclusive: 4194304 line ends pass with a limit of 4194304 and are refused with
    // 4194303.
    for (const auto& c : cases) {
        const Decoded d = Decode(gzip, c.limit);
        EXPECT_EQ(d.result, c.result) << c.limit;
        EXPECT_EQ(d.text.size(), c.result ? lineEnds.size() : 0u) << c.limit;
        EXPECT_FALSE(d.leftOver) << c.limit;
    }
    EXPECT_EQ(kMaxTreeTextLength, 64LL << 20);
}
