#pragma once
// Faults of an ECU. A Def is a fault as the ECU reports it: its method code and characterisation
// (the two-part code by which the diagnostic trees name a fault), its PCode, its place in the
// ECU's answer, its status, localisation, label and the variables the ECU captured with it. A
// CodeDefault adds what a fault needs to be shown in a cell: selection and grey marks, the cell
// text that documents it, the sentences shown on screen, the remote mark, a file reference, the
// text format and the reading time.
#include "base/FormatSheet.h"
#include "base/ListString.h"
#include "framework/containers.h"
#include "winlib/VariableAssociee.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class EltDisplay;
class SGMLTextMultiLine;

// Where the labels of a cell's faults come from.
enum eSourceLibelleDef {
    SOURCE_LIBELLE_DEF_INDEFINI = 0,
    SOURCE_LIBELLE_DEF_SGML = 1, // the tree
    SOURCE_LIBELLE_DEF_GPC = 2,  // the GPC fault-label base
};

enum eStatutDefaut {
    E_STATUT_INDEFINI = 0,
    E_STATUT_PERMANENT = 1,
    E_STATUT_FUGITIF = 2, // intermittent
};

enum eLocalisationDefaut {
    E_LOC_INDEFINI = 0,
    E_LOC_LOCAL = 1,
    E_LOC_DISTANT = 2,
};

// The status and localisation that the phrases of a fault's label tell, the first matching
// winning: 8921 permanent, 10069, 29498 or 39490 intermittent, 82546 permanent remote, 82547
// intermittent remote. False, the outputs untouched, when the label tells neither.
bool StatutDuLibelle(const std::string& p_sLibelle, int& p_iStatut, int& p_iLocalisation);

enum eTypeLibelleDef {
    LIBELLE_DEF_INDEFINI = 0,
    LIBELLE_DEF_METHODE = 1, // labels by method code
    LIBELLE_DEF_ABSOLU = 2,  // absolute labels by PCode
};

// "INDEFINI", "SGML", "GPC"; "SOURCE INCONNUE" for any other value.
std::string LibelleSourceDefaut(int p_iSource);
// The enumerator's name; "STATUT INCONNU" for any other value.
std::string LibelleStatutDefaut(int p_iStatut);
// The enumerator's name; "LOCALISATION INCONNU" for any other value.
std::string LibelleLocalisationDefaut(int p_iLocalisation);
// "METHODE", "ABSOLU"; "INDEFINI" for any other value.
std::string LibelleTypeLibelleDefaut(int p_iTypeLibelle);

class Def {
public:
    // The associated variables a fault keeps.
    static constexpr int MAX_VARIABLES_ASSOCIEES = 11;

    Def();
    Def(const std::string& p_sCodeMethode, const std::string& p_sCaracterisation, const std::string& p_sPcode,
        int p_iIndex, int p_bVariablesAssociees);
    Def(const Def& other);
    // Copies every field and replaces the associated variables by copies of the other's.
    Def& operator=(const Def& other);
    ~Def();

    // Same method code and characterisation, under the program's case switch.
    int operator==(const Def& other) const;
    int operator!=(const Def& other) const { return *this == other ? 0 : 1; }

    // Unlisted, label type, localisation and the variables are left as they are.
    void SetValues(const std::string& p_sCodeMethode, const std::string& p_sCaracterisation,
                   const std::string& p_sPcode, int p_iIndex, int p_bVariablesAssociees,
                   const std::string& p_sUndecoredPcode, const std::string& p_sLibelle, int p_iStatut);

    const std::string& GetCodeMethode() const { return m_sCodeMethode; }
    void SetCodeMethode(const std::string& p_sCode) { m_sCodeMethode = p_sCode; }
    const std::string& GetCaracterisation() const { return m_sCaracterisation; }
    void SetCaracterisation(const std::string& p_sCaract) { m_sCaracterisation = p_sCaract; }
    // "000Z" for the no-fault entry ("00"/"Z"), else the PCode.
    std::string GetPcode() const;
    // "000Z" for the no-fault entry, else the PCode as the GPC label base takes it.
    std::string GetUndecoredPcode() const;
    int GetIndex() const { return m_iIndex; }

    // The associated-variables flag; 0 for a fault shown as unlisted.
    int IsVariablesAssociees() const;
    const TIArrayAsVector<VariableAssociee>& GetVariablesAssociees() const { return m_VariablesAssociees; }
    // Keeps a new variable while there is room (a twelfth is dropped, with a debug trace).
    void AddVA(const std::string& p_sLibelle, const std::string& p_sValeur, const std::string& p_sUnite);

    // Marks the fault as not documented by the cell; only an assignment clears the mark.
    void SetNonRepertorie() { m_bNonRepertorie = 1; }
    int GetNonRepertorie() const { return m_bNonRepertorie; }
    // 1 when the fault is to be shown as an unlisted fault.
    int IsNonRepertorie() const;

