/*
 * Holds one fault with its codes, label, text and display state, and turns it into the sentences
 * shown on screen. IsNonRepertorie decides whether the fault counts as undocumented, and
 * Getlibelle and IsVariablesAssociees follow its answer. BuildSentences uses the label when there
 * is one and otherwise the stored text, completed under absolute labels by phrases found from the
 * PCode. It keeps its result, which GetSentences, FillEltDisplay and Print then share. The free
 * functions name enum values for output and derive a status and location from marks in a label.
 */
#include "cards/CodeDefault.h"

#include "base/DebugPrintf.h"
#include "base/Dictionnaire.h"
#include "base/SGMLTextMultiLine.h"
#include "cards/FaultText.h"
#include "cards/LibelleAbsolu.h"
#include "cards/UsualDisplay.h"
#include "phrases/phrases.h"
#include "runtime/text.h"

namespace {
// The phrase that says a fault is not documented.
constexpr long PHRASE_DEFAUT_NON_REPERTORIE = 127858;
// Four characters long, the length that the matching under absolute labels requires of a read
// PCode.
constexpr const char* NO_FAULT_PCODE = "000Z";

struct NamedValue {
    int value;
    const char* name;
};

// The name of a value in its table, or the text for any other value.
template <size_t N>
std::string NameIn(const NamedValue (&p_Table)[N], int p_iValue, const char* p_sUnknown) {
    // The table's size is deduced from the argument, so a row can be added to a table without
    // touching this loop.
    for (const NamedValue& entry : p_Table)
        if (entry.value == p_iValue) return entry.name;
    return p_sUnknown;
}
} // namespace

std::string LibelleSourceDefaut(int p_iSource) {
    static constexpr NamedValue names[] = {
        {SOURCE_LIBELLE_DEF_INDEFINI, "INDEFINI"}, {SOURCE_LIBELLE_DEF_SGML, "SGML"}, {SOURCE_LIBELLE_DEF_GPC, "GPC"}};
    return NameIn(names, p_iSource, "SOURCE INCONNUE");
}

std::string LibelleStatutDefaut(int p_iStatut) {
    static constexpr NamedValue names[] = {{E_STATUT_INDEFINI, "E_STATUT_INDEFINI"},
                                           {E_STATUT_PERMANENT, "E_STATUT_PERMANENT"},
                                           {E_STATUT_FUGITIF, "E_STATUT_FUGITIF"}};
    return NameIn(names, p_iStatut, "STATUT INCONNU");
}

std::string LibelleLocalisationDefaut(int p_iLocalisation) {
    static constexpr NamedValue names[] = {
        {E_LOC_INDEFINI, "E_LOC_INDEFINI"}, {E_LOC_LOCAL, "E_LOC_LOCAL"}, {E_LOC_DISTANT, "E_LOC_DISTANT"}};
    return NameIn(names, p_iLocalisation, "LOCALISATION INCONNU");
}

std::string LibelleTypeLibelleDefaut(int p_iTypeLibelle) {
    // Just these two values have a row; every other one, valid or not, reads "INDEFINI".
    static constexpr NamedValue names[] = {{LIBELLE_DEF_METHODE, "METHODE"}, {LIBELLE_DEF_ABSOLU, "ABSOLU"}};
    return NameIn(names, p_iTypeLibelle, "INDEFINI");
}

// --- Def ---

Def::Def() = default;

Def::Def(const std::string& p_sCodeMethode, const std::string& p_sCaracterisation, const std::string& p_sPcode,
         int p_iIndex, int p_bVariablesAssociees)
    : m_sCodeMethode(p_sCodeMethode), m_sCaracterisation(p_sCaracterisation), m_sPcode(p_sPcode), m_iIndex(p_iIndex),
      m_bVariablesAssociees(p_bVariablesAssociees) {}

Def::Def(const Def& other) : Def() { *this = other; }

