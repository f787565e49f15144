/*
 * Gives the screen tests a ready environment: a French dictionary and a setup file written into a
 * private installation, a visible parent window, and a virtual clock. SetUp writes the files first
 * and then creates the window. A test that needs other settings calls Setup again with its extra
 * lines, which rewrites the setup file and discards the loaded phrases and the report manager.
 * TearDown undoes what outlives a test, namely the manager, the loaded report writer and the
 * phrases.
 */
#pragma once
// The preparation screens on the headless display: a private installation with the report
// folders, a small dictionary, a plain frame as the parent, and a fresh report manager.
#include "phrases/phrases.h"
#include "pvn_support.h"
#include "support/screen.h"

#include <string>

// One entry per line: number, tab, text, newline. The star in the km and miles phrases marks where
// the figure goes, so 24901 with 12345 reads "km : 12345". Tests spell those two out in full, so a
// change here must be made there too; many other texts are compared through Phrase and may vary
// freely.
inline constexpr const char* kPVNDictionary = "473\tOui\n"
                                              "14053\tNon\n"
                                              "24901\tkm : *\n"
                                              "28494\tmiles : *\n"
                                              "45043\tVéhicule\n"
                                              "55331\tSite\n"
                                              "104792\tKilométrage\n"
                                              "107239\tIdentification\n"
                                              "112741\tVIN\n"
                                              "115185\tNom de compte-rendu illisible\n"
                                              "124356\tAppuyez sur Entrée pour valider\n"
                                              "127864\tSaisissez l'identification\n"
                                              "127867\tLes lignes * sont obligatoires\n"
                                              "127868\tNom du préparateur *\n"
                                              "127869\tPrénom du préparateur *\n"
                                              "127870\tSite du préparateur *\n"
                                              "127878\tDommages\n"
                                              "127879\tSaisissez les codes dommage\n"
                                              "127880\tValidez chaque code par *\n"
                                              "127881\tTerminez par *\n"
                                              "128148\tNouveau code\n"
                                              "130455\tIdentification DCU\n"
                                              "130463\tTechnicien\n"
                                              "132827\tAucun compte-rendu\n"
                                              "135883\tNuméro OPR\n"
                                              "135904\tDemande de campagne\n"
                                              "139270\tAppuyez sur Entrée une fois la préparation faite\n"
                                              "139276\tPréparation manuelle\n"
                                              "139278\tLe numéro OPR est sur la fiche\n"
                                              "140754\tCampagne de modernisation\n"
                                              "141114\tIl compte les jours\n"
                                              "145405\tSans objet\n";

class PVNScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        Setup("");
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        // Forms take this window as their parent. The fatal check stops the set-up if it cannot be
        // created.
        ASSERT_TRUE(main.Create());
    }
    void TearDown() override {
        // The manager goes first, then the writer is unloaded. Loads are counted, so the loop
        // closes and releases the trace until the count is zero, and a test that stopped early
        // leaves no open report to the next.
        CGestionPVN::freeInstance();
        CTracePVN::setLibraryForTests(nullptr);
        while (rt::report::ReportWriterLoads() > 0) {
            CTracePVN* trace = CTracePVN::getInstance();
            trace->close();
            CTracePVN::releaseInstance();
        }
        rt::ResetPhrases();
    }
    // The setup: the report folders, the dictionary, the preserved files, and the given lines.
    void Setup(const std::string& lines) {
        inst.WriteFile("DICO/THESAUFR.DBZ", kPVNDictionary);
        // The language and the dictionary folder must match the file written above, or its phrases
        // are not found. The caller's lines come last.
        inst.WriteSetup(std::string(kPVNSetup) + "Langue=FR\nPATH_DICO=DICO\\\nPathPreservedFiles=PRESERVE\\\n" + lines);
        // Follows the writing of the files, so that the next phrase lookup and the next manager
        // start from the new ones.
        rt::ResetPhrases();
        CGestionPVN::freeInstance();
    }
    static std::string Phrase(long number) { return GetDicoPhrase(number); }
    // A local date and time on the virtual clock.
    static void SetToday(int year, int month, int day, int hour = 12, int minute = 0) {
        std::tm t{};
        // The tm structure counts years from 1900 and months from 0, so March 2024 is 124 and 2.
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        // A negative value lets mktime work out whether summer time applies, so the given hour
        // stays the local hour.
        t.tm_isdst = -1;
        rt::SetVirtualWallTime(std::mktime(&t));
    }
    TWindow main{nullptr, "main"};
};
