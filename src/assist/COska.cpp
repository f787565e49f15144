/*
 * Packs the running session's trace and hands it to an external launcher. execute drives the
 * steps: doZip claims a number and zips the trace with its texts, doXMLFile describes the vehicle
 * and the zip in an exchange file, then the launcher gets that file as its argument. The steps
 * communicate through members: m_sId names both files, and three flags record how far the exchange
 * got. Without m_bIdClaimed no file of that number may be written or deleted, since it could
 * belong to another exchange. If the launcher does not start, a message appears and the claimed
 * files are deleted.
 */
#include "assist/COska.h"

#include "assist/CAutomateDemandeAssistance.h"
#include "assist/TraceText.h"
#include "base/DebugPrintf.h"
#include "db/engine_db.h"
#include "files/gatha.h"
#include "files/shellexec.h"
#include "framework/application.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/fileutil.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "tracelib/tracelib.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"
#include "winlib/userinfo.h"
#include "winlib/version.h"
#include "xml/XmlTabWriter.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ends with a backslash because file names are appended to the folder directly, with no separator
// added.
constexpr const char* kDossierDefaut = "C:\\TESK2000\\";

std::string DossierTemp() { return SetupFolder("PathFichTemp=", kDossierDefaut); }

void Supprimer(const std::string& file) {
    if (ExisteFichierB(file) == 1) rt::RemoveFile(file);
}

std::string NomFichier(const char* prefix, int n, const char* extension) {
    // Zero-padded to four digits: "oska", 7 and ".xml" give "oska0007.xml".
    char name[64];
    std::snprintf(name, sizeof name, "%s%04d%s", prefix, n, extension);
    return name;
}

// Lets waiting window messages through, so that the wait window can paint before the long work
// blocks this thread.
void Pomper(TWindow* mainWindow) {
    if (!mainWindow) return;
    if (TApplication* app = mainWindow->GetApplication()) app->PumpWaitingMessages();
}

std::string Expansion(const char* markup) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander << markup;
    return expander.getText();
}

// The vehicle code of the vehicle identifier for the workshop's platform; empty when a lookup
// finds nothing.
std::string CodeVehicule(const std::string& vehicleId) {
    C_InfosUtilisateurVORI user("");
    user.Charger();
    const std::string country = rt::Upper(user.Pays);
    const std::string language = rt::Upper(user.Langue);
    // The lookups form a chain: country and language give the platform, the platform gives the
    // application, and the application with the vehicle identifier gives the code. A database that
    // does not open leaves its results empty, and the next lookup still runs with them.
    std::string platform, application, mail, mailCompl, code;
    {
        BdD_PaysPlt query;
        if (query.open("")) {
            query.getNomPf(country, language, platform);
            query.close();
        }
    }
    {
        BdD_PlateFrm query;
        if (query.open("")) {
            query.getPfInfo(platform, application, mail, mailCompl);
            query.close();
        }
    }
    {
        BdD_CodeIma query;
        if (query.open("")) {
            query.getCodeVehicule(application, rt::Upper(vehicleId), code);
            query.close();
        }
    }
    DebugPrintf("Code pays : %s\n", country.c_str());
    DebugPrintf("Code langue : %s\n", language.c_str());
    DebugPrintf("Plateforme : %s\n", platform.c_str());
    DebugPrintf("Code appli : %s\n", application.c_str());
    return code;
}

} // namespace

COska::COska() = default;
COska::~COska() = default;

std::string COska::FichierXml() const { return DossierTemp() + "oska" + m_sId + ".xml"; }

