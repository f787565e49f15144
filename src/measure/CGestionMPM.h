#pragma once
// The measurement-recording manager: the one object that carries a recording of measured
// parameters across the graph cells of a tree (selection, acquisition, restitution, list of
// recordings). It records the values of the chosen parameters into an XML measurement log, turns
// the log into HTML graph pages, stores a recording (XML with its CSV export) and finds the
// stored recordings again by their file names. It lives from its first use until freeInstance.
#include "base/StringVector.h"

#include <cstdint>
#include <string>
#include <vector>

class CEcranMPM;
class MpmXmlLogger48;
class TParamIHM;

class CGestionMPM {
public:
    // The single manager, created on the first call.
    static CGestionMPM* getInstance();
    // Deletes the single manager; nothing when there is none. The next getInstance makes a new one.
    static void freeInstance();
    // The single manager when there is one; none is made.
    static CGestionMPM* existingInstance() { return s_pInstance; }

    virtual ~CGestionMPM();
    CGestionMPM(const CGestionMPM&) = delete;
    CGestionMPM& operator=(const CGestionMPM&) = delete;

    // --- Identity and selection ---
    void InitAttibuts(const std::string& nomInterne, const std::string& typeCommercial, const std::string& vin,
                      const std::string& famille, const std::string& typeCalc);
    void setInfoDivers(const std::string& date, const std::string& heure, const std::string& version);
    // The recording takes the date and the time at which the technician starts it: its name, its
    // log and the list of stored recordings show them, whenever the parameters were chosen.
    void DaterEnregistrement();
    // The ECU's measurement screens with their parameters, appended to `ecrans`.
    void GetListeParams(std::vector<CEcranMPM>& ecrans);
    void setListeParamsSelectionnes(const std::vector<std::string>& noms) { m_tabParamsSelectionnes = noms; }
    const std::vector<std::string>& getListeParamsSelectionnes() const { return m_tabParamsSelectionnes; }
    // The most stored recordings allowed ("MpmXmlMemoMax=", 100 by default).
    int getNbMaxMemo() const;

    // --- Files of a recording, by kind (0 to 6) ---
    std::string buildPathFile(unsigned kind) const;
    std::string buildFileName(int kind, const std::string& suffix) const;
    std::string getPathFileName(int kind, const std::string& suffix) const;

    // --- Recording ---
    // Starts a new log with one channel per parameter; 1 when every channel was made. The new log
    // stores nothing until the technician starts its recording.
    int InitializeLog(const std::vector<TParamIHM>& params);
    // Stores one sample of one channel while the technician records, up to the end of the period
    // counted from the first sample.
    void StoreMpmData(int p_nChannelId, int p_bIsString, const std::string& p_strValue, long p_nTime);
    // Drops the log and the recording's counters.
    void DeleteMpmLogger();

    // --- Graph pages ---
    int BuildAcquisitionHtmlFile(std::string& page);
    int BuildRestitutionHtmlFile(std::string& page);
    int RestoreRestitutionHtmlFile(std::string& page);
    std::string BuildExtraNode(int typeFichier) const;
    void copyMpmFile(const std::string& langue);

    // --- Stored recordings ---
    // The recording shown becomes a stored recording; true when the file is in place. A stored
    // recording is never replaced: when its name (to the minute) is taken already, by the XML or
    // by the CSV, the pair takes the first free name "<name>~<n>"; the mark is no part of the ECU
    // field when the name is read back.
    bool SaveMpmXmlFile();
    // Its CSV export beside it, under the name the recording was stored with; true when the file
    // was written.
    bool SaveMpmCsvFile();
    // The recording under way that the program's stop, or the technician leaving the diagnosis,
    // cut before it could be stored: what was measured up to then is stored as it stands, beside
    // the others and as they are, marked as cut. Nothing when nothing was measured. True when
    // stored; the log is dropped either way.
    bool StockerEnregistrementInterrompu();
    // The recording just made, shown but not stored yet when the program stopped: stored the same
    // way, from the copy its graph was built from. True when stored.
    bool StockerAffichageInterrompu();
    // True when the stored recording of that file was cut (only its head is read).
    static bool EstInterrompu(const std::string& fichier);
    void RemoveDisplayFile();
    // Reads a recording's identity back from its file name; 1 when the five fields were read. The
    // mark "~<n>" of a recording stored beside another of the same minute ends no ECU type.
    static int ExtractDataFromMpmFile(const std::string& fichier, std::string& date, std::string& heure,
                                      std::string& vehicule, std::string& vin, std::string& calculateur);
    // The stored recording of that file becomes the current one: its identity read from the name,
    // and its files addressed by the name itself.
    void loadMpmFile(const std::string& fichier);

    // --- Housekeeping ---
    void PurgeAllData();
    void manageMpmXmlLoggerErrorMessage();

    // The identity of the current recording (see InitAttibuts, setInfoDivers, loadMpmFile).
    std::string m_tabAttributs[8];
    std::vector<std::string> m_tabParamsSelectionnes;
    MpmXmlLogger48* m_pMpmLogger = nullptr;
    std::vector<StringVector> m_tabValeursTexte;
    // The HTML page of the last graph built, "about:blank" when there is none.
    std::string m_strFichierHtml;
    int32_t m_lPeriode = 0;
    int32_t m_lDebutPeriode = 0;
    int32_t m_lFinPeriode = 0;
    // Samples stored on channel 0: the measurement cycles recorded.
    int32_t m_lNbEchantillons = 0;
    // 1 while the technician records; samples are stored only then.
    int32_t m_bEnregistrement = 0;

private:
    CGestionMPM();
    // Gives the recording's log its duration and the intervals of its text-valued axes, before
    // it is finalised.
    void CompleterJournal();

    // The name the recording shown was stored under, or of the stored recording loaded (kind 3,
    // without folder nor suffix); empty until then.
    std::string m_strNomMemorise;

    static CGestionMPM* s_pInstance;
};
