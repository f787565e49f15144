/*
 * Derives a download family name and an erased-flash answer from an ECU record's strings, and
 * lists the record in a debug stream. The methods only read the object, its inherited software
 * part included, so they can be called in any order.
 */
#include "remote/CCalcData.h"

#include "runtime/debug.h"
#include "runtime/text.h"

std::string CCalcData::getNomFamilleTchgt() const {
    // An empty family stays empty instead of becoming a bare "TELE_". The mark is looked for at
    // any position, so a result passed through again is unchanged: "ABS" gives "TELE_ABS", which
    // gives itself.
    if (m_sNomFamille.empty() || m_sNomFamille.find("TELE_") != std::string::npos) return m_sNomFamille;
    return "TELE_" + m_sNomFamille;
}

int CCalcData::isCalcVierge() const {
    // The getters return references to members, which is what lets their addresses be taken here.
    // An empty field differs from "FF", so a record not yet filled answers 0.
    for (const std::string* s : {&getFournisseur(), &getSysteme(), &getApplication(), &getVersion()})
        if (!rt::EqualNoCase(*s, "FF")) return 0;
    return 1;
}

void CCalcData::dumpStruct() const {
    if (!DebugStream::IsActive()) return;
    DebugStream& d = DebugStream::acqFlux("CCalcData");
    // The quotes make empty values and trailing blanks visible.
    auto text = [&d](const char* name, const std::string& value) { d << "  " << name << " = '" << value << "'\n"; };
    auto number = [&d](const char* name, int value) { d << "  " << name << " = " << value << "\n"; };
    d << "CCalcData::dumpStruct\n";
    text("Nom", m_sNom);
    text("NomFamille", m_sNomFamille);
    text("IEA", m_sIEA);
    text("Libelle", m_sTranslatedLibelle);
    text("RefHard", m_sRefHard);
    text("Site", m_sSite);
    text("Date", m_sDate);
    text("Signature", m_sSignature);
    number("NbTchgt", m_iNbTchgt);
    number("EtatCom", m_iEtatCom);
    // The enum converts to its number: CALC_TCHGEABLE_ULP_CAL prints as 3.
    number("Telechargeabilite", m_eTelechargeabilite);
    number("Lie", m_iCalcLie);
    number("GdC", m_iCalcGdC);
    number("Securitaire", m_iCalcSecuritaire);
    text("Fournisseur", getFournisseur());
    text("Systeme", getSysteme());
    text("Application", getApplication());
    text("Version", getVersion());
    text("Edition", getEdition());
    text("RefSoft", getRefSoft());
    text("FileName", getFileName());
    text("NUM_HOMOLOG", NUM_HOMOLOG);
    text("REF_FIAT", REF_FIAT);
    text("VERSION_REF_FIAT", VERSION_REF_FIAT);
    text("LOGICIEL", LOGICIEL);
    text("VERSION_LOGICIEL", VERSION_LOGICIEL);
    text("CODE_HOMOLOG", CODE_HOMOLOG);
    text("CODE_ISO", CODE_ISO);
    text("CODE_OUTIL", CODE_OUTIL);
    text("DATE_PROG", DATE_PROG);
    number("NB_TLCH", NB_TLCH);
    number("NB_MAX_TLCH", NB_MAX_TLCH);
    text("DATE_REPROG", DATE_REPROG);
    text("PART_NUMBER", PART_NUMBER);
    // A field of its own, apart from "Signature" above: the two can differ.
    text("SIGNATURE", SIGNATURE);
    text("CODE_FOURNISSEUR", CODE_FOURNISSEUR);
    text("REFHARD", REFHARD);
    text("REFSOFT", REFSOFT);
    text("VINORIGINAL", VINORIGINAL);
    text("VINCOURANT", VINCOURANT);
    text("VERSION_CALCULO", VERSION_CALCULO);
    text("VERSION_DIAG", VERSION_DIAG);
    text("VERSION_SOFT_MAJ", VERSION_SOFT_MAJ);
    text("VERSION_SOFT_MID", VERSION_SOFT_MID);
    text("VERSION_SOFT_MIN", VERSION_SOFT_MIN);
    number("SOFTACTIF", SOFTACTIF);
}
