/*
 * Runs the life of a measurement recording, from the log fed channel by channel to the page shown
 * and the XML and CSV files stored. InitAttibuts and the dating methods fill m_tabAttributs, from
 * which the file names are built. InitializeLog opens the log, StoreMpmData feeds it, and
 * BuildRestitutionHtmlFile closes it and leaves an ".xml-bak" copy that SaveMpmXmlFile later
 * stores; SaveMpmCsvFile then converts the stored XML, so it comes last. m_strNomMemorise ties the
 * stored files to one name, and the two methods for interrupted work save through the same copy
 * with a mark added.
 */
#include "measure/CGestionMPM.h"

#include "base/CXmlToHtml.h"
#include "base/DebugPrintf.h"
#include "base/LangConverter.h"
#include "db/bd_mpm.h"
#include "files/gatha.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "runtime/filename.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "xml/MpmXmlLogger48.h"
#include "xml/WrapperXml2TxtHy.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr const char* kVinInconnu = "VFxxxxxxxxxxxxxxx";

// The mark that tells apart the recordings stored under one name: "<name>~2", "<name>~3"...
constexpr char kMarqueDouble = '~';

// A field of a recording's name: it stays inside its folder, and for the vehicle type and the
// VIN no "_" is left, so that the name reads back field by field. No field holds the mark of a
// second recording of the same name, and none is empty (a recording made before a vehicle was
// chosen has no vehicle type): an empty field would end the reading of the name, and the
// recording could not be listed nor opened again.
std::string Champ(const std::string& texte, bool sansSeparateur) {
    std::string champ = rt::FileNamePart(texte);
    for (char& c : champ)
        if ((sansSeparateur && c == '_') || c == kMarqueDouble) c = '-';
    return champ.empty() ? std::string("-") : champ;
}

// The length of a name without its mark "~<n>" at the end (its whole length when it has none).
size_t SansMarque(const std::string& nom) {
    // "ABS~2" gives 3, the length of "ABS". "ABS~", "~2" and "ABS~x" keep their whole length,
    // because a name before the mark and digits alone after it are both required.
    const size_t marque = nom.rfind(kMarqueDouble);
    if (marque == std::string::npos || marque == 0 || marque + 1 == nom.size()) return nom.size();
    for (size_t i = marque + 1; i < nom.size(); ++i)
        if (nom[i] < '0' || nom[i] > '9') return nom.size();
    return marque;
}

// The mark of a cut recording, among the nodes of its identity: its label for the page and the list.
constexpr long kPhraseInterrompu = 998662;
const std::string& NoeudInterruption() {
    static const std::string noeud = "<Interruption libelle=\"@P" + std::to_string(kPhraseInterrompu) + "-THESAU\"/>";
    return noeud;
}

// Makes the folder of a kind when it is missing.
void Dossier(const std::string& folder) {
    if (!folder.empty() && !rt::DirectoryExists(folder)) rt::CreateDirectories(folder);
}

// "%f" of a number.
std::string Flottant(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

} // namespace

CGestionMPM* CGestionMPM::s_pInstance = nullptr;

CGestionMPM* CGestionMPM::getInstance() {
    if (!s_pInstance) s_pInstance = new CGestionMPM;
    return s_pInstance;
}

void CGestionMPM::freeInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

CGestionMPM::CGestionMPM() {
    m_tabParamsSelectionnes.reserve(11);
    m_tabValeursTexte.reserve(11);
    m_lPeriode = static_cast<int32_t>(std::atol(SetupValue("MpmPeriode=", "120").c_str()));
}

CGestionMPM::~CGestionMPM() { PurgeAllData(); }

// Fills slots 0 to 4; setInfoDivers and DaterEnregistrement put the time in 5 and the date in 6.
// The memorised name is dropped because it would otherwise hide the new values in
// buildFileName(3).
void CGestionMPM::InitAttibuts(const std::string& nomInterne, const std::string& typeCommercial, const std::string& vin,
                               const std::string& famille, const std::string& typeCalc) {
    m_tabAttributs[0] = nomInterne.empty() ? typeCommercial : nomInterne;
    m_tabAttributs[1] = typeCommercial;
    m_tabAttributs[2] = famille;
    m_tabAttributs[3] = typeCalc;
    m_tabAttributs[4] = vin.empty() ? kVinInconnu : vin;
    m_strNomMemorise.clear();
}

