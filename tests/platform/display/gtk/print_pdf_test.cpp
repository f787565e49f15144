// Printing with the GTK display: a print job becomes a PDF of the print folder, read back with
// pdfinfo and pdftotext, and goes to the printer through lp when the setup names one.
#include "display/gtk/pdf_print.h"
#include "runtime/paths.h"
#include "runtime/process.h"
#include "runtime/text.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The output of a command run on a file (UTF-8).
std::string Output(const std::string& command, const std::string& file) {
    std::string out;
    const std::string line = command + " '" + file + "' 2>/dev/null";
    if (std::FILE* p = ::popen(line.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

class PrintPdfTest : public InstallationTest {
protected:
    void SetUp() override {
        m_sPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // A fake lp first on the PATH: it writes its arguments and ends with the code of the file "code".
        const std::string bin = inst.Root() + "/bin";
        inst.WriteFile("bin/lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + inst.Root() + "/lp-args'\nexit $(cat '" +
                                     inst.Root() + "/code' 2>/dev/null || echo 0)\n");
        std::filesystem::permissions(bin + "/lp", std::filesystem::perms::owner_all);
        ::setenv("PATH", (bin + ":" + m_sPath).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", m_sPath.c_str(), 1); }

    static rt::PrintJob Job(int lines) {
        rt::PrintJob job;
        job.title = "Trace de session";
        job.subtitle = "Véhicule de démonstration";
        job.header = "14/12/2026 10:00";
        for (int i = 1; i <= lines; ++i) {
            rt::PrintedLine line;
            line.text = "Ligne n° " + std::to_string(i) + " : éèàç";
            line.flags = i % 10 == 0 ? 16 : (i % 7 == 0 ? 1 : 0);
            job.lines.push_back(line);
        }
        return job;
    }

    std::string m_sPath;
};

TEST_F(PrintPdfTest, AccentedLinesOnSeveralPages) {
    inst.WriteSetup("PATH_IMPRESSION=SORTIE\\\n");
    std::string file;
    ASSERT_EQ(gtkdisplay::PrintJobToPdf(Job(150), file), 1);
    EXPECT_EQ(file.rfind("SORTIE\\impression-", 0), 0u) << file;
    const std::string path = rt::RealPath(file);
    ASSERT_TRUE(rt::FileExists(file));
    const std::string info = Output("pdfinfo", path);
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 5) << info;
    const std::string text = Output("pdftotext -layout", path + "' '-");
    EXPECT_NE(text.find(rt::Cp1252ToUtf8("Ligne n° 1 : éèàç")), std::string::npos) << text;
    EXPECT_NE(text.find(rt::Cp1252ToUtf8("Ligne n° 149 : éèàç")), std::string::npos);
    EXPECT_EQ(Count(text, "Trace de session"), 5);
    EXPECT_EQ(Count(text, "14/12/2026 10:00"), 5);
    // No printer named: lp does not run, the PDF stays.
    EXPECT_FALSE(inst.Exists("lp-args"));
    // A second job goes to a new file.
    std::string second;
    ASSERT_EQ(gtkdisplay::PrintJobToPdf(Job(1), second), 1);
    EXPECT_NE(second, file);
    EXPECT_TRUE(rt::FileExists(file));
}

TEST_F(PrintPdfTest, ThePrinterOfTheSetupReceivesTheFile) {
    inst.WriteSetup("IMPRIMANTE=Atelier B\n");
    std::string file;
    ASSERT_EQ(gtkdisplay::PrintJobToPdf(Job(3), file), 1);
    EXPECT_EQ(file.rfind("IMPRESSION\\impression-", 0), 0u) << file;
    EXPECT_EQ(inst.ReadFile("lp-args"), "-d\nAtelier B\n" + rt::RealPath(file) + "\n");
    // lp failing: not printed, the PDF kept.
    inst.WriteFile("code", "3");
    ASSERT_EQ(gtkdisplay::PrintJobToPdf(Job(3), file), 0);
    EXPECT_TRUE(rt::FileExists(file));
}

// Without a printer the PDF is all there is: the message names the file where it is kept.
TEST_F(PrintPdfTest, ADocumentKeptAsPdfIsNamedToTheTechnician) {
    struct Case {
        const char* setup;
        const char* printer;
    } cases[] = {{"", ""}, {"IMPRIMANTE=  \n", ""}, {"IMPRIMANTE= Atelier B \n", "Atelier B"}};
    for (const Case& c : cases) {
        inst.WriteSetup(c.setup);
        EXPECT_EQ(gtkdisplay::NamedPrinter(), c.printer) << c.setup;
    }
    EXPECT_EQ(gtkdisplay::KeptAsPdfMessage("IMPRESSION\\impression-1.pdf"),
              "Le document est enregistré dans le fichier " + rt::RealPath("IMPRESSION\\impression-1.pdf") + ".");
    EXPECT_EQ(gtkdisplay::PrintCaption(), "Impression");
    // In the dictionary's language once the technician has chosen one.
    inst.WriteFile("DICO/THESAUGB.DBZ", "84165\tPrinting\n998170\tThe document is saved in the file *.\n");
    inst.WriteSetup("Langue=GB\n");
    EXPECT_EQ(gtkdisplay::KeptAsPdfMessage("IMPRESSION\\impression-1.pdf"),
              "The document is saved in the file " + rt::RealPath("IMPRESSION\\impression-1.pdf") + ".");
    EXPECT_EQ(gtkdisplay::PrintCaption(), "Printing");
}

TEST_F(PrintPdfTest, RightToLeftJobs) {
    rt::PrintJob job = Job(2);
    job.rightToLeft = true;
    std::string file;
    ASSERT_EQ(gtkdisplay::PrintJobToPdf(job, file), 1);
    EXPECT_NE(Output("pdftotext", rt::RealPath(file) + "' '-").find("Ligne n"), std::string::npos);
}

} // namespace
