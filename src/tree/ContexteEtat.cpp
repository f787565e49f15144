/*
 * Builds, copies and fills the snapshots that are stacked to describe the vehicle. A copy takes
 * over the knowledge but not the type, so whoever pushes one sets the type afterwards; the typed
 * pops rely on it to recognise their element. The setters replace whole fields, and those for the
 * commercial type and the serial number also switch DAMPresent, so the order of these two calls
 * matters.
 */
#include "tree/ContexteEtat.h"

ContexteEtat::ContexteEtat() { m_IdentificationSystemes.Add("NON_MUX"); }

ContexteEtat::ContexteEtat(const std::string& systeme) : ContexteEtat() { m_IdentificationSystemes.Add(systeme); }

// Each field is listed by hand here and again in operator=; a new field left out of either would
// be lost in copies without any error.
ContexteEtat::ContexteEtat(const ContexteEtat& other)
    : m_iEltType(NOT_SET), m_sTypeCommercial(other.m_sTypeCommercial), m_b16Voies(other.m_b16Voies),
      m_SerialNumber(other.m_SerialNumber), m_Min(other.m_Min), m_Charge(other.m_Charge), m_Flash(other.m_Flash),
      m_sPays(other.m_sPays), m_sNomInterne(other.m_sNomInterne), m_Zi(other.m_Zi), m_Pvn(other.m_Pvn),
      m_ReprisePvn(other.m_ReprisePvn), m_sTlcdgAutoResult(other.m_sTlcdgAutoResult),
      m_sTlchgtResult(other.m_sTlchgtResult), m_Fonction(other.m_Fonction),
      m_IdentificationSystemes(other.m_IdentificationSystemes), m_IdentificationOptions(other.m_IdentificationOptions),
      m_sIdentificationMoteur(other.m_sIdentificationMoteur), m_DefautsDistants(other.m_DefautsDistants),
      m_bDAMPresent(other.m_bDAMPresent) {}

ContexteEtat& ContexteEtat::operator=(const ContexteEtat& other) {
    if (this != &other) {
        m_sTypeCommercial = other.m_sTypeCommercial;
        m_b16Voies = other.m_b16Voies;
        m_SerialNumber = other.m_SerialNumber;
        m_Min = other.m_Min;
        m_Charge = other.m_Charge;
        m_Flash = other.m_Flash;
        m_sPays = other.m_sPays;
        m_sNomInterne = other.m_sNomInterne;
        m_Zi = other.m_Zi;
        m_Pvn = other.m_Pvn;
        m_ReprisePvn = other.m_ReprisePvn;
        m_sTlcdgAutoResult = other.m_sTlcdgAutoResult;
        m_sTlchgtResult = other.m_sTlchgtResult;
        m_Fonction = other.m_Fonction;
        m_IdentificationSystemes = other.m_IdentificationSystemes;
        m_IdentificationOptions = other.m_IdentificationOptions;
        m_sIdentificationMoteur = other.m_sIdentificationMoteur;
        m_DefautsDistants = other.m_DefautsDistants;
        m_bDAMPresent = other.m_bDAMPresent;
    }
    // Stands outside the self-assignment test, so even x = x leaves the element at type 16 and its
    // type has to be set again.
    m_iEltType = NOT_SET;
    return *this;
}

const char* ContexteEtat::GetEltTypeName() const {
    switch (m_iEltType) {
    case TYPE_VEHICULE:
        return "<TYPE VEHICULE>";
    case SERIAL_NUMBER:
        return "<SERIAL NUMBER>";
    case MINE_DESCRS:
        return "<MINE DESCRS>";
    case CHARGE:
        return "<CHARGE>";
    case FLASH_ZI:
        return "<FLASH ZI>";
    case CHOIX_PAYS:
        return "<CHOIX PAYS>";
    case ZI:
        return "<ZI>";
    case PVN:
        return "<PVN>";
    case AUCUNE:
        return "<AUCUNE>";
    case GOSUB:
        return "<GOSUB!?!?>";
    case FONCTION:
        return "<FONCTION>";
    case IDENTIFICATION:
        return "<IDENTIFICATION>";
    case REPRISE_PVN:
        return "<REPRISE_PVN>";
    default:
        return "<INVALIDE!!!>";
    }
}

void ContexteEtat::SetTypeCommercial(const std::string& type, int32_t voies16) {
    m_sTypeCommercial = type;
    m_b16Voies = voies16;
    // Only the flag is withdrawn: m_SerialNumber keeps its earlier value and can still be read
    // while DAMPresent is 0.
    m_bDAMPresent = 0;
}

void ContexteEtat::SetSerialNumber(const SerialNumber& number) {
    m_SerialNumber = number;
    m_bDAMPresent = 1;
}

void ContexteEtat::SetZi(const StringArray& descrs, const ListString& defautsDistants) {
    m_Zi = descrs;
    // Add appends, so without this a second call would pile the new faults onto the earlier ones.
    m_DefautsDistants.Flush(StringArray::Delete);
    // Null entries are skipped, so the result can be shorter than the source: three items, one of
    // them null, give two lines.
    for (int i = 0; i < defautsDistants.GetItemsInContainer(); ++i)
        if (const std::string* line = defautsDistants[i]) m_DefautsDistants.Add(*line);
}

// The shorter overload does the lists and the engine; called alone it keeps the internal name,
// which is overwritten here even by an empty text.
void ContexteEtat::SetIdentification(const StringArray& systemes, const StringArray& options, const std::string& moteur,
                                     const std::string& nomInterne) {
    SetIdentification(systemes, options, moteur);
    m_sNomInterne = nomInterne;
}

void ContexteEtat::SetIdentification(const StringArray& systemes, const StringArray& options,
                                     const std::string& moteur) {
    // Drops the "NON_MUX" put in by the constructor, unless the given list contains it.
    m_IdentificationSystemes = systemes;
    m_IdentificationOptions = options;
    m_sIdentificationMoteur = moteur;
}
