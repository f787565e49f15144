// The assistance exchange launcher: the exchange file's layout and parameters, the number claimed,
// the zip of the trace texts, the vehicle code looked up, and the launcher started with the
// exchange file or, when it cannot start, the message and no file left behind.
#include "assist/COska.h"
#include "files/gatha.h"
#include "runtime/paths.h"
#include "runtime/process.h"
#include "support/databases.h"
#include "support/screen.h"
#include "tracelib/tracelib.h"
#include "winlib/textwindow.h"
#include "winlib/version.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// The names of the files of a zip, read from its central directory.
std::vector<std::string> ZipNames(const std::string& bytes) {
    std::vector<std::string> names;
    // In the zip format each central directory entry opens with this signature, so every hit is
    // taken as one file. The search resumes just past the signature, and a file without any gives
    // an empty list.
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
        // The fixed part of an entry is 46 bytes long. A shorter tail ends the walk here, before
        // bytes 28 and 29 are read beyond the end of the string.
        if (at + 46 > bytes.size()) break;
        // The name's length is a little-endian 16-bit number: 0x0C then 0x00 gives 12, the length
        // of "TraceTXT.TXT". The casts keep a byte of 0x80 or more from being sign-extended where
        // char is signed.
        const size_t length = static_cast<unsigned char>(bytes[at + 28]) | static_cast<unsigned char>(bytes[at + 29])
                                                                               << 8;
        names.push_back(bytes.substr(at + 46, length));
    }
    return names;
}

// Gives each test a demo installation, an open trace and a shell script standing as the launcher.
// A test runs a request through Execute, then checks what was left on disk: the exchange file, the
// zip, args.txt and the debug log.
class OskaTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        // Must be read before the first WriteSetup, which builds on this copy and not on the file.
        // A test can so call WriteSetup again and replace the language and launcher without piling
        // up a second QUORBEX line.
        m_sSetup = inst.ReadFile("setup.ini");
        WriteSetup("FR");
        // The launcher records its arguments.
        inst.WriteFile("EXE/launcher.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n");
        // Without the execute permission the script could not be started as a program.
        ASSERT_EQ(::chmod((inst.Root() + "/EXE/launcher.sh").c_str(), 0755), 0);
        StartTrace();
    }
    void TearDown() override {
        EndTrace(0);
        CGATHA32_clearFiles();
    }

    // The demo's setup with that interface language and that launcher.
    void WriteSetup(const std::string& language, const std::string& launcher = "EXE\\launcher.sh") {
        std::string setup = m_sSetup;
        const size_t at = setup.find("Langue=FR");
        // Without the marker, the replace below would throw std::out_of_range. The assertion only
        // leaves this helper, not the test that called it.
        ASSERT_NE(at, std::string::npos);
        // 9 is the length of "Langue=FR", so "GB" turns the whole entry into "Langue=GB".
        setup.replace(at, 9, "Langue=" + language);
        inst.WriteSetup(setup + "QUORBEX=" + launcher + "\n");
    }

    static void StartTrace() {
        ASSERT_EQ(NewTrace(), 1);
        StoreHeading(TRH_DATE, "14/12/2026");
        StoreHeading(TRH_TIME, "10:00");
        SetTraceInfoVehicule("DEMO BERLINE", "1234567", "VF1TRACE000000001", "45000");
        Store(1, 9, "DEBUT", 0);
        Store(3, 5, "@P82519-THESAU", 0);
        Store(1, 9, "FIN", 0);
    }

    // Runs the launcher's request. When the launcher cannot start, its message is read and closed
    // with Enter; otherwise the launcher is waited for.
    void Execute(const std::string& vehicleId, const std::string& vin, const std::string& km, int dam, int context,
                 bool launcherFails = false) {
        if (launcherFails) {
            // Both steps are set up before execute is called, since the message appears during
            // that call. The text is copied first, because Enter then closes the window that holds
            // it.
            WhenOnTop<TStandardTextWindow>([this](TStandardTextWindow& w) { m_Messages.push_back(w.GetMessage()); });
            Press(VK_RETURN);
        }
        oska.execute(vehicleId, vin, km, dam, context, nullptr);
        if (!launcherFails) {
            // The script writes args.txt in a process of its own. Reading that file before the
            // process has ended would be a race.
            EXPECT_EQ(rt::WaitProcess(rt::LastStartedProcess()), 0);
        }
    }

    // The native path, as CUR_TRACE_FILE holds it. Exchange reads the same folder, but by its path
    // under the test installation.
    static std::string Zip(const std::string& id) { return rt::RealPath("C:\\TESK2000\\oska" + id + ".zip"); }
    std::string Exchange(const std::string& id = "0000") const {
        return inst.ReadFile("C/TESK2000/oska" + id + ".xml");
    }

    // The Name/Value pairs of the exchange file.
    static std::vector<std::pair<std::string, std::string>> Parameters(const std::string& xml) {
        std::vector<std::pair<std::string, std::string>> pairs;
        // Tabs and line ends are part of the pattern, so a parameter laid out differently is not
        // collected and the comparison with the expected pairs fails.
        const std::string open = "\t\t\t<Parameter>\r\n\t\t\t\t<Name>";
        for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
            const size_t nameStart = at + open.size();
            const size_t nameEnd = xml.find("</Name>", nameStart);
            // 7 is the length of "<Value>". For an empty value the start and the end coincide, and
            // the pair is kept with "".
            const size_t valueStart = xml.find("<Value>", nameEnd) + 7;
            const size_t valueEnd = xml.find("</Value>", valueStart);
            pairs.emplace_back(xml.substr(nameStart, nameEnd - nameStart),
                               xml.substr(valueStart, valueEnd - valueStart));
        }
        return pairs;
    }

    std::string m_sSetup;
    std::vector<std::string> m_Messages;
    // A member, so that a test can still ask for the number and whether it was claimed once
    // Execute has returned.
    COska oska;
};

