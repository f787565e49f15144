#pragma once
// The ECU identity readers: they read the identity of one ECU (software references, homologation
// codes, download counts, VINs) into the remote-services library's ECU data, before and after a
// download, through the communication library; in simulated mode the identity comes from the
// sections "CALCGETINFO_FIAT" and "CALCGETINFO_MMC" of TCHGT.INI.
#include "remote/CCalcData.h"

#include <cstdint>
#include <functional>
#include <string>

class CCalcGetInfo {
public:
    // Results of execute.
    enum { LU = 0, ERR_LECTUREZI = 1, ERR_CALCGETINFO = 2, INCONNU = 3 };

    CCalcGetInfo(int p_hHandleCalculo, const std::string& p_sVehicule, const std::string& p_sFamille,
                 const std::string& p_sCalculateur);
    virtual ~CCalcGetInfo() = default;
    CCalcGetInfo(const CCalcGetInfo&) = delete;
    CCalcGetInfo& operator=(const CCalcGetInfo&) = delete;

    // Fills the identity fields of the data: 0 read, 1 flash zone unreadable, 2 identity
    // unreadable, 3 unknown.
    virtual int execute(CCalcData& p_Data) = 0;

protected:
    // The key "RETOUR" of the section: "ERR_LECTUREZI" 1, "ERR_CALCGETINFO" 2, "UNKNOWN" 3, else 0.
    int lireRetourSimu(const char* p_sSection);
    // A text key of the simulation file (cut to 254 characters).
    std::string lireSimu(const char* p_sSection, const char* p_sCle, const char* p_sDefaut);
    // Gives the communication library the ECU: its family and handle.
    void InitContextVeholink();
    // Runs the library's function of that name on the ECU: true when there is no answer at all,
    // or when the answer's first status is 1 and its first text "SUITE".
    bool executerCommande(const std::string& p_sCommande, int p_iTypeRetour);
    bool LectureZiFlash();
    // The names and the identity fields to the debug stream.
    void Tracer(const char* p_sQuand, const CCalcData& p_Data, int p_iResultat) const;
    // One read, traced before and after: in simulated mode the section's "RETOUR" with the fields
    // that `p_Simu` reads from the section, else the ECU's read `p_Lire`, which answers the result.
    int Lire(CCalcData& p_Data, const char* p_sSection,
             const std::function<void(const char* p_sSection, CCalcData& p_Data)>& p_Simu,
             const std::function<int(CCalcData& p_Data)>& p_Lire);

    std::string m_strFichierSimu;
    // A value of the simulation file keeps at most 254 characters.
    static constexpr unsigned kTailleRetourSimu = 255;
    int32_t m_hHandleCalculo;
    std::string m_strVehicule;
    std::string m_strNomFamille;
    std::string m_strNomCalculateur;
};

class CCalcGetInfoFIAT : public CCalcGetInfo {
public:
    using CCalcGetInfo::CCalcGetInfo;
    int execute(CCalcData& p_Data) override;
};

class CCalcGetInfoMMC : public CCalcGetInfo {
public:
    using CCalcGetInfo::CCalcGetInfo;
    int execute(CCalcData& p_Data) override;
    // The VIN that replaces an all-zero current VIN: the context's when it has 17 characters,
    // else the one the technician types twice.
    static std::string VinCorrige();
};
