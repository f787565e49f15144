// The traceability photo of an ECU, sent to the remote services with each download or coding of
// a vehicle of the extended perimeter, and the way an ECU is downloaded.
#include "com/ComDllHandler.h"
#include "db/fault_tchgt.h"
#include "managers/COM_Manager_REEL.h"
#include "managers/RefCalc.h"
#include "remote/CCalcData.h"
#include "remote/farlink.h"
#include "runtime/debug.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

DebugStream& Trace() { return DebugStream::acqFlux("COM_Manager"); }

} // namespace

namespace ecuinfo {

// The fields of a "TRACABILITE" answer: each ended by "|"; what follows the last "|" is no field.
namespace {
std::vector<std::string> Champs(const std::string& p_sTexte) {
    std::vector<std::string> l_Champs;
    size_t l_iDebut = 0;
    for (size_t l_iFin = p_sTexte.find('|'); l_iFin != std::string::npos; l_iFin = p_sTexte.find('|', l_iDebut)) {
        l_Champs.push_back(p_sTexte.substr(l_iDebut, l_iFin - l_iDebut));
        l_iDebut = l_iFin + 1;
    }
    return l_Champs;
}
} // namespace

// Stores the values of an answer into the photo: triples NAME, (unused), VALUE; an incomplete
// last triple is ignored, a name met twice keeps its last value.
void RemplirPhoto(const std::string& p_sTexte, T_PHOTO_INFO& p_Photo) {
    const std::vector<std::string> l_Champs = Champs(p_sTexte);
    for (size_t i = 0; i + 2 < l_Champs.size(); i += 3) {
        const std::string& l_sNom = l_Champs[i];
        const std::string& l_sValeur = l_Champs[i + 2];
        if (l_sNom == "PRODUIT")
            EcrirePhotoChamp(p_Photo, kPhotoRefHard, l_sValeur);
        else if (l_sNom == "ULP")
            EcrirePhotoChamp(p_Photo, kPhotoRefSoft, l_sValeur);
        else if (l_sNom == "FOURNISSEUR")
            EcrirePhotoChamp(p_Photo, kPhotoFournisseur, l_sValeur);
        else if (l_sNom == "NUMERO_SERIE")
            EcrirePhotoChamp(p_Photo, kPhotoNumeroSerie, l_sValeur);
        else if (l_sNom == "DATE_FABRICATION")
            EcrirePhotoChamp(p_Photo, kPhotoDateFabrication, l_sValeur);
    }
}

} // namespace ecuinfo

int COM_Manager_REEL::getDonneesTracabilite(const std::string& p_sNomCalculo, const std::string& p_sFamille,
                                            const std::string& p_sNomInterne, T_PHOTO_INFO* p_pPhoto) {
    DEBUG_SCOPE("COM_Manager_REEL::getDonneesTracabilite");
    if (!p_pPhoto) return 0;
    for (PhotoChamp l_Champ : {kPhotoFournisseur, kPhotoNumeroSerie, kPhotoDateFabrication, kPhotoRefSoft,
                               kPhotoRefHard, kPhotoIEA})
        EcrirePhotoChamp(*p_pPhoto, l_Champ, "");
    {
        FDB_IEA l_Iea;
        l_Iea.CorrespondanceIEA(p_sNomCalculo, p_sFamille, p_sNomInterne);
        EcrirePhotoChamp(*p_pPhoto, kPhotoIEA, l_Iea.getIEA());
    }
    const int32_t l_hFonction = g_ComDllHandler.CalcExecFunc(handle_calculo_, "TRACABILITE", nullptr, 0);
    T_CMStats l_Stats;
    int l_iTaille = 0;
    if (Attendre_Statut_Com(l_hFonction, l_Stats, &l_iTaille) == 0 || l_iTaille < 0) {
        Trace() << "getDonneesTracabilite: pas de reponse du calculateur\n";
        return 0;
    }
    std::string l_Buffer(static_cast<size_t>(l_iTaille) + 1, '\0');
    g_ComDllHandler.GetResult(l_hFonction, l_Buffer.data(), l_iTaille);
    const std::string l_sTexte(l_Buffer.c_str());
    Trace().Format("TRACABILITE: %s\n", l_sTexte.c_str());
    ecuinfo::RemplirPhoto(l_sTexte, *p_pPhoto);
    return 1;
}

void COM_Manager_REEL::TelechargeabiliteCalc(CCalcData& p_Data, const std::string& p_sNomCalculo) {
    DEBUG_SCOPE("COM_Manager_REEL::TelechargeabiliteCalc");
    FDB_TCHGT l_Tchgt;
    std::string l_sType;
    if (!l_Tchgt.getTypeTelechargement(NomInterne, p_sNomCalculo, p_Data.getNomFamille(), l_sType)) {
        p_Data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_ULP);
        return;
    }
    Trace().Format("TelechargeabiliteCalc: %s => %s\n", p_sNomCalculo.c_str(), l_sType.c_str());
    if (l_sType == "ULP")
        p_Data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_ULP);
    else if (l_sType == "CAL")
        p_Data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_CAL);
    else if (l_sType == "ULP_CAL")
        p_Data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_ULP_CAL);
}