TEST_F(OskaTest, TheExchangeFileIsLaidOutLineByLineAndHandedToTheLauncher) {
    Execute("", "VF1ABCDEFGH123456", "12345", 7654321, 1);
    EXPECT_TRUE(m_Messages.empty());
    const std::string zip = "C:\\TESK2000\\oska0000.zip";
    // The version and the zip's real path are spliced in because they depend on the build and on
    // where the installation lies. All the rest is compared byte for byte.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
        "<!DOCTYPE KMFFileExchange SYSTEM \"KMFFileExchange.dtd\">\r\n"
        "<KMFFileExchange>\r\n"
        "\t<Header>\r\n"
        "\t\t<Flow>\r\n"
        "\t\t\t<From>\r\n"
        "\t\t\t\t<Application>\r\n"
        "\t\t\t\t\t<Name>RZ2000</Name>\r\n"
        "\t\t\t\t\t<Version>" +
        GetVersionVisu() +
        "</Version>\r\n"
        "\t\t\t\t</Application>\r\n"
        "\t\t\t</From>\r\n"
        "\t\t</Flow>\r\n"
        "\t</Header>\r\n"
        "\t<Body>\r\n"
        "\t\t<Input>\r\n"
        "\t\t\t<Parameter>\r\n\t\t\t\t<Name>CONTEXT</Name>\r\n\t\t\t\t<Value>quorbex</Value>\r\n"
        "\t\t\t</Parameter>\r\n"
        "\t\t\t<Parameter>\r\n\t\t\t\t<Name>VEH_TYPE</Name>\r\n\t\t\t\t<Value></Value>\r\n"
        "\t\t\t</Parameter>\r\n"
        "\t\t\t<Parameter>\r\n\t\t\t\t<Name>VEH_VIN</Name>\r\n"
        "\t\t\t\t<Value>VF1ABCDEFGH123456</Value>\r\n"
        "\t\t\t</Parameter>\r\n"
        "\t\t\t<Parameter>\r\n\t\t\t\t<Name>VEH_KM</Name>\r\n\t\t\t\t<Value>12345</Value>\r\n"
        "\t\t\t</Parameter>\r\n"
        "\t\t\t<Parameter>\r\n\t\t\t\t<Name>VEH_DAM</Name>\r\n\t\t\t\t<Value>7654321</Value>\r\n"
        "\t\t\t</Parameter>\r\n"
        "\t\t\t<Parameter>\r\n\t\t\t\t<Name>CUR_TRACE_FILE</Name>\r\n"
        "\t\t\t\t<Value>" +
        rt::RealPath(zip) +
        "</Value>\r\n"
        "\t\t\t</Parameter>\r\n"
        "\t\t</Input>\r\n"
        "\t</Body>\r\n"
        "</KMFFileExchange>\r\n";
    EXPECT_EQ(Exchange(), expected);
    // The launcher got the exchange file, as one argument; both files stay for it.
    EXPECT_EQ(inst.ReadFile("args.txt"), rt::RealPath("C:\\TESK2000\\oska0000.xml") + "\n");
    std::string bytes;
    ASSERT_TRUE(rt::ReadWholeFile(zip, bytes));
    // The order of the entries counts too, as the two vectors are compared element by element.
    EXPECT_EQ(ZipNames(bytes), (std::vector<std::string>{"TraceTXT.TXT", "TraceGB.TXT", "TraceS0.xml"}));
    // The sources of the zip are gone.
    for (const char* name : {"TraceTXT.TXT", "TraceGB.TXT", "TraceS0.xml", "traceta.xml"})
        EXPECT_FALSE(inst.Exists(std::string("TRACES/") + name)) << name;
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("Lancement OSKA : C:\\TESK2000\\oska0000.xml\n"), std::string::npos) << debug;
    EXPECT_NE(debug.find("Taille du fichier zip : "), std::string::npos);
    // No vehicle identifier: no lookup.
    EXPECT_EQ(debug.find("Code pays : "), std::string::npos);
}