    // The label to show: the stored label, or for an unlisted fault its PCode with the phrase
    // that says it is not documented (in coded form).
    std::string Getlibelle() const;
    void SetLibelle(const std::string& p_sLibelle) { m_sLibelle = p_sLibelle; }
    int Getstatut() const { return m_iStatut; }
    void SetStatut(int p_iStatut) { m_iStatut = p_iStatut; }
    int GetTypeLibelle() const { return m_iTypeLibelle; }
    void SetTypeLibelle(int p_iType) { m_iTypeLibelle = p_iType; }
    int GetLocalisation() const { return m_iLocalisation; }
    void SetLocalisation(int p_iLocalisation) { m_iLocalisation = p_iLocalisation; }

    // "DEFCODE=<code>, CARACT=<c>, index:<i>, variables associées:<OUI|NON>\n".
    void Print(std::ostream& os) const;

    // "00" with "Z": the entry that says the ECU has no fault.
    int IsAucunDefaut() const;

private:
    std::string m_sCodeMethode;
    std::string m_sCaracterisation;
    std::string m_sPcode;
    int m_iIndex = -1;
    int m_bVariablesAssociees = 0;
    int m_bNonRepertorie = 0;
    std::string m_sLibelle;
    int m_iStatut = E_STATUT_INDEFINI;
    int m_iTypeLibelle = LIBELLE_DEF_INDEFINI;
    std::string m_sUndecoredPcode;
    int m_iLocalisation = E_LOC_INDEFINI;
    TIArrayAsVector<VariableAssociee> m_VariablesAssociees{MAX_VARIABLES_ASSOCIEES, 0, 0};
};

class CodeDefault : public Def {
public:
    CodeDefault();
    CodeDefault(const CodeDefault& other);
    // The other's cell text is taken only when it has lines.
    CodeDefault& operator=(const CodeDefault& other);
    virtual ~CodeDefault();

    // Same codes (Def) and the same remote mark.
    int operator==(const CodeDefault& other) const;
    int operator!=(const CodeDefault& other) const { return *this == other ? 0 : 1; }

    void SetSelect(int p_iSelect) { m_iSelect = p_iSelect; }
    int GetSelect() const { return m_iSelect; }
    int GetSelect(int& p_iSelect) const { return p_iSelect = m_iSelect; }
    void SetGrey(int p_iGrey) { m_iGrey = p_iGrey; }
    int GetGrey() const { return m_iGrey; }
    int GetGrey(int& p_iGrey) const { return p_iGrey = m_iGrey; }

    // The fault's cell text becomes a copy of the block's lines (the fault owns its copy, so it
    // may outlive the tree it was read from); has text becomes 1.
    void AddTexte(const SGMLTextMultiLine& p_Texte);
    // Fills the target with the lines of the cell text. The target borrows them from this fault:
    // they stay valid while the fault lives and its text is not replaced.
    void GetTexte(SGMLTextMultiLine& p_Cible) const;
    int HasTexte() const { return m_bHasTexte; }

    // The lines shown for the fault, built on the first call; the fault keeps them.
    ListString* GetSentences();
    // The sentences, without the selection mark.
    void LoadSentences();
    // Selected and grey flags, the sentences as comments, the format; not fixed, first or last.
    void FillEltDisplay(EltDisplay& p_Elt);

    void SetDistant(int p_iDistant) { m_iDistant = p_iDistant; }
    int IsDistant() const { return m_iDistant; }
    void SetFile(const std::string& p_sFile) { m_sFile = p_sFile; }
    const std::string& GetFile() const { return m_sFile; }
    void GetFile(std::string& p_sFile) const { p_sFile = m_sFile; }
    void SetFormat(const TFormat& p_Format) { m_Format = p_Format; }
    const TFormat& GetFormat() const { return m_Format; }
    void SetTempsExecution(int p_iMs) { m_iTempsExecution = p_iMs; }
    int GetTempsExecution() const { return m_iTempsExecution; }
    // The fault's number in the menu of the fault screen, -1 until it is shown.
    int GetIndexAffichage() const { return m_iIndexAffichage; }

    // Def::Print, "Select <s>Grey <g>FILE <file>", the remote or local mark and a line end, then
    // the sentences (built when needed).
    virtual void Print(std::ostream& os) const;

private:
    friend class AllDef; // numbers the faults it shows
    ListString& BuildSentences() const;
    // The fields of its own (the index shown, the marks, the format, the cell text when the other
    // has lines, the file, the remote mark, the sentences, the reading time) copied from the other.
    void CopyOwnFields(const CodeDefault& other);

    int m_iSelect = 0;
    int m_iGrey = 0;
    // The lines of the cell text, owned.
    std::vector<std::string> m_Texte;
    mutable std::unique_ptr<ListString> m_pSentences;
    int m_iDistant = 0;
    std::string m_sFile;
    TFormat m_Format;
    int m_bHasTexte = 0;
    int m_iTempsExecution = 0;
    int m_iIndexAffichage = -1;
};
