/*
 * Keeps two separately allocated sets of faults, the result and the definition, and tells whether
 * the faults of the result are all dealt with. Each constructor allocates both sets, which lets
 * copying and assignment dereference them without a null test.
 */
#include "cards/cLectureDefauts.h"

cLectureDefauts::cLectureDefauts()
    : m_pResultat(std::make_unique<CalculoFlaws>()), m_pDefinition(std::make_unique<CalculoFlaws>()) {}

cLectureDefauts::cLectureDefauts(const cLectureDefauts& other)
    : m_TexteAvant(other.m_TexteAvant), m_TexteApres(other.m_TexteApres), m_sBmpFamille(other.m_sBmpFamille),
      m_pResultat(std::make_unique<CalculoFlaws>(*other.m_pResultat)),
      m_pDefinition(std::make_unique<CalculoFlaws>(*other.m_pDefinition)) {
    m_iFlagJDD = other.m_iFlagJDD;
}

void cLectureDefauts::operator=(const cLectureDefauts& other) {
    if (this == &other) return;
    m_TexteAvant = other.m_TexteAvant;
    m_TexteApres = other.m_TexteApres;
    m_sBmpFamille = other.m_sBmpFamille;
    *m_pDefinition = *other.m_pDefinition;
    *m_pResultat = *other.m_pResultat;
    m_iFlagJDD = other.m_iFlagJDD;
}

// The members go in reverse order: the definition, the result, the path, then the two texts.
cLectureDefauts::~cLectureDefauts() = default;

// Returns 1 only if each non-null fault has grey exactly 1; an empty result also gives 1. With
// greys 1, 0, 1 the loop stops at the second and returns 0.
int cLectureDefauts::TousDefautsTraites() const {
    const CalculoFlaws& resultat = *m_pResultat;
    for (int i = 0; i < resultat.GetItemsInContainer(); ++i) {
        const CodeDefault* defaut = resultat[i];
        if (defaut && defaut->GetGrey() != 1) return 0;
    }
    return 1;
}
