#pragma once
// The automatic coding of an MMC ECU. Until it is built, a run codes nothing: both status fields
// of the answer read -1 and the request's result words stay 0.
#include "base/VehicleTypes.h"

#include <string>

class ParamTelecodagePR_MMC;
class Status;

class CTelecodageAutoMMC {
public:
    // The request and the answer stay the caller's.
    CTelecodageAutoMMC(const std::string& titre, const std::string& sousTitre, ParamTelecodagePR_MMC* param,
                       Status* status);
    virtual ~CTelecodageAutoMMC();
    CTelecodageAutoMMC(const CTelecodageAutoMMC&) = delete;
    CTelecodageAutoMMC& operator=(const CTelecodageAutoMMC&) = delete;

    virtual void Execute(int hndlCalculo, const TypeOfCalculo& calcType, const std::string& codeVeh,
                 const std::string& konFile);

protected:
    std::string m_strTitre;
    std::string m_strSousTitre;
    ParamTelecodagePR_MMC* m_pParam;
    Status* m_pStatus;
    int m_nTouche = 27;
};