void COska::execute(const std::string& vehicleId, const std::string& vin, const std::string& km, int dam, int context,
                    TWindow* mainWindow) {
    OutputDebugStringA("COska::execute\n");
    auto* wait = new TStandardTextWindow(mainWindow, "", "", "", "", "", "");
    // The token outlives the window: it is read at the end, so that a window already destroyed
    // meanwhile is not deleted twice.
    auto waitLife = wait->LifeToken();
    wait->ConfigureMessage(1, 1);
    wait->SetText("", Expansion("@P111388-thesau@\\+@P90459-thesau@T.@\\n@\\n@P82504-thesau@T."), "", 1, 1);
    if (wait->Create()) {
        wait->ShowWindow(SW_SHOW);
        wait->UpdateWindow();
        Pomper(mainWindow);
    }

    m_iContext = context;
    m_sVehicleCode.clear();
    if (!vehicleId.empty()) m_sVehicleCode = CodeVehicule(vehicleId);
    m_sVIN = vin;
    m_sKm = km;
    // 0 means no DAM number; the empty text then keeps VEH_DAM out of the exchange file.
    m_sDAM = dam != 0 ? std::to_string(dam) : std::string();

    // Must come first: it claims the number and sets the zip name that doXMLFile writes down.
    doZip();
    if (m_bIdClaimed) doXMLFile();

    const std::string exchangeFile = FichierXml();
    const std::string launcher = SetupValue("QUORBEX=", "C:\\APP\\kmf\\bin\\QuorbexLauncher.exe");
    // Stays 0 both when the launcher fails and when a missing zip or exchange file prevents the
    // attempt, so both cases end in the same message.
    unsigned started = 0;
    if (m_bIdClaimed && m_bZipWritten && m_bXmlWritten) {
        // One argument, whatever the folder's name holds.
        started = CGATHA32_ShellExecute(launcher.c_str(), ("\"" + rt::RealPath(exchangeFile) + "\"").c_str(), 1);
    }
    if (started) {
        DebugPrintf("Lancement OSKA : %s\n", exchangeFile.c_str());
    } else {
        DebugPrintf("Lancement OSKA Echec : %s\n", exchangeFile.c_str());
        auto* message = new TStandardTextWindow(mainWindow, "", "", "", "", "", "");
        auto messageLife = message->LifeToken();
        message->ConfigureMessage(1, 0);
        message->affichageValid(1);
        message->SetText("", Expansion("@P61038-THESAU@T."), "", 1, 0);
        const bool shown = message->Create();
        if (shown) {
            message->ShowWindow(SW_SHOW);
            message->UpdateWindow();
            message->SetFocus();
        }
        // Files of another exchange are never touched.
        if (m_bIdClaimed) delFiles();
        // A message that could not be created has no window to receive a key, so there is no wait.
        if (shown) {
            rt::win::WaitFor how;
            how.label = "exchange launcher message";
            message->WaitKey(std::vector<int>{}, std::move(how));
        }
        if (*messageLife) delete message;
    }
    if (*waitLife) delete wait;
}

void COska::doZip() {
    OutputDebugStringA("COska::doZip\n");
    const std::string memo = SetupFolder("PathTraceMemorise=", kDossierDefaut);
    const std::string temp = DossierTemp();
    getID();
    m_sZipFile = temp + "oska" + m_sId + ".zip";
    m_bZipWritten = false;
    if (!m_bIdClaimed) return;

    // The archive functions share one file list between calls; entries left by an earlier user
    // would end up in this zip.
    CGATHA32_clearFiles();
    doFileTraceTXT();
    CGATHA32_add(memo + "TraceTXT.TXT");
    // With a "GB" interface TraceTXT.TXT is already the English text, so there is no second one to
    // add.
    if (CAutomateDemandeAssistance::LangueInterface() != "GB") CGATHA32_add(memo + "TraceGB.TXT");
    CGATHA32_add(memo + "TraceS0.xml");
    m_bZipWritten = CGATHA32_zipFile(m_sZipFile) != 0;

    // The list is reused to measure the finished zip for the log, then emptied again for the next
    // user.
    CGATHA32_clearFiles();
    CGATHA32_add(m_sZipFile);
    DebugPrintf("Taille du fichier zip : %ld\n", CGATHA32_getSize(0));
    CGATHA32_clearFiles();

    // The texts and the slot 0 copy are working files, removed even when zipping failed; another
    // attempt has to generate them again.
    Supprimer(memo + "TraceTXT.TXT");
    Supprimer(memo + "TraceGB.TXT");
    DeleteTrace(0);
}

void COska::getID() {
    const std::string folder = DossierTemp();
    m_bIdClaimed = false;
    int n = 0;
    for (; n <= 9999; ++n) {
        const std::string candidate = folder + NomFichier("oska", n, ".xml");
        // With 0000 and 0001 present, the first number tried is 0002.
        if (ExisteFichierB(candidate) == 1) continue;
        // Creating the file claims the number: a file made meanwhile by another is never taken.
        if (std::FILE* f = rt::OpenFile(candidate, "wbx")) {
            std::fclose(f);
            m_bIdClaimed = true;
            break;
        }
        // The creation failed but the file now exists: another program took the number first, so
        // the next one is tried. If it still does not exist, the folder refuses new files and
        // going on would be pointless.
        if (ExisteFichierB(candidate) == 1) continue;
        DebugPrintf("Problème création du fichier %s\n", candidate.c_str());
        break;
    }
    // A full range leaves the loop at 10000, which would make a five-digit name. The number alone
    // never proves a claim; only m_bIdClaimed does.
    if (n > 9999) n = 9999;
    char id[16];
    std::snprintf(id, sizeof id, "%04d", n);
    m_sId = id;
}