TEST_F(OskaTest, ParametersFollowTheRequest) {
    const struct {
        const char* vehicleId;
        const char* km;
        int dam;
        int context;
        std::vector<std::pair<std::string, std::string>> expected;
    } cases[] = {
        // Mileage empty and DAM 0: neither pair; context 2 is unknown.
        {"", "", 0, 2, {{"CONTEXT", "inconnu"}, {"VEH_TYPE", ""}, {"VEH_VIN", "VF1"}, {"CUR_TRACE_FILE", Zip("0000")}}},
        // The vehicle type upper-cased, looked up for the workshop's platform.
        {"zk",
         "",
         12,
         3,
         {{"CONTEXT", "complement"},
          {"VEH_TYPE", "ZK-IMA"},
          {"VEH_VIN", "VF1"},
          {"VEH_DAM", "12"},
          {"CUR_TRACE_FILE", Zip("0000")}}},
        // A type the application does not know: VEH_TYPE is written empty.
        {"Z9",
         "10",
         0,
         5,
         {{"CONTEXT", "inconnu"},
          {"VEH_TYPE", ""},
          {"VEH_VIN", "VF1"},
          {"VEH_KM", "10"},
          {"CUR_TRACE_FILE", Zip("0000")}}},
    };
    // The country and language are in lower case here, while the log checked at the end shows them
    // as FR. The file must exist before the first request that carries a vehicle identifier.
    inst.WriteFile("DATA/NAME/INFOPDV.INI", "[INFOPDV]\r\nPays=fr\r\nLangue=fr\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vehicleId);
        // Frees number 0000 again, which every expected zip path names. The zip of the case before
        // stays, as the exchange file alone decides whether a number is free.
        rt::RemoveFile("C:\\TESK2000\\oska0000.xml");
        COska one;
        one.execute(c.vehicleId, "VF1", c.km, c.dam, c.context, nullptr);
        EXPECT_EQ(rt::WaitProcess(rt::LastStartedProcess()), 0);
        EXPECT_EQ(Parameters(Exchange()), c.expected);
    }
    const std::string debug = inst.Debug();
    // One search over four joined lines also proves that they follow each other in this order.
    EXPECT_NE(debug.find("Code pays : FR\nCode langue : FR\nPlateforme : PF_FRANCE\nCode appli : APV_FR\n"),
              std::string::npos)
        << debug;
}