Def& Def::operator=(const Def& other) {
    // Without this test the Flush below would delete the variables that are about to be copied.
    if (this == &other) return *this;
    m_sCodeMethode = other.m_sCodeMethode;
    m_sCaracterisation = other.m_sCaracterisation;
    m_sPcode = other.m_sPcode;
    m_iIndex = other.m_iIndex;
    m_bVariablesAssociees = other.m_bVariablesAssociees;
    // The mark, the label and the label type travel with the codes. SortOut relies on this when it
    // puts a read fault over a documented one, and corrects the label and label type afterwards
    // where needed.
    m_bNonRepertorie = other.m_bNonRepertorie;
    m_sLibelle = other.m_sLibelle;
    m_iStatut = other.m_iStatut;
    m_iTypeLibelle = other.m_iTypeLibelle;
    m_sUndecoredPcode = other.m_sUndecoredPcode;
    m_iLocalisation = other.m_iLocalisation;
    m_VariablesAssociees.Flush(TShouldDelete::Delete);
    for (int i = 0; i < other.m_VariablesAssociees.GetItemsInContainer(); ++i) {
        const VariableAssociee* va = other.m_VariablesAssociees[i];
        if (!va) continue;
        DebugPrintf(" Def::operator =  AddVA (%d)\n", i);
        // Each fault gets its own copies, because each destructor deletes the variables it holds.
        m_VariablesAssociees.Add(new VariableAssociee(*va));
    }
    return *this;
}

Def::~Def() { m_VariablesAssociees.Flush(TShouldDelete::Delete); }

// The method code and characterisation alone identify a fault; two faults with different PCodes,
// labels or statuses can be equal.
int Def::operator==(const Def& other) const {
    return rt::Equal(m_sCodeMethode, other.m_sCodeMethode) && rt::Equal(m_sCaracterisation, other.m_sCaracterisation)
               ? 1
               : 0;
}

// Leaves the undocumented mark, the label type, the location and the associated variables as they
// were, so reusing a fault object does not reset it completely.
void Def::SetValues(const std::string& p_sCodeMethode, const std::string& p_sCaracterisation,
                    const std::string& p_sPcode, int p_iIndex, int p_bVariablesAssociees,
                    const std::string& p_sUndecoredPcode, const std::string& p_sLibelle, int p_iStatut) {
    m_sCodeMethode = p_sCodeMethode;
    m_sCaracterisation = p_sCaracterisation;
    m_sPcode = p_sPcode;
    m_iIndex = p_iIndex;
    m_bVariablesAssociees = p_bVariablesAssociees;
    m_sUndecoredPcode = p_sUndecoredPcode;
    m_sLibelle = p_sLibelle;
    m_iStatut = p_iStatut;
}

int Def::IsAucunDefaut() const { return rt::Equal(m_sCodeMethode, "00") && rt::Equal(m_sCaracterisation, "Z"); }

// The "00"/"Z" pair overrides the stored PCode, so a no-fault entry can be created with an empty
// one.
std::string Def::GetPcode() const { return IsAucunDefaut() ? NO_FAULT_PCODE : m_sPcode; }

std::string Def::GetUndecoredPcode() const { return IsAucunDefaut() ? NO_FAULT_PCODE : m_sUndecoredPcode; }

// An undocumented fault reports no associated variables, even when the flag is set and variables
// are stored.
int Def::IsVariablesAssociees() const { return IsNonRepertorie() ? 0 : m_bVariablesAssociees; }

void Def::AddVA(const std::string& p_sLibelle, const std::string& p_sValeur, const std::string& p_sUnite) {
    // At the limit the variable is dropped with a trace and the caller is not told; those already
    // stored stay.
    if (m_VariablesAssociees.GetItemsInContainer() >= MAX_VARIABLES_ASSOCIEES) {
        DebugPrintf("Def::AddVA, plus de %d variables associées : '%s' ignorée\n", MAX_VARIABLES_ASSOCIEES,
                    p_sLibelle.c_str());
        return;
    }
    m_VariablesAssociees.Add(new VariableAssociee(p_sLibelle, p_sValeur, p_sUnite));
}

// The order of the tests matters. "ZZ"/"Y" is refused first, whatever the mark; "ZZ"/"Z" with a
// PCode is accepted without a mark, except under absolute labels; for the rest the mark decides,
// apart from the no-fault entry.
int Def::IsNonRepertorie() const {
    if (rt::Equal(m_sCodeMethode, "ZZ") && rt::Equal(m_sCaracterisation, "Y")) {
        DebugPrintf("Def::IsNonRepertorie, défaut inconnu à ne pas afficher (code méthode = ZZY)\n");
        return 0;
    }
    if (rt::Equal(m_sCodeMethode, "ZZ") && rt::Equal(m_sCaracterisation, "Z") && !m_sPcode.empty() &&
        m_iTypeLibelle != LIBELLE_DEF_ABSOLU) {
        DebugPrintf("Def::IsNonRepertorie, défaut non repertorie à afficher (code méthode = ZZZ)\n");
        return 1;
    }
    if (m_bNonRepertorie == 0) return 0;
    // Tests the stored PCode because GetPcode would answer "000Z" for this entry and is not empty.
    if (m_sPcode.empty() && IsAucunDefaut()) return 0;
    // A fault read that the cell does not document is shown, also when the ECU's codification
    // gives no PCode: it is then named by its method code and characterisation, never dropped.
    DebugPrintf("Def::IsNonRepertorie, défaut non repertorie à afficher (sans PCode)\n");
    return 1;
}

