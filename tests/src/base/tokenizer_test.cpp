/*
 * Checks how CTokenizer cuts a text into a CTokens, the trace that CTokens writes, and the answer
 * of CVersionChecker. The tokenizer holds the separator and appends to the CTokens it is given, so
 * one CTokens can gather several texts. Its room is fixed at MAX_TOKENS; further tokens are
 * dropped, and both the result of Tokenize and IsTruncated tell of it.
 */
#include "base/Tokenizer.h"
#include "base/VersionChecker.h"

#include "runtime/debug.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

Strings All(const CTokens& tokens) {
    Strings out;
    for (int i = 0; i < tokens.GetNumberOfTokens(); ++i)
        out.push_back(tokens.GetToken(i));
    return out;
}
} // namespace

// The separator is matched as a whole from the left: in "a___b" the first two underscores are used
// up and the third stays in "_b", while the single one in "a_b" cuts nothing.
TEST(CTokenizer, CutsAtEverySeparatorAndSkipsEmptyTokens) {
    const std::pair<const char*, Strings> cases[] = {
        {"a__b__c", {"a", "b", "c"}},
        {"a__b__", {"a", "b"}},
        {"__a", {"a"}},
        {"a____b", {"a", "b"}},
        {"a_b", {"a_b"}},
        {"", {}},
        {"____", {}},
        {"a___b", {"a", "_b"}},
    };
    const CTokenizer tokenizer("__");
    for (const auto& [text, expected] : cases) {
        CTokens tokens;
        EXPECT_EQ(tokenizer.Tokenize(text, tokens), 1);
        EXPECT_EQ(All(tokens), expected) << text;
    }
}

TEST(CTokenizer, AppendsToTheTokensAlreadyThere) {
    CTokens tokens;
    CTokenizer("__").Tokenize("x__y", tokens);
    CTokenizer copy("/");
    copy = CTokenizer("__");
    copy.Tokenize("z", tokens);
    EXPECT_EQ(All(tokens), (Strings{"x", "y", "z"}));
    CTokens other(tokens);
    EXPECT_EQ(All(other), (Strings{"x", "y", "z"}));
}

TEST(CTokenizer, TokensPastTheFixedCountAreReportedNotWritten) {
    std::string text = "p1";
    // Builds p1 to p13 against room for eleven: index 10 holds p11, index 11 gives "".
    for (int i = 2; i <= 13; ++i)
        text += "__p" + std::to_string(i);
    CTokens tokens;
    EXPECT_EQ(CTokenizer("__").Tokenize(text, tokens), 0);
    EXPECT_EQ(tokens.GetNumberOfTokens(), CTokens::MAX_TOKENS);
    EXPECT_EQ(tokens.GetToken(10), "p11");
    EXPECT_EQ(tokens.GetToken(11), "");
    EXPECT_EQ(tokens.IsTruncated(), 1);
    EXPECT_EQ(tokens.Add("more"), 0);

    CTokens copy;
    copy = tokens;
    EXPECT_EQ(copy.GetNumberOfTokens(), CTokens::MAX_TOKENS);
    EXPECT_EQ(copy.IsTruncated(), 1) << "a copy of cut-short tokens is cut short too";

    CTokens exact;
    // Cut before "__p12", the text fills the room exactly, which does not count as truncated.
    EXPECT_EQ(CTokenizer("__").Tokenize(text.substr(0, text.find("__p12")), exact), 1);
    EXPECT_EQ(exact.GetNumberOfTokens(), 11);
    EXPECT_EQ(exact.IsTruncated(), 0);
}

TEST(CTokenizer, EmptySeparatorGivesTheWholeText) {
    CTokens tokens;
    EXPECT_EQ(CTokenizer("").Tokenize("abc", tokens), 1);
    EXPECT_EQ(All(tokens), (Strings{"abc"}));
}

TEST(CTokens, CountIsTracedWithEachQuery) {
    TestInstallation inst;
    CTokens tokens;
    CTokenizer("__").Tokenize("a__b", tokens);
    // Capture starts after Tokenize and one query follows, so one trace line is expected.
    rt::StartDebugCapture();
    EXPECT_EQ(tokens.GetNumberOfTokens(), 2);
    EXPECT_EQ(inst.Debug(), "CTokens::GetNumberOfTokens() : 2\n\n");
}

TEST(CVersionChecker, LeavesTheVersionAsGiven) {
    CVersionChecker checker;
    std::string version;
    EXPECT_EQ(checker.GetVersion(version), 1);
    EXPECT_EQ(version, "");
}
