/*
 * Checks the journal logger by writing a journal file and reading its XML back. One shared
 * instance is created, given a code page by init, filled by push and written by toXml. It outlives
 * a test unless destroyed, so each test ends by doing that.
 */
#include "support/installation.h"
#include "xml/XmlJddLogger48.h"

#include <gtest/gtest.h>

namespace {

class XmlJddLoggerTest : public InstallationTest {
protected:
    void TearDown() override { XmlJddLogger48::destroyInstance(); }
};

TEST_F(XmlJddLoggerTest, TextsAreConvertedFromTheirCodePageAndEscaped) {
    struct Case {
        int codePage;
        std::string label;
        std::string expected; // UTF-8, escaped
    };
    // The label literals are split after a hexadecimal escape because a following "b" would be
    // read as one more digit. Quotes stay plain in element text, and the control character becomes
    // a space.
    const Case cases[] = {
        {1252,
         "D\xE9"
         "bit <air> & \"eau\"",
         "D\xC3\xA9"
         "bit &lt;air&gt; &amp; \"eau\""},
        {1251, "\xC4\xE0", "\xD0\x94\xD0\xB0"},
        {1250, "\x8A", "\xC5\xA0"},
        {9999, "\xE9", "\xC3\xA9"}, // unknown: read as 1252
        {1252,
         std::string("a\x01"
                     "b"),
         "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        XmlJddLogger48* logger = XmlJddLogger48::createInstance();
        EXPECT_EQ(XmlJddLogger48::createInstance(), logger);
        logger->init(c.codePage);
        logger->push("1", "1000", c.label);
        ASSERT_EQ(logger->LineCount(), 1u);
        ASSERT_EQ(logger->toXml("OUT\\journal.xml"), 1);
        const std::string xml = inst.ReadFile("OUT/journal.xml");
        EXPECT_NE(xml.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<ligne statut=\"1\" km=\"1000\">" + c.expected + "</ligne>"), std::string::npos) << xml;
        // The next case then starts from a new instance, not from this one's code page and lines.
        XmlJddLogger48::destroyInstance();
    }
}

TEST_F(XmlJddLoggerTest, InitStartsANewJournal) {
    XmlJddLogger48* logger = XmlJddLogger48::createInstance();
    logger->init(1252);
    logger->push("", "", "a");
    logger->push("", "", "b");
    logger->init(1252);
    EXPECT_EQ(logger->LineCount(), 0u);
    ASSERT_EQ(logger->toXml("journal.xml"), 1);
    // An empty journal is still written, with a line count of 0.
    EXPECT_NE(inst.ReadFile("journal.xml").find("nbLignes=\"0\""), std::string::npos);
}

} // namespace
