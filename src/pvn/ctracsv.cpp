#include "pvn/ctracsv.h"

#include "files/shortpath.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

DebugStream& Flux() { return DebugStream::acqFlux("CTraceCSVMidtronics"); }

constexpr const char* kNotFound = "Not found";
constexpr const char* kBaseNameDefaut = "trace";
// The numbers of Tracemid.ini are ours: one out of these bounds is not, and counts as absent.
constexpr long long kLastSavedMax = 999999999;
constexpr long long kMaxSizeDefaut = 2097152;
constexpr long long kMaxSizeMax = 1LL << 30;

// The current size of a file; 0 when it cannot be read.
long TailleFichier(const std::string& name) {
    std::FILE* file = rt::OpenFile(name, "rb");
    if (!file) return 0;
    long size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::fclose(file);
    return size < 0 ? 0 : size;
}

} // namespace

CTraceCSVMidtronics::CTraceCSVMidtronics() {
    Flux() << "CTraceCSVMidtronics::CTraceCSVMidtronics ()\n";
    loadPath();
    LoadSetupVar("PathTraceMidtronics=", "", m_sPathTrace);
    if (m_sPathTrace.empty()) {
        Flux() << "PathTraceMidtronics not found in SETUP.VOQ\n";
        m_bActive = 0;
    }
    if (m_bActive) {
        loadLastSaved();
        loadMaxSize();
        loadBaseName();
    }
}

CTraceCSVMidtronics::~CTraceCSVMidtronics() = default;

void CTraceCSVMidtronics::loadPath() {
    Flux() << "CTraceCSVMidtronics::loadPath ()\n";
    // The installation root stands for the program's folder; Tracemid.ini lies there.
    m_bActive = 1;
    m_sIniPath.clear();
    m_sIniFile = "Tracemid.ini";
    Flux() << "   Set IniPath = " << rt::InstallRoot() << "\n";
}

void CTraceCSVMidtronics::loadLastSaved() {
    const std::string ini = m_sIniPath + m_sIniFile;
    const std::string text = rt::ProfileString("FichierFIFO", "LastSaved", kNotFound, ini).substr(0, 254);
    const std::optional<long long> number = rt::ParseNumber(text, 0, kLastSavedMax);
    if (number) {
        m_lLastSaved = static_cast<long>(*number);
        m_bLastSavedFound = true;
        Flux() << "LastSaved : " << m_lLastSaved << "\n";
    } else {
        m_bLastSavedFound = false;
        Flux() << "Warning : LastSaved Not Found\n";
    }
}

void CTraceCSVMidtronics::loadMaxSize() {
    const std::string ini = m_sIniPath + m_sIniFile;
    m_lMaxSize =
        static_cast<long>(rt::ProfileNumber("Config", "MaxSize", 0, kMaxSizeMax, ini).value_or(kMaxSizeDefaut));
    Flux() << "MaxSize : " << m_lMaxSize << "\n";
}

void CTraceCSVMidtronics::loadBaseName() {
    const std::string ini = m_sIniPath + m_sIniFile;
    m_sBaseName = rt::ProfileString("Config", "BaseName", kBaseNameDefaut, ini).substr(0, 254);
    // The CSV files never leave their folder: a base name that is not a plain name is not used.
    if (!rt::IsSafeName(m_sBaseName)) {
        Flux() << "BaseName refused : " << m_sBaseName << "\n";
        m_sBaseName = kBaseNameDefaut;
    }
}

std::string CTraceCSVMidtronics::NomFichier(long number) const {
    std::string name = m_sPathTrace;
    if (name.back() != '\\' && name.back() != '/') name += '\\';
    return name + m_sBaseName + "_" + std::to_string(number) + ".csv";
}

std::string CTraceCSVMidtronics::Field(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

void CTraceCSVMidtronics::store(std::string field1, std::string field2, std::string field3) {
    Flux() << "CTraceCSVMidtronics::store => Begin\n";
    if (!m_bActive) {
        Flux() << "Il y a eu des erreurs lors du chargement de la trace\n";
        Flux() << "On sort\n";
    } else {
        m_sLigne = Field(field1) + ";" + Field(field2) + ";" + Field(field3) + "\n";
        loadTraceFile();
        std::FILE* file = m_sFichierTrace.empty() ? nullptr : rt::OpenFile(m_sFichierTrace, "ab");
        if (!file) {
            Flux() << "Erreur ouverture de fichier : " << m_sFichierTrace << "\n";
        } else {
            // Text-mode line: the record's line break is CR LF on disk.
            const std::string line = m_sLigne.substr(0, m_sLigne.size() - 1) + "\r\n";
            const size_t written = std::fwrite(line.data(), 1, line.size(), file);
            if (std::fclose(file) != 0 || written < line.size())
                Flux() << "Erreur d'écriture du fichier : " << m_sFichierTrace << "\n";
        }
    }
    Flux() << "CTraceCSVMidtronics::store => End\n";
}

void CTraceCSVMidtronics::loadTraceFile() {
    long size = 0;
    bool found = false;
    std::string nom;
    if (m_bLastSavedFound) {
        // A file of the stored number that is gone counts as empty: it is made again.
        nom = NomFichier(m_lLastSaved);
        size = TailleFichier(nom);
        found = true;
    }
    Flux() << "filesize = " << size << "\n";
    Flux() << "Maxfilesize = " << m_lMaxSize << "\n";
    std::string court;
    if (static_cast<long>(m_sLigne.size()) + size > m_lMaxSize || !found) {
        m_lLastSaved = found ? m_lLastSaved + 1 : 0;
        m_bLastSavedFound = true;
        Flux() << "Write to ini : " << m_lLastSaved << "\n";
        WritePrivateProfileStringA("FichierFIFO", "LastSaved", std::to_string(m_lLastSaved).c_str(),
                                   (m_sIniPath + m_sIniFile).c_str());
        nom = NomFichier(m_lLastSaved);
        // The folder of the setting is made when missing, as the report writer makes its own:
        // a measurement is never lost for want of a folder.
        if (!rt::CreateDirectories(m_sPathTrace)) Flux() << "Erreur création du dossier : " << m_sPathTrace << "\n";
        char buffer[255];
        if (CGATHA32_CreateFile(nom.c_str(), buffer, sizeof buffer) == 0) court = buffer;
        m_sFichierTrace = court;
    } else {
        court = nom;
        m_sFichierTrace = nom;
    }
    Flux() << "Nom long : " << nom << "\n";
    Flux() << "Nom court : " << court << "\n";
}