std::string Def::Getlibelle() const {
    // From here on the stored label is ignored: an undocumented fault is named by its code, a
    // colon and the phrase.
    if (!IsNonRepertorie()) return m_sLibelle;
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.clearText();
    const std::string code = GetPcode();
    // A fault with the PCode "0123" is named by it; one without a PCode, with "12" and "A", is
    // named "12A".
    expander.concatFreeText(code.empty() ? m_sCodeMethode + m_sCaracterisation : code);
    expander.concatFreeText(":");
    expander.concatCodeAndSymbol(PHRASE_DEFAUT_NON_REPERTORIE, '.', "THESAU");
    return expander.getRawData();
}

void Def::Print(std::ostream& os) const {
    os << "DEFCODE=" << m_sCodeMethode << ", CARACT=" << m_sCaracterisation << ", index:" << m_iIndex
       << ", variables associées:" << (m_bVariablesAssociees ? "OUI" : "NON") << "\n";
}

// --- CodeDefault ---

CodeDefault::CodeDefault() = default;

CodeDefault::CodeDefault(const CodeDefault& other) : Def(other) {
    DebugPrintf("CodeDefault::CodeDefault => Constructeur de recopie\n");
    CopyOwnFields(other);
}

// Copies what Def::operator= does not cover. A field added to CodeDefault has to be added here, or
// both copying and assignment would lose it.
void CodeDefault::CopyOwnFields(const CodeDefault& other) {
    m_iIndexAffichage = other.m_iIndexAffichage;
    m_iSelect = other.m_iSelect;
    m_iGrey = other.m_iGrey;
    m_Format = other.m_Format;
    // An empty text does not replace one already held, so assigning a fault without text keeps the
    // target's lines.
    if (!other.m_Texte.empty()) m_Texte = other.m_Texte;
    m_sFile = other.m_sFile;
    m_bHasTexte = other.m_bHasTexte;
    m_iDistant = other.m_iDistant;
    // Sentences already built go along as a separate copy, so BuildSentences on the new fault
    // returns them without building again.
    m_pSentences.reset(other.m_pSentences ? new ListString(*other.m_pSentences) : nullptr);
    m_iTempsExecution = other.m_iTempsExecution;
}

CodeDefault& CodeDefault::operator=(const CodeDefault& other) {
    if (this == &other) return *this;
    Def::operator=(other);
    CopyOwnFields(other);
    return *this;
}

CodeDefault::~CodeDefault() = default;

int CodeDefault::operator==(const CodeDefault& other) const {
    return Def::operator==(other) && m_iDistant == other.m_iDistant ? 1 : 0;
}

// Replaces the stored text as a whole, despite the name. A null line is kept as an empty one, so
// the number of lines does not change.
void CodeDefault::AddTexte(const SGMLTextMultiLine& p_Texte) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(p_Texte.GetNbLines()));
    for (int i = 0; i < p_Texte.GetNbLines(); ++i) {
        const char* line = p_Texte.GetLine(i);
        lines.emplace_back(line ? line : "");
    }
    m_Texte = std::move(lines);
    m_bHasTexte = 1;
}

void CodeDefault::GetTexte(SGMLTextMultiLine& p_Cible) const {
    p_Cible.Clear();
    // The block's lines are read, never written, by those who borrow them.
    for (const std::string& line : m_Texte)
        p_Cible.AddLine(__FILE__, __LINE__, const_cast<char*>(line.c_str()));
}