void COska::doFileTraceTXT() {
    OutputDebugStringA("COska::doFileTraceTXT\n");
    ConvertTraceToText(0, [] {
        // The copy of the running trace becomes the trace of slot 0.
        const std::string memo = SetupFolder("PathTraceMemorise=", "");
        // Slot 0 is emptied before the rename, which on Windows fails when the target exists.
        DeleteTrace(0);
        if (ExisteFichierB(memo + "traceta.xml") == 1)
            std::rename(rt::RealPath(memo + "traceta.xml").c_str(), rt::RealPath(memo + "TraceS0.xml").c_str());
        // After a successful rename there is nothing left to remove; after a failed one this
        // clears the leftover copy.
        Supprimer(memo + "traceta.xml");
    });
}

void COska::doXMLFile() {
    OutputDebugStringA("COska::doXMLFile\n");
    // Any context other than 1 or 3, such as 2, is passed on as "inconnu" and does not stop the
    // exchange.
    const char* contexte = m_iContext == 1 ? "quorbex" : m_iContext == 3 ? "complement" : "inconnu";
    std::vector<std::pair<std::string, std::string>> parameters = {
        {"CONTEXT", contexte},
        {"VEH_TYPE", m_sVehicleCode},
        {"VEH_VIN", m_sVIN},
    };
    // Mileage and DAM are left out when empty, whereas the three parameters above are written even
    // without a value.
    if (!m_sKm.empty()) parameters.emplace_back("VEH_KM", m_sKm);
    if (!m_sDAM.empty()) parameters.emplace_back("VEH_DAM", m_sDAM);
    // The launcher is a program of this system: it is given real paths.
    if (!m_sZipFile.empty()) parameters.emplace_back("CUR_TRACE_FILE", rt::RealPath(m_sZipFile));

    XmlTabWriter writer("ISO-8859-1");
    writer.DocType("KMFFileExchange", "KMFFileExchange.dtd");
    writer.Start("KMFFileExchange");
    writer.Start("Header");
    writer.Start("Flow");
    writer.Start("From");
    writer.Start("Application");
    writer.Element("Name", "RZ2000");
    writer.Element("Version", GetVersionVisu());
    // These four calls close Application, From, Flow and Header, leaving the root open for Body.
    writer.End();
    writer.End();
    writer.End();
    writer.End();
    writer.Start("Body");
    writer.Start("Input");
    for (const auto& [name, value] : parameters) {
        writer.Start("Parameter");
        writer.Element("Name", name);
        writer.Element("Value", value);
        writer.End();
    }
    writer.End();
    writer.End();
    writer.End();
    const std::string document = writer.Finish();

    const std::string file = FichierXml();
    m_bXmlWritten = false;
    // Overwrites the empty file that getID created to claim the number. An empty document counts
    // as a failure and leaves that file untouched.
    std::FILE* f = document.empty() ? nullptr : rt::OpenFile(file, "wb");
    if (!f) {
        DebugPrintf("Problème création du fichier %s\n", file.c_str());
        return;
    }
    const bool written = std::fwrite(document.data(), 1, document.size(), f) == document.size();
    // fclose is tested first so that the file is closed even after a short write; its result
    // matters because buffered data may only reach the disc then.
    m_bXmlWritten = std::fclose(f) == 0 && written;
    if (!m_bXmlWritten) DebugPrintf("Problème création du fichier %s\n", file.c_str());
}

// Call only with a claimed number: m_sId starts as "9999", and unclaimed it could name another
// exchange's files.
void COska::delFiles() {
    const std::string folder = DossierTemp();
    for (const std::string& file : {folder + "oska" + m_sId + ".xml", folder + "oska" + m_sId + ".zip"}) {
        if (ExisteFichierB(file) == 1) {
            DebugPrintf("Suppresion du fichier : %s\n", file.c_str());
            rt::RemoveFile(file);
        }
    }
}
