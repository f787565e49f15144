#pragma once
// The automatic coding of an MMC ECU from the coding file that the remote coding service prepared:
// the ECU's coding parameters and the file's are read and compared, the technician sees the values
// that the coding changes (before and after), and on his confirmation the coding function of the
// communication library runs. A report follows, the result is acknowledged to the remote coding
// service and the upload basket is sent. The outcome stays in the request (result words I0 to I4)
// and in its answer (status fields, key, value).
#include "base/VehicleTypes.h"
#include "cards/DownloadRequests.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RaccordListeParam;
class Status;
class StatusFloat;
class TParamIHM;
class TStandardTextWindow;
struct TParam;

class CTelecodageAutoMMC {
public:
    // The states of Execute.
    enum {
        ETAT_CHECK_KON = 0,
        ETAT_PARAM_ECU = 1,
        ETAT_PARAM_FILE = 2,
        ETAT_COMPARE = 3,
        ETAT_AFFICHAGE = 4,
        ETAT_TELECODAGE = 5,
        ETAT_ACQUITTEMENT = 6,
        ETAT_RAPPORT = 7,
        ETAT_FIN = 8,
    };

    // The request and the answer stay the caller's; the request's five result words are set to 0.
    CTelecodageAutoMMC(const std::string& titre, const std::string& sousTitre, ParamTelecodagePR_MMC* param,
                       Status* status);
    virtual ~CTelecodageAutoMMC();
    CTelecodageAutoMMC(const CTelecodageAutoMMC&) = delete;
    CTelecodageAutoMMC& operator=(const CTelecodageAutoMMC&) = delete;

    // Runs one coding of the ECU of that handle from the coding file, from the file check to the
    // acknowledgement; returns once the answer is complete.
    virtual void Execute(int hndlCalculo, const TypeOfCalculo& calcType, const std::string& codeVeh,
                 const std::string& konFile);

    // The result code, type and comment of an acknowledgement for the result words of a coding
    // error; written to the link's acknowledgement record.
    void seAckInfoMMC(const ParamTelecodagePR_MMC::Resultats& resultats);
    // Writes the link's acknowledgement record (allocated when the link has none): the code
    // (at most 6 characters), the type and the comment (at most 100 characters).
    void setAckInfoMessage(const std::string& code, char type, const std::string& commentaire);

    // The parameter of the file F against the ECU's list (the comparison rule): true when the
    // ECU holds a parameter of F's identifier, which is then removed from the ECU's list so that
    // it cannot match twice; differs := 1 and copy := the ECU's parameter when their values differ.
    bool FindParamECU(const TParam& fileParam, TParam& copy, int& differs);

    int getEtat() const { return m_nEtat; }

protected:
    void CheckKonFile();
    void GetParametresECU();
    void GetParametresFILE();
    void CompareData();
    void DisplayComparaison();
    void StartTele();
    void SendStcApiData();
    void DisplayMessage();
    void End();

    void BuildListParamMPMAvant(std::vector<TParamIHM>& rows);
    void BuildListParamMPMApres(std::vector<TParamIHM>& rows);
    void AddTitreMPM(const std::string& markup, std::vector<TParamIHM>& rows);
    void AddParamMPM(const std::string& label, const std::string& help, const std::string& unit,
                     const std::string& value, std::vector<TParamIHM>& rows);

    void PurgeRaccord(RaccordListeParam*& p_pRaccord);
    void CreateWaitingScreen();
    void DestroyWaitingScreen();
    void DisplayErrorBuffer();

    // Marks the answer failed (both status fields -1).
    void MarquerEchec();
    bool EstEchec() const;

    int32_t m_nEtat = ETAT_CHECK_KON;
    int32_t m_nTouche = 27;
    // The coding function was started in this run (whatever it answered).
    bool m_bTelecodageLance = false;
    std::string m_strTitre;
    std::string m_strSousTitre;
    int32_t m_hndlCalculo = 0;
    TypeOfCalculo m_oCalcType;
    std::string m_strCodeVeh;
    std::string m_strKonFile;
    ParamTelecodagePR_MMC* m_pParam;
    Status* m_pStatus;
    RaccordListeParam* m_pRaccordEcuCom = nullptr;
    RaccordListeParam* m_pRaccordFileCom = nullptr;
    RaccordListeParam* m_pRaccordEcuDisplay = nullptr;
    RaccordListeParam* m_pRaccordFileDisplay = nullptr;
    std::unique_ptr<TStandardTextWindow> m_pEcranAttente;

private:
    // The answer as the class it must be; null when it is another class (or none).
    StatusFloat* Reponse() const;
};
