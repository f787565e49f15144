/*
 * Prints the download and calculator-information requests for debugging, traces the life of the
 * MMC request and splits a part number into its two references. Each Print first calls that of its
 * parent class, so the output runs from the most general fields to the most specific.
 */
#include "cards/DownloadRequests.h"

#include "runtime/debug.h"

namespace {
void Trace(const char* line) { DebugStream::acqFlux("WCALCINFO") << line << "\n"; }
} // namespace

void ParamCalcGetInfo::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "---------------------\n";
    os << "Output debug ParamCalcGetInfo =\n";
    os << "Output debug GivenParam ancester =\n";
}

void ParamCalcGetInfoFIAT::Print(std::ostream& os) const {
    ParamCalcGetInfo::Print(os);
    os << "---------------------\n";
    os << "Output debug ParamCalcGetInfoFIAT =\n";
}

ParamCalcGetInfoMMC::ParamCalcGetInfoMMC() {
    code = IdCard::_CALCGETINFO_MMC;
    Trace("ParamCalcGetInfoMMC::ParamCalcGetInfoMMC()");
}

// The request code is not set here, unlike in the other two constructors; it is left to the base
// copy.
ParamCalcGetInfoMMC::ParamCalcGetInfoMMC(const ParamCalcGetInfoMMC& other) : ParamCalcGetInfo(other) {
    Trace("ParamCalcGetInfoMMC::ParamCalcGetInfoMMC(const ParamCalcGetInfoMMC& other)");
}

ParamCalcGetInfoMMC::ParamCalcGetInfoMMC(const ParamCalcGetInfo& other) : ParamCalcGetInfo(other) {
    // Set after the base copy, so the new request has the MMC code whatever code the source
    // carried.
    code = IdCard::_CALCGETINFO_MMC;
    Trace("ParamCalcGetInfoMMC::ParamCalcGetInfoMMC(const ParamCalcGetInfo& other)");
}

ParamCalcGetInfoMMC::~ParamCalcGetInfoMMC() { Trace("ParamCalcGetInfoMMC::~ParamCalcGetInfoMMC()"); }

void ParamCalcGetInfoMMC::Print(std::ostream& os) const {
    ParamCalcGetInfo::Print(os);
    os << "---------------------\n";
    os << "Output debug ParamCalcGetInfoMMC =\n";
}

void ParamTelechargementCalc::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "ParamTelechargementCalc : FamillyCalculo =\n" << FamillyCalculo << "\n";
    os << "ParamTelechargementCalc : TypeReturned =\n" << TypeReturned << "\n";
}

void ParamGestionComp::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "ParamGestionComp : m_bSTCErrorCode =\n" << m_bSTCErrorCode << "\n";
    os << "ParamGestionComp : m_iNbFamilles =\n" << m_iNbFamilles << "\n";
    os << "ParamGestionComp : TypeReturned =\n" << TypeReturned << "\n";
}

void ParamTelechargementCalcMultiple::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "ParamTelechargementCalcMultiple : TypeReturned =\n" << TypeReturned << "\n";
}

void ParamMAJNomInterneCOM::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "ParamMAJNomInterneCOM : nom_interne_ =\n" << nom_interne_ << "\n";
}

// Splits a ten-character part number into eight characters and two: "1234567890" gives "12345678"
// and "90". Only the length is checked, not the characters.
int ParamGetRefHard_Soft_MMC::SetPartNumber(const std::string& partNumber) {
    part_number = partNumber;
    // On any other length both references are emptied, so none remains from an earlier call, but
    // part_number keeps the rejected text.
    if (part_number.size() != 10) {
        m_sRefHard.clear();
        m_sRefSoft.clear();
        return Status::_MISFUNCTION;
    }
    m_sRefHard = part_number.substr(0, 8);
    m_sRefSoft = part_number.substr(8);
    return Status::_NO_ERROR;
}