// Builds on the first call and returns the same list afterwards, so the label, text and PCode used
// are those of that first call. A label that is not empty ends the work early, and the text is
// then not used.
ListString& CodeDefault::BuildSentences() const {
    DebugPrintf("CodeDefault::GetSentences\n");
    if (m_pSentences) return *m_pSentences;
    m_pSentences = std::make_unique<ListString>();
    ListString& sentences = *m_pSentences;
    TDictionnaire dictionnaire;
    // FaultTextToSheet takes the address of a pointer, hence this variable beside the local
    // dictionary.
    TDictionnaire* pDictionnaire = &dictionnaire;

    const std::string libelle = Getlibelle();
    DebugPrintf("CodeDefault::GetSentences => l_sLibelle = %s\n", libelle.c_str());
    if (!libelle.empty()) {
        CSentenceExpander expander;
        expander.setTextFormat(2);
        expander.clearText();
        expander << libelle;
        // The expanded text becomes the sentence, while the label as written goes to the raw
        // strings.
        sentences.StringArray::Add(new std::string(expander.getText()));
        sentences.GetRawStrings().Add(libelle);
        return sentences;
    }

    DebugPrintf("CodeDefault::GetSentences => libelle vide\n");
    SGMLTextMultiLine texte;
    GetTexte(texte);
    FaultTextToSheet(texte, &pDictionnaire, sentences);
    DebugPrintf("CodeDefault::GetSentences => test type libelle\n");
    // Completes the text with a sentence built from the PCode. A phrase code of -1 means there is
    // none to add; main phrase and complement, in that order, share the one sentence.
    if (GetTypeLibelle() == LIBELLE_DEF_ABSOLU) {
        DebugPrintf("CodeDefault::GetSentences => LIBELLE_DEF_ABSOLU\n");
        const LibelleAbsolu absolu(GetPcode());
        CSentenceExpander expander;
        expander.setTextFormat(2);
        expander.clearText();
        const int principal = absolu.getCodePhrasePrincipal();
        if (principal != -1) expander.concatCodeStarAndSymbol(principal, "", '.', "THESAU");
        const int complement = absolu.getCodePhraseComplement();
        if (complement != -1) expander.concatCodeAndSymbol(complement, '.', "THESAU");
        sentences.StringArray::Add(new std::string(expander.getText()));
    }
    return sentences;
}

ListString* CodeDefault::GetSentences() { return &BuildSentences(); }

// Builds the sentences if needed, then takes the mark off the kept list, so later calls of
// GetSentences return it unmarked.
void CodeDefault::LoadSentences() { GetSentences()->RemoveSelectionMark(); }

void CodeDefault::FillEltDisplay(EltDisplay& p_Elt) {
    p_Elt.selected = m_iSelect;
    p_Elt.grey = m_iGrey;
    // GetSentences builds them when needed, so LoadSentences does not have to run first.
    p_Elt.comments = *GetSentences();
    p_Elt.fixed = 0;
    p_Elt.first_choice = 0;
    p_Elt.last = 0;
    p_Elt.format = m_Format;
}

void CodeDefault::Print(std::ostream& os) const {
    Def::Print(os);
    os << "Select " << m_iSelect << "Grey " << m_iGrey << "FILE " << m_sFile
       << (m_iDistant ? "défaut distant" : "défaut local") << "\n";
    // Goes through BuildSentences because Print is const and GetSentences is not; printing can
    // therefore build and keep the sentences.
    BuildSentences().Print(os);
}

// The marks are searched anywhere in the label, and the first rule with a hit wins: a label with
// both "8921" and "82547" is permanent and local. Without a hit both outputs keep the caller's
// values.
bool StatutDuLibelle(const std::string& p_sLibelle, int& p_iStatut, int& p_iLocalisation) {
    static const struct {
        const char* marks[3];
        int statut;
        int localisation;
    } kRegles[] = {
        {{"8921", nullptr, nullptr}, E_STATUT_PERMANENT, E_LOC_LOCAL},
        {{"10069", "29498", "39490"}, E_STATUT_FUGITIF, E_LOC_LOCAL},
        {{"82546", nullptr, nullptr}, E_STATUT_PERMANENT, E_LOC_DISTANT},
        {{"82547", nullptr, nullptr}, E_STATUT_FUGITIF, E_LOC_DISTANT},
    };
    // Rows with fewer than three marks are filled up with null pointers, which must be skipped
    // before the search.
    for (const auto& regle : kRegles)
        for (const char* mark : regle.marks)
            if (mark && p_sLibelle.find(mark) != std::string::npos) {
                p_iStatut = regle.statut;
                p_iLocalisation = regle.localisation;
                return true;
            }
    return false;
}
