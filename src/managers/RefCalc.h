#pragma once
// The hardware and software references of an ECU, read from the "$" descriptors that its
// identification functions answer ("IDENTIF_TLCDG2": "$RH$", "$RS$"; "IDENTIF_GC": the maker's
// part number "$NQLM$", the complementary number "$NCOMPL$" and the software-unit number
// "$NULP$", or "$RH$" and "$RS$"), and the readers of the ECU's other answers.
#include <cstdint>
#include <string>

class StatusCalcGetInfo;
struct T_PHOTO_INFO;

// The reference reader of one ECU session, built on the stack for one reading.
class CUtilRefCalc {
public:
    explicit CUtilRefCalc(const std::string& p_sNomInterne) : m_sNomInterne(p_sNomInterne) {}

    // "IDENTIF_TLCDG2": 1 when "$RH$" was found; a software reference that is not exactly 10
    // characters long is left empty.
    int getRef_Tlcdg2(int32_t p_hCalculo, std::string& p_sRefHard, std::string& p_sRefSoft);
    // "IDENTIF_GC" in its three-number form: 1 when the three numbers were found (the references
    // then chosen by searchRefHS), else 0 and both references empty. Also reads the ECU's name
    // and family into this object.
    int getRef_TlcdgGC(int32_t p_hCalculo, std::string& p_sRefHard, std::string& p_sRefSoft);
    // Chooses the references among the three numbers, by the way the ECU is downloaded.
    void searchRefHS(const std::string& p_sNumQLM, const std::string& p_sNumCompl, const std::string& p_sNumULP,
                     std::string& p_sRefHard, std::string& p_sRefSoft);
    // 0 when the reference holds "000000" or "FFFFFF"; an empty text is valid.
    static int isRefValid(const std::string& p_sRef);
    // The value behind a descriptor, up to the next "$" (or the end), without its outer blanks:
    // 1 when the descriptor is there (also with an empty value), else 0 and the value emptied.
    static int extractTag(const std::string& p_sDescripteur, const std::string& p_sTexte, std::string& p_sValeur);
    // 1 when the ECU is downloaded by software unit or calibration ("ULP", "CAL", "ULP_CAL").
    int isCalcTele();
    // The result text of an identification function, each byte one character: false when the
    // function gave none.
    static bool LireResultat(int32_t p_hCalculo, const char* p_sFonction, std::string& p_sTexte);

    std::string m_sNomInterne;
    std::string m_sNomCalculo;
    std::string m_sFamille;
};

// The reading of the compatibility management.
class CAutomateRefCalc {
public:
    // "IDENTIF_GC": the references by the three numbers for the vehicles identified by their
    // calibration, else by "$RH$" and "$RS$" (a software reference that is missing or not exactly
    // 10 characters long becomes "$RS$ABSENT": the ECU is not downloaded). 0 on failure. The ECU
    // name is read too; it is left as it came when the function gives no answer.
    static int GetRef_GdC(CUtilRefCalc& p_Calc, int32_t p_hCalculo, std::string& p_sRefHard, std::string& p_sRefSoft,
                          std::string& p_sNomCalculo);
};

// The ECU's name and family as the communication library knows them.
class CUtilCOM {
public:
    // 1 when the library gave a non-empty name (set, at most 20 characters); 0 otherwise, the
    // name then left as it was unless the library answered an empty one.
    int getNomCalculo(int32_t p_hCalculo, std::string& p_sNomCalculo);
    // The library's family code turned into the vehicle's family by the fault database: 1 when
    // the library gave a code (family set), 0 otherwise (family left as it was).
    int getNomFamille(CUtilRefCalc& p_Calc, int32_t p_hCalculo, std::string& p_sFamille);

private:
    std::string m_sTexte1;
    std::string m_sTexte2;
};

namespace ecuinfo {

// Stores a "TRACABILITE" answer (fields ended by "|", triples NAME, unused, VALUE) into the photo.
void RemplirPhoto(const std::string& p_sTexte, T_PHOTO_INFO& p_Photo);
// Stores the software-information record into the answer by the layout that the protocol text
// chooses; false (nothing stored) when the record is shorter than its layout.
bool LireEnregistrementLogiciel(const std::string& p_sProtocole, const std::string& p_sEnregistrement,
                                StatusCalcGetInfo& p_Status);
// The "$RH$" and "$RS$" form of an identification text: 1 when "$RH$" is there; a software
// reference that is not exactly 10 characters long becomes p_sRefSoftAbsente.
int LireRefHS(const std::string& p_sTexte, std::string& p_sRefHard, std::string& p_sRefSoft,
              const std::string& p_sRefSoftAbsente);
// The three numbers of an identification text, read in order until one is missing: true when
// all three are there.
bool LireTroisNumeros(const std::string& p_sTexte, std::string& p_sNumQLM, std::string& p_sNumCompl,
                      std::string& p_sNumULP);
// The references among the three numbers, for an ECU downloaded by software unit or calibration
// (p_bTele 1) or not.
void ChoisirRefHS(int p_bTele, const std::string& p_sNumQLM, const std::string& p_sNumCompl,
                  const std::string& p_sNumULP, std::string& p_sRefHard, std::string& p_sRefSoft);

} // namespace ecuinfo
