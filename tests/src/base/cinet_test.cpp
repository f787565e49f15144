// Web links: the address chosen from the setup and the launcher's values, and the browser started
// with it as its one argument.
#include "base/CInet.h"

#include "base/CModeRZ2000.h"
#include "forms/globaldata.h"
#include "runtime/paths.h"
#include "runtime/process.h"
#include "support/installation.h"
#include "support/launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Ends with a line break so that each test can append its own NAVIGATEUR line. The addresses end
// differently on purpose: after "?x=1" the parameters must be joined with "&", while after a bare
// "?" they follow directly.
const char* const kSetup = "URLKELMONIX=http://schemas/\n"
                           "URLVESK=http://vesk/\n"
                           "URLKELMONIX_INDEPENDANT=http://indep/?x=1\n"
                           "URLKELMONIX_HORSKZN=http://hors/?\n"
                           "URLKELMONIX_KZN=http://kzn/?\n"
                           "UrlPvnTRIVO=http://trivo/\n"
                           "FileConfRZO=C:\\RZO\\CONF.INI\n";

// Gives each test a setup with a script in place of the browser, so the argument can be read back
// from a file.
class CInetTest : public InstallationTest {
protected:
    void SetUp() override {
        // The browser writes each argument it got on a line of its own.
        inst.WriteFile("EXE/browser.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > opened.txt\n");
        // The script must be executable to be started. It writes opened.txt to its current
        // directory, so the link has to start it in the directory the test reads from.
        ASSERT_EQ(::chmod((inst.Root() + "/EXE/browser.sh").c_str(), 0755), 0);
        inst.WriteSetup(std::string(kSetup) + "NAVIGATEUR=EXE\\browser.sh\n");
    }
    // The global data and the mode object outlive a test, so values set in one would otherwise
    // reach the next.
    void TearDown() override {
        ZORVANE_GlobalExternalData::gObj()->Reset();
        CModeRZ2000::FreeInstance();
    }
    // Runs the link and answers what the browser got.
    std::string Open(CInet& link) {
        // The last process id is taken before and after Execute; if it has not changed, nothing
        // was started. Otherwise the script must finish before its file is read, or the text could
        // be missing or left from an earlier run.
        const int before = rt::LastStartedProcess();
        link.Execute();
        const int pid = rt::LastStartedProcess();
        if (pid == before) return "(not started)";
        rt::WaitProcess(pid);
        return inst.ReadFile("opened.txt");
    }
};