void CGestionMPM::setInfoDivers(const std::string& date, const std::string& heure, const std::string& version) {
    m_tabAttributs[6] = date;
    m_tabAttributs[5] = heure;
    m_tabAttributs[7] = version;
    m_strNomMemorise.clear();
}

// Gives for example "20240305" and "0907": the zero padding yields the 8 and 4 characters that
// ExtractDataFromMpmFile demands. A log already open took its name in InitializeLog, so it is
// renamed to match.
void CGestionMPM::DaterEnregistrement() {
    const std::time_t maintenant = rt::WallTime();
    std::tm local{};
    localtime_r(&maintenant, &local);
    char date[48], heure[48];
    std::snprintf(date, sizeof date, "%d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::snprintf(heure, sizeof heure, "%02d%02d", local.tm_hour, local.tm_min);
    m_tabAttributs[6] = date;
    m_tabAttributs[5] = heure;
    m_strNomMemorise.clear();
    if (m_pMpmLogger) m_pMpmLogger->RenameLog(buildFileName(3, ""));
}

void CGestionMPM::GetListeParams(std::vector<CEcranMPM>& ecrans) {
    long id = 0;
    if (!FDB_PARAM::GetEcuId(m_tabAttributs[3], m_tabAttributs[2], m_tabAttributs[0], id)) return;
    if (!FDB_PARAM::GetParamList(std::to_string(id), ecrans))
        DebugPrintf("Erreur durant la récupération des paramètres\n");
}

int CGestionMPM::getNbMaxMemo() const {
    return static_cast<int>(std::atol(SetupValue("MpmXmlMemoMax=", "100").c_str()));
}

// Kinds 0 and 1 lead to the working log, 2 and 3 to the stored recordings, 4 to 6 to the files of
// the displayed page. Separators at the end are removed because getPathFileName adds its own.
std::string CGestionMPM::buildPathFile(unsigned kind) const {
    const char* key = nullptr;
    switch (kind) {
    case 0:
    case 1:
        key = "PathMpmTmpGraph=";
        break;
    case 2:
    case 3:
        key = "PathMpmXmlGraph=";
        break;
    case 4:
    case 5:
    case 6:
        key = "PathMpmHTMLGraph=";
        break;
    default:
        return {};
    }
    std::string folder = SetupValue(key, "");
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

// Kind 3 prefers the memorised name, which can carry a mark such as "~2". Kinds 1 and 5 are built
// from the attributes each time, so the working and display files do not carry it.
std::string CGestionMPM::buildFileName(int kind, const std::string& suffix) const {
    switch (kind) {
    case 3:
        if (!m_strNomMemorise.empty()) return m_strNomMemorise + suffix;
        [[fallthrough]];
    case 1:
    case 5:
        // The order date, time, vehicle type, VIN, ECU is the one ExtractDataFromMpmFile reads
        // back. The last field may keep its "_" since the reader takes the whole rest for it.
        return Champ(m_tabAttributs[6], false) + "_" + Champ(m_tabAttributs[5], false) + "_" +
               Champ(m_tabAttributs[1], true) + "_" + Champ(m_tabAttributs[4], true) + "_" +
               Champ(m_tabAttributs[3], false) + suffix;
    case 6:
        return "SvgData" + suffix;
    default:
        return {};
    }
}

std::string CGestionMPM::getPathFileName(int kind, const std::string& suffix) const {
    return buildPathFile(static_cast<unsigned>(kind)) + "\\" + buildFileName(kind, suffix);
}

// Drops any earlier log, then declares one channel for each parameter and stops at the first
// refusal, whose code is returned. Recording is off at this point: StoreMpmData ignores values
// until m_bEnregistrement is set.
int CGestionMPM::InitializeLog(const std::vector<TParamIHM>& params) {
    DeleteMpmLogger();
    m_bEnregistrement = 0;
    m_pMpmLogger = new MpmXmlLogger48;
    int result = m_pMpmLogger->InitializeLog(buildFileName(3, ""), "STATIC", static_cast<long>(m_lPeriode) * 1000);
    if (result) {
        m_pMpmLogger->SetTempDirectory(buildPathFile(0));
        for (const TParamIHM& param : params) {
            int channelId = -1;
            result = m_pMpmLogger->AddChannel(param.m_strIdentifiant, param.m_strCodeLibelle, "FLOAT",
                                              param.m_strCodeUnite, channelId);
            m_tabValeursTexte.emplace_back();
            for (const ValeurDiscrete& valeur : param.m_tabValeursDiscretes) {
                std::string texte = valeur.getTexte();
                // Searching again from the start also removes a mark formed by the previous
                // removal: "@@VV" becomes "@V", then nothing.
                for (size_t at = texte.find("@V"); at != std::string::npos; at = texte.find("@V"))
                    texte.erase(at, 2);
                m_pMpmLogger->AddAxisDiscreteIntervalStr(channelId, texte, Flottant(valeur.getMax()),
                                                         Flottant(valeur.getMin()));
            }
            if (result != 1) break;
        }
    }
    manageMpmXmlLoggerErrorMessage();
    return result;
}

// Turns a time into an offset from the start of the recording and a text into a number, as the
// channels are declared "FLOAT". Nothing is stored while recording is off or no log is open.
void CGestionMPM::StoreMpmData(int p_nChannelId, int p_bIsString, const std::string& p_strValue, long p_nTime) {
    DebugPrintf("p_nChannelId : %d\n", p_nChannelId);
    DebugPrintf("p_bIsString : %s\n", p_bIsString ? "TRUE" : "FALSE");
    DebugPrintf("p_strValue : %s\n", p_strValue.c_str());
    DebugPrintf("p_nTime : %ld\n", p_nTime);
    DebugPrintf("StoreMpmData : %d\n", static_cast<int>(m_bEnregistrement));
    if (!m_bEnregistrement || !m_pMpmLogger) return;
    // 0 stands for a start not yet set, which DeleteMpmLogger restores for the next recording.
    // With a start of 5000 and a period of 120, a value at 125000 is kept and one at 125001 is
    // dropped; a period of 0 or less sets no limit.
    if (m_lDebutPeriode == 0) m_lDebutPeriode = p_nTime < 0 ? 0 : static_cast<int32_t>(p_nTime);
    // A recording holds its period and no more: a cycle measured after its end is no part of it.
    if (m_lPeriode > 0 && p_nTime - m_lDebutPeriode > static_cast<long>(m_lPeriode) * 1000) return;
    m_lFinPeriode = static_cast<int32_t>(p_nTime - m_lDebutPeriode);
    // Counting channel 0 alone keeps the number independent of how many channels are recorded.
    if (p_nChannelId == 0) ++m_lNbEchantillons;

    std::string texte = p_strValue;
    // A text is replaced by its position in the channel's list: "ON", "OFF", "ON" are logged as 0,
    // 1, 0. CompleterJournal later gives these numbers their labels. With a channel number outside
    // the lists the text is passed on unchanged.
    if (p_bIsString && !p_strValue.empty() && p_nChannelId >= 0 &&
        p_nChannelId < static_cast<int>(m_tabValeursTexte.size())) {
        StringVector& liste = m_tabValeursTexte[static_cast<size_t>(p_nChannelId)];
        int l_nPos = 0;
        if (!liste.Find(p_strValue, l_nPos)) {
            liste.Add(p_strValue);
            l_nPos = liste.Count() - 1;
        }
        DebugPrintf("l_nPos = %d\n", l_nPos);
        DebugPrintf("p_strValue = %s\n", p_strValue.c_str());
        texte = std::to_string(l_nPos);
    }
    m_pMpmLogger->AddFloatStr(p_nChannelId, m_lFinPeriode, texte);
}

// ResetLog needs the logger alive, so it comes before the delete. The start time, the sample count
// and the text lists belong to one recording and are cleared even when no logger was open.
void CGestionMPM::DeleteMpmLogger() {
    if (m_pMpmLogger) {
        m_pMpmLogger->ResetLog();
        delete m_pMpmLogger;
        m_pMpmLogger = nullptr;
    }
    m_lDebutPeriode = 0;
    m_lFinPeriode = 0;
    m_lNbEchantillons = 0;
    for (StringVector& liste : m_tabValeursTexte)
        liste.Flush();
    m_tabValeursTexte.clear();
}

// Makes the page without giving up the logger or leaving an ".xml-bak" copy, unlike
// BuildRestitutionHtmlFile. The caller's page is set only when the log could be finalized.
int CGestionMPM::BuildAcquisitionHtmlFile(std::string& page) {
    if (!m_pMpmLogger) {
        DebugPrintf("m_pMpmLogger == NULL\n");
        return 0;
    }
    const std::string log = getPathFileName(1, ".xml");
    const int result = m_pMpmLogger->FinalizeLogEx(log, BuildExtraNode(20));
    if (result == 1) {
        DebugPrintf("FinalizeLogEx Ok\n");
        page = getPathFileName(5, ".htm");
        Dossier(buildPathFile(4));
        CXmlToHtml convertisseur(1, 0);
        convertisseur.setHTMLFile(page);
        convertisseur.convertXMLFile(log);
    } else {
        DebugPrintf("FinalizeLogEx Error\n");
    }
    manageMpmXmlLoggerErrorMessage();
    return result;
}

// Must run before the log is finalized, and needs an open logger. Each text gets an interval whose
// two ends are its position, so that a logged 1 reads as the second text met on that channel.
void CGestionMPM::CompleterJournal() {
    m_pMpmLogger->UpdateDuration(m_lFinPeriode);
    for (size_t i = 0; i < m_tabValeursTexte.size(); ++i) {
        const StringVector& liste = m_tabValeursTexte[i];
        for (int j = 0; j < liste.Count(); ++j)
            m_pMpmLogger->AddAxisDiscreteIntervalStr(static_cast<int>(i), liste[j], std::to_string(j),
                                                     std::to_string(j));
    }
}

// On success the logger is deleted, which ends the recording. On failure it stays, page is
// untouched and m_strFichierHtml remains "about:blank".
int CGestionMPM::BuildRestitutionHtmlFile(std::string& page) {
    m_strFichierHtml = "about:blank";
    int result = 0;
    if (m_pMpmLogger) {
        DebugPrintf("m_lFinPeriode = %ld\n", static_cast<long>(m_lFinPeriode));
        CompleterJournal();
        const std::string log = getPathFileName(1, ".xml");
        result = m_pMpmLogger->FinalizeLogEx(log, BuildExtraNode(21));
        if (result == 1) {
            page = getPathFileName(5, ".htm");
            Dossier(buildPathFile(4));
            std::string langue;
            {
                CXmlToHtml convertisseur(1, 0);
                convertisseur.setHTMLFile(page);
                convertisseur.convertXMLFileEx(log, langue);
            }
            m_strFichierHtml = page;
            copyMpmFile(langue);
            CGATHA32_copy(log, getPathFileName(5, ".xml-bak"));
            // Comes before DeleteMpmLogger because the trace reads the error code from the logger.
            manageMpmXmlLoggerErrorMessage();
            DeleteMpmLogger();
            return result;
        }
    }
    manageMpmXmlLoggerErrorMessage();
    return result;
}

// The source is the stored file of the memorised name, set by loadMpmFile or SaveMpmXmlFile;
// without one, the path comes from the attributes and carries no mark. No logger is needed.
int CGestionMPM::RestoreRestitutionHtmlFile(std::string& page) {
    m_strFichierHtml = "about:blank";
    page = getPathFileName(5, ".htm");
    Dossier(buildPathFile(4));
    std::string langue;
    {
        CXmlToHtml convertisseur(1, 0);
        convertisseur.setHTMLFile(page);
        convertisseur.convertXMLFileEx(getPathFileName(3, ".xml"), langue);
    }
    m_strFichierHtml = page;
    copyMpmFile(langue);
    return 0;
}

std::string CGestionMPM::BuildExtraNode(int typeFichier) const {
    MpmXmlLogger48 logger;
    return "\n" + logger.BuildNode4XSL("RZ2000", "11", std::to_string(typeFichier), "1.0") + "\n" +
           logger.BuildNode4SaveAndPrint(buildFileName(3, ""), m_tabAttributs[6], m_tabAttributs[5], m_tabAttributs[1],
                                         m_tabAttributs[3], m_tabAttributs[4]) +
           "\n";
}

// The source name ends with langue, so the conversion must come first. The copy has the same name
// for every recording, so each page replaces the data of the one before.
void CGestionMPM::copyMpmFile(const std::string& langue) {
    const std::string source = SetupValue("PathXML=", "") + "Work\\XML_TMP_TRADSOURCE.TRD." + langue;
    CGATHA32_copy(source, getPathFileName(6, ".xml"));
}

// The memorised name is cleared first, so that a free name is sought from the plain one and not
// from an earlier "~2". The name found is set before the copy, as getPathFileName(3) relies on it,
// and cleared again if the copy fails.
bool CGestionMPM::SaveMpmXmlFile() {
    const std::string dossier = buildPathFile(2);
    Dossier(dossier);
    m_strNomMemorise.clear();
    const std::string libre =
        rt::FreeMarkedStem(dossier + "\\" + buildFileName(3, ""), kMarqueDouble, {".xml", ".csv"});
    m_strNomMemorise = libre.substr(dossier.size() + 1);
    if (CGATHA32_copy(getPathFileName(5, ".xml-bak"), getPathFileName(3, ".xml")) == 1) return true;
    m_strNomMemorise.clear();
    return false;
}

bool CGestionMPM::SaveMpmCsvFile() {
    const std::string nom = LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau();
    // The last two characters of the thesaurus name serve as the language code; a shorter name
    // gives an empty code.
    const std::string code = nom.size() >= 2 ? nom.substr(nom.size() - 2) : std::string();
    const std::string iso =
        code == "AR" || code == "FA" || code == "HE" ? std::string("FR") : LangConverter::getISOLanguage(code);
    const std::string source = getPathFileName(3, ".xml");
    const std::string cible = getPathFileName(3, ".csv");
    WrapperXml2TxtHy* convertisseur = WrapperXml2TxtHy::CreerInstance(SetupValue("PathXML2Txt=", ".\\XML"));
    if (!convertisseur) {
        DebugPrintf("Erreur chargement composant xml2txt\n");
        return false;
    }
    DebugPrintf("Chargement composant xml2txt OK.\n");
    convertisseur->initDataModuleXML(SetupValue("PathXML=", ".\\XML"), "markra_vc60.dll");
    convertisseur->initDataLanguage(iso, code, 1);
    convertisseur->initDataDictionnary("THESAU", SetupValue("PathDico=", "") + "\\THESAU%LG%.DBZ", "APV", code);
    convertisseur->initDataInitialisation(0);
    convertisseur->initDataOuverture(source);
    convertisseur->initDataProjection(cible, 15, 0);
    const bool ecrit = convertisseur->convertFileWithXslSheetEx("1.0", 21) == 1;
    // The result is read first because the converter must be destroyed after a failed conversion
    // too.
    WrapperXml2TxtHy::DetruireInstance(convertisseur);
    return ecrit;
}

// A recording with no counted sample is discarded. Otherwise the log is completed, finalized with
// the mark and copied to ".xml-bak" before the save, because SaveMpmXmlFile reads that copy. In
// every case the logger is deleted and recording switched off. The result tells of the XML only; a
// failed CSV does not change it.
bool CGestionMPM::StockerEnregistrementInterrompu() {
    bool stocke = false;
    if (m_pMpmLogger && m_lNbEchantillons > 0) {
        DebugPrintf("Enregistrement interrompu : %ld echantillons\n", static_cast<long>(m_lNbEchantillons));
        CompleterJournal();
        const std::string log = getPathFileName(1, ".xml");
        if (m_pMpmLogger->FinalizeLogEx(log, BuildExtraNode(21) + NoeudInterruption() + "\n") == 1) {
            Dossier(buildPathFile(4));
            if (CGATHA32_copy(log, getPathFileName(5, ".xml-bak")) == 1) {
                stocke = SaveMpmXmlFile();
                if (stocke) SaveMpmCsvFile();
            }
            RemoveDisplayFile();
            // The working log is no part of what the end leaves: the recording is stored.
            rt::RemoveFile(log);
        }
        manageMpmXmlLoggerErrorMessage();
    }
    DeleteMpmLogger();
    m_bEnregistrement = 0;
    return stocke;
}

// Covers a graph already built: its logger is gone, so the mark is inserted into the ".xml-bak"
// copy. Without that copy, or without the identity node in it, nothing is stored.
bool CGestionMPM::StockerAffichageInterrompu() {
    const std::string copie = getPathFileName(5, ".xml-bak");
    std::string xml;
    if (!rt::ReadWholeFile(copie, xml)) return false;
    // The mark goes with the recording's identity, ahead of its channels.
    const std::string identite = "</SaveAndPrint>";
    const size_t fin = xml.find(identite);
    if (fin == std::string::npos) return false;
    xml.insert(fin + identite.size(), "\n" + NoeudInterruption());
    // The marked copy must be on disk before SaveMpmXmlFile, which copies the file and not the
    // text held here.
    if (!rt::WriteFileAtomic(copie, xml)) return false;
    DebugPrintf("Graphique interrompu avant sa sauvegarde\n");
    const bool stocke = SaveMpmXmlFile();
    if (stocke) SaveMpmCsvFile();
    return stocke;
}

// NoeudInterruption writes a "libelle" that is not empty, so an empty answer means that the
// recording does not carry the mark.
bool CGestionMPM::EstInterrompu(const std::string& fichier) {
    return !CGATHA32_HeaderAttributes(fichier, "MesureMPM", "Interruption", {"libelle"})[0].empty();
}

void CGestionMPM::RemoveDisplayFile() {
    rt::RemoveFile(getPathFileName(5, ".htm"));
    rt::RemoveFile(getPathFileName(6, ".xml"));
    rt::RemoveFile(getPathFileName(5, ".csv"));
    rt::RemoveFile(getPathFileName(5, ".xml-bak"));
}

// "20240305_0907_TYPE_VIN_ABS_2~2.xml" loses its extension, then gives date, time, vehicle and VIN
// in turn. The fifth field takes all that remains, "ABS_2~2", and loses its mark to give "ABS_2".
// Returns 1 only when that field is reached; on 0, the outputs already filled keep their new
// values.
int CGestionMPM::ExtractDataFromMpmFile(const std::string& fichier, std::string& date, std::string& heure,
                                        std::string& vehicule, std::string& vin, std::string& calculateur) {
    std::string reste = fichier;
    const size_t point = reste.rfind('.');
    if (point != std::string::npos) reste.erase(point);
    const size_t barre = reste.rfind('\\');
    if (barre != std::string::npos) reste.erase(0, barre + 1);

    int result = 0;
    for (int i = 0;; ++i) {
        const size_t sep = reste.find('_');
        if (sep == std::string::npos && i != 4) break;
        const std::string champ = i == 4 ? reste : reste.substr(0, sep);
        if (champ.empty()) break;
        reste = sep == std::string::npos ? std::string() : reste.substr(sep + 1);
        bool stop = false;
        switch (i) {
        case 0:
            if (champ.size() != 8)
                stop = true;
            else
                date = champ;
            break;
        case 1:
            if (champ.size() != 4)
                stop = true;
            else
                heure = champ;
            break;
        case 2:
            vehicule = champ;
            break;
        case 3:
            vin = champ;
            break;
        default:
            calculateur = champ.substr(0, SansMarque(champ));
            result = 1;
            stop = true;
            break;
        }
        if (stop) break;
    }
    return result;
}

// The attributes are read without the mark, but the memorised name keeps it, so that a name ending
// in "~2" leads back to that recording and not to the first. If the name cannot be read, none is
// memorised, though the fields read up to that point have been replaced.
void CGestionMPM::loadMpmFile(const std::string& fichier) {
    m_strNomMemorise.clear();
    if (ExtractDataFromMpmFile(fichier, m_tabAttributs[6], m_tabAttributs[5], m_tabAttributs[1], m_tabAttributs[4],
                               m_tabAttributs[3]) != 1)
        return;
    std::string nom = fichier;
    const size_t point = nom.rfind('.');
    if (point != std::string::npos) nom.erase(point);
    const size_t barre = nom.find_last_of("\\/");
    if (barre != std::string::npos) nom.erase(0, barre + 1);
    m_strNomMemorise = nom;
}

void CGestionMPM::PurgeAllData() {
    m_strFichierHtml = "about:blank";
    for (std::string& attribut : m_tabAttributs)
        attribut.clear();
    m_strNomMemorise.clear();
    m_bEnregistrement = 0;
    DeleteMpmLogger();
    m_tabParamsSelectionnes.clear();
    m_lPeriode = 0;
    m_lDebutPeriode = 0;
    m_lFinPeriode = 0;
}

// Only traces the state of the logger and changes no result. Code 1 is success and keeps "OK"; the
// length 255 is one less than the buffer.
void CGestionMPM::manageMpmXmlLoggerErrorMessage() {
    if (!m_pMpmLogger) return;
    const int code = m_pMpmLogger->m_nErrorCode;
    char message[256] = "OK";
    if (code != 1) m_pMpmLogger->GetErrorMessage(code, message, 255);
    DebugPrintf("MpmXmlLogger48 Error Code :%d\n", code);
    DebugPrintf("MpmXmlLogger48 Error Message :%s\n", message);
}