TEST_F(OskaTest, TextsAreEscapedAndWhatLatin1CannotHoldIsACharacterReference) {
    // Byte 0x80 is the euro sign in Windows-1252 and has no place in Latin-1, hence &#8364;
    // (U+20AC), while 0xE9 goes through unchanged. The line break and the control character 0x01
    // are dropped, leaving Z right after 0xE9.
    Execute("", "VF1<A&B>\x80\xE9\r\n\x01Z", "1 000 km", 0, 1);
    const std::string xml = Exchange();
    EXPECT_NE(xml.find("<Value>VF1&lt;A&amp;B&gt;&#8364;\xE9Z</Value>\r\n"), std::string::npos) << xml;
    // The mileage is written as the text it came as: neither the space nor the unit is removed.
    EXPECT_NE(xml.find("<Value>1 000 km</Value>\r\n"), std::string::npos) << xml;
}

TEST_F(OskaTest, TheFirstFreeNumberIsClaimedAndAnEnglishInterfaceZipsTwoFiles) {
    // Only exchange files are planted, without their zips: that is enough to make 0000 and 0001
    // count as taken.
    inst.WriteFile("C/TESK2000/oska0000.xml", "first");
    inst.WriteFile("C/TESK2000/oska0001.xml", "second");
    WriteSetup("GB");
    Execute("", "VF1", "", 0, 1);
    EXPECT_EQ(oska.GetId(), "0002");
    EXPECT_EQ(Exchange("0000"), "first");
    EXPECT_EQ(Exchange("0001"), "second");
    EXPECT_NE(Exchange("0002").find("<Value>" + Zip("0002") + "</Value>"), std::string::npos);
    std::string bytes;
    ASSERT_TRUE(rt::ReadWholeFile("C:\\TESK2000\\oska0002.zip", bytes));
    EXPECT_EQ(ZipNames(bytes), (std::vector<std::string>{"TraceTXT.TXT", "TraceS0.xml"}));
}

TEST_F(OskaTest, AMissingLauncherShowsTheMessageAndLeavesNoExchangeFile) {
    WriteSetup("FR", "C:\\APP\\kmf\\bin\\absent.exe");
    // The last argument keeps Execute from waiting for a process that was never started.
    Execute("", "VF1", "10", 5, 1, true);
    ASSERT_EQ(m_Messages.size(), 1u);
    EXPECT_EQ(m_Messages[0], "Le programme d'échange avec l'assistance ne peut pas démarrer.");
    EXPECT_FALSE(inst.Exists("C/TESK2000/oska0000.xml"));
    EXPECT_FALSE(inst.Exists("C/TESK2000/oska0000.zip"));
    EXPECT_FALSE(inst.Exists("args.txt"));
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("Lancement OSKA Echec : C:\\TESK2000\\oska0000.xml\n"), std::string::npos) << debug;
    // A single search, so the exchange file has to be logged as removed directly before the zip.
    EXPECT_NE(debug.find("Suppresion du fichier : C:\\TESK2000\\oska0000.xml\n"
                         "Suppresion du fichier : C:\\TESK2000\\oska0000.zip\n"),
              std::string::npos)
        << debug;
    EXPECT_EQ(screen::TopWindowAs<TStandardTextWindow>(), nullptr);
}

TEST_F(OskaTest, WithEveryNumberTakenNothingIsOverwrittenNorStarted) {
    // Fills all 10000 numbers. %04d pads them to four digits, so 7 becomes oska0007.xml, the form
    // in which the launcher's request looks for them.
    for (int n = 0; n <= 9999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "C/TESK2000/oska%04d.xml", n);
        inst.WriteFile(name, "taken");
    }
    // A zip that belongs to someone else under the last number tried. Cleaning up by number alone
    // after the failure would delete it.
    inst.WriteFile("C/TESK2000/oska9999.zip", "someone's zip");
    Execute("", "VF1", "10", 5, 1, true);
    // The number stays at the last one tried even though it was not obtained, so only IdClaimed
    // tells whether the files under it belong to this request.
    EXPECT_EQ(oska.GetId(), "9999");
    EXPECT_FALSE(oska.IdClaimed());
    ASSERT_EQ(m_Messages.size(), 1u);
    EXPECT_EQ(Exchange("9999"), "taken");
    EXPECT_EQ(inst.ReadFile("C/TESK2000/oska9999.zip"), "someone's zip");
    EXPECT_FALSE(inst.Exists("args.txt"));
    // The trace texts were not even made.
    EXPECT_FALSE(inst.Exists("TRACES/TraceTXT.TXT"));
}

} // namespace