TEST_F(CInetTest, TheAddressFollowsTheModeTheKeyTheLauncherAndTheCategory) {
    // Parameters appear only when both language and vehicle are known; the VIN may come from the
    // context when the launcher gives none. Values are percent-encoded as UTF-8: "A B&C" becomes
    // "A%20B%26C", and "VF1#x=1" becomes "VF1%23x%3D1", which also shows that a launcher value may
    // itself contain "=".
    struct Case {
        const char* name;
        int independant;
        const char* launcher;
        const char* category; // null: no configuration file
        const char* contextVin;
        // Null means that no setter is called, so the link keeps its initial key.
        void (CInet::*setter)();
        bool parameters;
        // The line break comes from the script, one per argument. An empty text therefore means
        // that the browser ran without any argument; an empty argument would still have left a
        // line break.
        const char* opened;
    } cases[] = {
        {"independent repair information", 1, "", nullptr, "", &CInet::setURLVesk, false, "http://indep/?x=1\n"},
        {"repair information", 0, "", nullptr, "", &CInet::setURLVesk, false, "http://vesk/\n"},
        {"no language: bare address", 0, "ppsVehArchi=V1,shtNoVin=VF1", "outsideKZN", "", &CInet::setURLKelmonix, true,
         "http://schemas/\n"},
        {"no vehicle: bare address", 0, "shtNoVin=VF1,shtLangueRZO=FR", "outsideKZN", "", &CInet::setURLKelmonix, true,
         "http://schemas/\n"},
        {"independant category", 0, "ppsVehArchi=V1,shtNoVin=VF1,shtLangueRZO=FR", "independant", "",
         &CInet::setURLKelmonix, true, "http://indep/?x=1&shtLangue=FR&shtNoVehicule=V1&shtNoVin=VF1\n"},
        {"outside the network", 0, "ppsVehArchi=V1,shtNoVin=VF1,shtLangueRZO=FR", "outsideKZN", "",
         &CInet::setURLKelmonix, true, "http://hors/?shtLangue=FR&shtNoVehicule=V1&shtNoVin=VF1\n"},
        {"dealer network", 0, "ppsVehArchi=V1,shtNoVin=VF1,shtLangueRZO=FR", "", "", &CInet::setURLKelmonix, true,
         "http://kzn/?shtLangue=FR&shtNoVehicule=V1&shtNoVin=VF1\n"},
        {"no configuration file", 0, "ppsVehArchi=V1,shtNoVin=VF1,shtLangueRZO=FR", nullptr, "", &CInet::setURLKelmonix,
         true, "http://kzn/?shtLangue=FR&shtNoVehicule=V1&shtNoVin=VF1\n"},
        {"the context's VIN", 0, "ppsVehArchi=V1,shtLangueRZO=FR", "outsideKZN", "VF7CTX", &CInet::setURLKelmonix, true,
         "http://hors/?shtLangue=FR&shtNoVehicule=V1&shtNoVin=VF7CTX\n"},
        {"values are encoded", 0, "ppsVehArchi=A B&C,shtNoVin=VF1#x=1,shtLangueRZO=FR é", "outsideKZN", "",
         &CInet::setURLKelmonix, true,
         "http://hors/?shtLangue=FR%20%C3%A9&shtNoVehicule=A%20B%26C&shtNoVin=VF1%23x%3D1\n"},
        {"parameters only for the wiring diagrams", 0, "ppsVehArchi=V1,shtNoVin=VF1,shtLangueRZO=FR", "outsideKZN", "",
         &CInet::setUrlPvnTrivo, true, "http://trivo/\n"},
        {"no setter: the key \"=\"", 0, "", nullptr, "", nullptr, false, ""},
    };
    for (const Case& c : cases) {
        // The context is shared by all cases, so each one writes its values again, even the empty
        // ones.
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetIndependant(c.independant);
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetVIN(c.contextVin);
        StoreLauncherList(c.launcher);
        // Removes the file of the previous case, so that a null category really means no file. An
        // empty category still writes one, with an empty value.
        rt::RemoveFile("C:\\RZO\\CONF.INI");
        if (c.category) inst.WriteFile("C/RZO/CONF.INI", std::string("[RZO]\r\nurlCategoryId=") + c.category + "\r\n");
        CInet link;
        if (c.setter) (link.*c.setter)();
        // Called after the setter, and also for the UrlPvnTRIVO link, where it must add nothing to
        // the address.
        if (c.parameters) link.SetKelmonixParametres();
        EXPECT_EQ(Open(link), c.opened) << c.name;
    }
    // Checked once after the loop: none of the cases, not even the one without a key, may show a
    // message.
    EXPECT_TRUE(inst.Display().MessageBoxes().empty());
}

TEST_F(CInetTest, TheKelmonixKeyIsTheOneTheScreensCompareWith) {
    std::string key;
    CInet link;
    link.getClefURLKelmonix(key);
    link.setURLKelmonix();
    // After the setter, GetURL answers the name of the setup key, not the address found under it.
    EXPECT_EQ(key, link.GetURL());
    EXPECT_EQ(key, "URLKELMONIX");
}

TEST_F(CInetTest, ABrowserThatCannotStartIsReported) {
    // Covers both forms of the setting: a bare program name and a full path that does not exist.
    for (const char* browser : {"NAVIGATEUR=no-such-browser-rz\n", "NAVIGATEUR=C:\\NOPE\\IEXPLORE.EXE\n"}) {
        inst.WriteSetup(std::string(kSetup) + browser);
        // Forgets the message of the previous round, so that exactly one is expected each time.
        inst.Display().Clear();
        CInet link;
        link.setURLVesk();
        EXPECT_EQ(Open(link), "(not started)");
        // Stops the test here when the count is wrong, because the next lines read the first
        // message.
        ASSERT_EQ(inst.Display().MessageBoxes().size(), 1u) << browser;
        EXPECT_EQ(inst.Display().MessageBoxes()[0].text, "ShellExecute erreur: 0");
        EXPECT_EQ(inst.Display().MessageBoxes()[0].caption, "Erreur");
    }
}

} // namespace
