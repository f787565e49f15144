#include "pvn/TEvIdPVN.h"

#include "forms/t2kwindow.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "pvn/EntryForm.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "win/winsys.h"
#include "win/winuser.h"
#include "winlib/textwindow.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int kLongueurSaisie = 127;
const char* const kSection = "IDPVN";
// "Appuyez de nouveau sur * pour confirmer l'identification."
constexpr long kPhraseConfirmation = 998980;

DebugStream& Flux() { return DebugStream::acqFlux("TEvSaisieIdPVN"); }

// A label or help piece: the phrase, its star replaced when a star text is given, then the
// symbol when it is not the character 0.
void Ajoute(CSentenceExpander& expander, long code, const char* star, char symbol) {
    expander.concatCode(code);
    if (star && *star) expander.replaceStar(star);
    if (symbol) expander.concatFreeText(std::string(1, symbol));
}

std::string Libelle(long code, const char* star, char symbol) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    Ajoute(expander, code, star, symbol);
    return expander.getText();
}

// The help of the form: the lines of phrases of the layout, then the lines both layouts share.
std::string Aide(const std::vector<std::vector<long>>& lines) {
    CSentenceExpander aide;
    aide.setTextFormat(2);
    for (const std::vector<long>& line : lines) {
        for (long code : line)
            Ajoute(aide, code, "", '.');
        aide.goToLine(1);
    }
    Ajoute(aide, 124356, "", '.');
    aide.goToLine(1);
    Ajoute(aide, 127867, "*", '.');
    return aide.getText();
}

// The help of a last line just validated: Enter once more ends the form.
std::string ConfirmationHelp() {
    std::string text = GetDicoPhrase(kPhraseConfirmation);
    if (text.empty()) text = "Appuyez de nouveau sur * pour confirmer l'identification.";
    const size_t star = text.find('*');
    if (star != std::string::npos) text.replace(star, 1, KeyLabelText(kLabelEnterKey));
    return text;
}

// The refusal of a form confirmed with a line empty, naming the line by its label (without the
// mark of a line to fill and the blanks around it).
std::string PhraseLigneARemplir(std::string label) {
    while (!label.empty() && (label.back() == ' ' || label.back() == '*' || label.back() == ':'))
        label.pop_back();
    while (!label.empty() && label.front() == ' ')
        label.erase(0, 1);
    return OurPhrase(999219, "Le formulaire n'est pas validé : la ligne « * » est à remplir", label) + ".";
}

// The refusal of an OPR number whose date of entry into service is after today.
std::string PhraseOPRFutur(const std::string& opr) {
    return OurPhrase(999780, "Le numéro OPR * donne une mise en service après aujourd'hui : vérifiez-le", opr) + ".";
}

std::string Masque(char letter, size_t count) { return std::string(count, letter); }

std::string LireInfoPVN(const std::string& file, const char* key) {
    char buffer[128] = {};
    ::GetPrivateProfileStringA(kSection, key, "", buffer, sizeof buffer, file.c_str());
    return buffer;
}

} // namespace

int TEvSaisieIdPVN::s_bConfirmation = 0;

TEvSaisieIdPVN::TEvSaisieIdPVN(TWindow* parent, const std::string& title, const std::string& subtitle,
                               const std::string& vehicleType, const std::string& vin, const std::string& km)
    : TEvFormulaire(parent, GetDicoPhrase(107239), title, subtitle, 1), m_sTypeVehicule(vehicleType), m_sVIN(vin),
      m_sKm(km) {
    CFacadePVN pvn;
    m_bDCU = pvn.getModePVN() == 3 ? 1 : 0;
    InitChamps();
    affichagePrev(1);
    affichageRestart(__FILE__, __LINE__, 1, 1);
    affichagePrint(1);
    affichageValid(1);
    refreshKeys();
}

TEvSaisieIdPVN::~TEvSaisieIdPVN() = default;

int TEvSaisieIdPVN::IsLectureSeule(int line) const {
    return m_pLectureSeule && line >= 0 && line < m_nb_champs ? m_pLectureSeule[line] : 0;
}

std::string TEvSaisieIdPVN::FichierInfoPVN() const {
    std::string folder;
    LoadSetupPath("PathPreservedFiles=", "", folder);
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + "infopvn.ini";
}

// The preparer's identity is kept in a folder that may not exist yet: it is made, as the report
// writer makes the report folders.
std::string TEvSaisieIdPVN::FichierInfoPVNEcrit() const {
    std::string folder;
    LoadSetupPath("PathPreservedFiles=", "", folder);
    if (!folder.empty() && !rt::DirectoryExists(folder)) rt::CreateDirectories(folder);
    return FichierInfoPVN();
}

bool TEvSaisieIdPVN::EstVehiculeProjet() {
    CFacadePVN pvn;
    return IsVehiculeProjetPVN(pvn.getVehicleInternalName());
}

void TEvSaisieIdPVN::InitChamps() {
    m_nb_champs = 0;
    m_iDerniereLigne = 0;
    if (m_bDCU)
        InitChampsDCU();
    else
        InitChampsPVN();
}

void TEvSaisieIdPVN::DebutLignes(int count) {
    m_pLectureSeule = std::make_unique<int[]>(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_pLectureSeule[i] = 1;
}

void TEvSaisieIdPVN::AjouteVehiculeVIN(const std::string& help, const std::string& vehicule, const std::string& vin) {
    static_assert(static_cast<int>(ePVN_Vehicule) == static_cast<int>(eDCU_Vehicule),
                  "the vehicle is the first line of both layouts");
    const std::string& type = vehicule.empty() ? m_sTypeVehicule : vehicule;
    AddChamp(Libelle(45043, "", ' '), help, type, Masque('*', 50));
    // No vehicle type chosen (a report opened before any vehicle): the preparer types it, as the
    // form asks for every line.
    if (type.empty()) m_pLectureSeule[ePVN_Vehicule] = 0;
    if (!m_sVIN.empty()) {
        AddChamp(Libelle(112741, "", 0), help, vin.empty() ? m_sVIN : vin, Masque('*', 17));
    } else {
        // No VIN given: the preparer types it.
        static_assert(static_cast<int>(ePVN_VIN) == static_cast<int>(eDCU_VIN),
                      "the VIN is the second line of both layouts");
        AddChamp("@P112741-THESAU", help, vin, Masque('*', 17));
        m_pLectureSeule[ePVN_VIN] = 0;
    }
}

void TEvSaisieIdPVN::InitChampsPVN() {
    DebutLignes(6);
    const bool projet = EstVehiculeProjet();

    std::vector<std::vector<long>> lignesAide = {{127864}};
    if (!projet) lignesAide.push_back({139278, 141114});
    const std::string help = Aide(lignesAide);

    CFacadePVN pvn;
    std::string vehicule, vin, opr;
    pvn.getInfoVehiculeEx2(vehicule, vin, opr);
    const std::string file = FichierInfoPVN();

    AjouteVehiculeVIN(help, vehicule, vin);
    AddChamp(Libelle(127868, "*", ' '), help, LireInfoPVN(file, "NOM"), Masque('*', 50));
    AddChamp(Libelle(127869, "*", ' '), help, LireInfoPVN(file, "PRENOM"), Masque('*', 50));
    AddChamp(Libelle(127870, "*", ' '), help, LireInfoPVN(file, "SITE"), Masque('*', 50));
    m_pLectureSeule[ePVN_NomPreparateur] = m_pLectureSeule[ePVN_PrenomPreparateur] = m_pLectureSeule[ePVN_Site] = 0;
    if (projet) {
        CSentenceExpander label;
        label.setTextFormat(2);
        label.concatCode(135883);
        AddChamp(label.getText(), help, GetDicoPhrase(145405), Masque('n', 5));
    } else {
        CSentenceExpander label;
        label.setTextFormat(2);
        label.concatCodeAndSymbol(135883, '*');
        AddChamp(label.getText(), help, opr, Masque('n', 5));
        m_pLectureSeule[ePVN_NumeroOPR] = 0;
    }
    m_iDerniereLigne = ePVN_NumeroOPR;
}

void TEvSaisieIdPVN::InitChampsDCU() {
    DebutLignes(5);

    const std::string help = Aide({{130455}});

    CFacadePVN pvn;
    std::string vehicule, vin, km;
    pvn.getInfoVehiculeEx(vehicule, vin, km);
    std::string technicien, site;
    pvn.getInfoPreparateurEx(technicien, site);
    const std::string file = FichierInfoPVN();
    const bool kmDonne = !m_sKm.empty();

    AjouteVehiculeVIN(help, vehicule, vin);
    if (!km.empty()) m_sKm = km;
    AddChamp(Libelle(104792, "", kmDonne ? 0 : '*'), help, m_sKm.empty() ? "" : pvn.getKmMilesData(m_sKm),
             Masque('n', 6));
    if (!kmDonne) m_pLectureSeule[eDCU_Kilometrage] = 0;
    AddChamp(Libelle(130463, "", '*'), help, technicien, Masque('*', 50));
    AddChamp(Libelle(55331, "", '*'), help, LireInfoPVN(file, "SITE"), Masque('*', 50));
    m_pLectureSeule[eDCU_Technicien] = m_pLectureSeule[eDCU_Site] = 0;
    m_iDerniereLigne = eDCU_Site;
}

void TEvSaisieIdPVN::SetupWindow() {
    TEvFormulaire::SetupWindow();
    m_pListe = entryform::NewList(*this);
}

void TEvSaisieIdPVN::CreerSaisie() {
    const int line = GetLigneCourante();
    if (line < 0 || line >= m_nb_champs) return;
    const std::string& value = m_bDCU && line == eDCU_Kilometrage ? m_sKm : m_valeurs_champs[line];
    entryform::Entry entry = entryform::LineEntry(value, m_masques_champs[line]);
    m_sSaisie = entry.text;
    entry.readOnly = IsLectureSeule(line) != 0;
    entryform::PlaceEntry(*this, m_pSaisie, entry);
}

std::string TEvSaisieIdPVN::ValeurSaisie(int line, const std::string& text) const {
    std::string value = text;
    if (value.size() > static_cast<size_t>(kLongueurSaisie)) value.resize(kLongueurSaisie);
    if (m_bDCU && line == eDCU_Kilometrage) value = CFacadePVN().getKmMilesData(value);
    RemplacerCaractere(value, '&', '+');
    RemplacerCaractere(value, '<', '_');
    return value;
}

// The text typed on the current line and not yet kept (neither Enter nor a move kept it); empty
// when there is none.
std::string TEvSaisieIdPVN::SaisieEnCours() const {
    const int line = GetLigneCourante();
    if (!m_pSaisie || line < 0 || line >= m_nb_champs || IsLectureSeule(line)) return {};
    const std::string text = m_pSaisie->GetText();
    return text == m_sSaisie ? std::string() : text;
}

// The print holds each line as the form shows it, the current line as typed: a value typed and
// not yet confirmed prints as Enter would keep it.
void TEvSaisieIdPVN::PrintFormulaire() {
    const int line = GetLigneCourante();
    const std::string typed = SaisieEnCours();
    if (typed.empty()) {
        TEvFormulaire::PrintFormulaire();
        return;
    }
    std::string kept = ValeurSaisie(line, typed);
    m_valeurs_champs[line].swap(kept);
    auto life = LifeToken();
    TEvFormulaire::PrintFormulaire();
    if (*life) m_valeurs_champs[line].swap(kept);
}

void TEvSaisieIdPVN::RemplacerCaractere(std::string& text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
}

int TEvSaisieIdPVN::ValidationChamp(int line) {
    int result = 0;
    if (line >= 0 && line < m_nb_champs) {
        std::string text = m_pSaisie ? m_pSaisie->GetText() : std::string();
        if (text.size() > static_cast<size_t>(kLongueurSaisie)) text.resize(kLongueurSaisie);
        if (IsLectureSeule(line)) {
            result = 1;
        } else if (RefuseNumeroOPR(line, text)) {
            return 0;
        } else if (!text.empty()) {
            if (m_bDCU && line == eDCU_Kilometrage) m_sKm = text;
            m_valeurs_champs[line] = ValeurSaisie(line, text);
            if (m_pListe) m_pListe->ValidationChamp(line);
            m_champs_modifies[line] = 1;
            result = 1;
        }
    }
    refreshKeys();
    return result;
}

void TEvSaisieIdPVN::ValidEvent() {
    const std::string avant = m_valeurs_champs[m_iDerniereLigne];
    s_bConfirmation = 0;
    const int line = GetLigneCourante();
    m_bOPRRefuse = false;
    auto life = LifeToken();
    ValidationChamp(line);
    // A refused OPR number keeps the cursor on its line, its refusal said.
    if (!*life || m_bOPRRefuse) return;
    if (GetLigneCourante() < m_nb_champs) FlecheBasseDownEvent(1);
    if (m_valeurs_champs[m_iDerniereLigne] == avant && line == m_nb_champs - 1) s_bConfirmation = 1;
    // A last line just changed needs a second Enter to end the form: the help says so.
    if (!s_bConfirmation && line == m_nb_champs - 1 && GetLigneCourante() == line && IsComplete())
        SetHelpText(ConfirmationHelp());
    // Confirmed while a line is still empty: the form cannot be completed. The preparer is told
    // which line is to be filled, and the cursor goes to it.
    if (s_bConfirmation && m_pListe)
        for (int i = 0; i < m_nb_champs; ++i)
            if (m_valeurs_champs[i].empty()) {
                MessageBoxT2K(this, "", "", "", PhraseLigneARemplir(GetLibelleAffiche(i)), "", 4, "", -1);
                if (!*life) return;
                m_pListe->SetCurrent(i);
                CreerSaisie();
                CreerAide();
                break;
            }
}

bool TEvSaisieIdPVN::IsComplete() const {
    for (int i = 0; i < m_nb_champs; ++i)
        if (m_valeurs_champs[i].empty()) return false;
    return true;
}

int TEvSaisieIdPVN::IsSaisieTerminee(int key) {
    if (key != T2K_KEY_ENTER || GetLigneCourante() != m_nb_champs - 1) return 0;
    if (!IsComplete()) return 0;
    return s_bConfirmation ? 1 : 0;
}

void TEvSaisieIdPVN::ToucheFonctionEvent(int key) {
    if (key == static_cast<int>(VK_F7)) {
        // Back to the start drops the report: the form saves nothing, confirmed or not. Not
        // confirmed, the key is dropped and the form stays.
        auto life = LifeToken();
        if (!confirmGetBack() && *life) getKey();
    } else if (key == static_cast<int>(VK_F8)) {
        PrintFormulaire();
    }
}

void TEvSaisieIdPVN::OtherKeyDownEvent(UINT key, UINT, UINT) {
    if (key != VK_ESCAPE) return;
    CreerSaisie();
    CreerAide();
}

// What was typed in the box stays with its line when the cursor leaves it, as Enter would keep
// it; an emptied box leaves the line as it was.
void TEvSaisieIdPVN::GardeSaisie() {
    if (!SaisieEnCours().empty()) ValidationChamp(GetLigneCourante());
}

void TEvSaisieIdPVN::FlecheHauteDownEvent(int) {
    if (!m_pListe || GetLigneCourante() <= 0) return;
    auto life = LifeToken();
    GardeSaisie();
    if (!*life) return;
    entryform::MoveLine(*this, m_pListe, VK_UP);
}

void TEvSaisieIdPVN::FlecheBasseDownEvent(int) {
    if (!m_pListe || GetLigneCourante() >= m_nb_champs) return;
    auto life = LifeToken();
    GardeSaisie();
    if (!*life) return;
    entryform::MoveLine(*this, m_pListe, VK_DOWN);
}

void TEvSaisieIdPVN::FlecheDroiteDownEvent(int) {}
void TEvSaisieIdPVN::FlecheGaucheDownEvent(int) {}

int TEvSaisieIdPVN::Execute() {
    entryform::Run run;
    // The form opens on the first line that lacks its value (the last one when none does).
    run.created = [this] {
        int start = m_nb_champs - 1;
        for (int i = 0; i < m_nb_champs; ++i)
            if (m_valeurs_champs[i].empty()) {
                start = i;
                break;
            }
        if (m_pListe) m_pListe->SetCurrent(start);
    };
    run.entryBeforeShow = true;
    run.ends = [this](int key) {
        return key == static_cast<int>(VK_F1) || key == static_cast<int>(VK_F7) || IsSaisieTerminee(key);
    };
    run.lastKeyRead = true;
    run.ending = [this] {
        if (!IsSaisieTerminee(T2K_KEY_ENTER)) return;
        Flux() << "TEvSaisieIdPVN::Execute sauvegarde\n";
        SauvegarderChamps();
    };
    return entryform::Execute(*this, run);
}

void TEvSaisieIdPVN::SauvegarderChamps() {
    if (m_bDCU)
        SauvegarderChampsDCU();
    else
        SauvegarderChampsPVN();
}

void TEvSaisieIdPVN::SauvegarderChampsPVN() {
    CFacadePVN pvn;
    const std::string* v = m_valeurs_champs;
    pvn.setInfoVehiculeEx2(v[ePVN_Vehicule], v[ePVN_VIN], v[ePVN_NumeroOPR]);
    pvn.setInfoPreparateur(v[ePVN_NomPreparateur], v[ePVN_PrenomPreparateur], v[ePVN_Site]);
    if (!EstVehiculeProjet()) pvn.setAgeVehicule(static_cast<int>(ComputeDateMES(v[ePVN_NumeroOPR])));
    const std::string file = FichierInfoPVNEcrit();
    ::WritePrivateProfileStringA(kSection, "NOM", v[ePVN_NomPreparateur].c_str(), file.c_str());
    ::WritePrivateProfileStringA(kSection, "PRENOM", v[ePVN_PrenomPreparateur].c_str(), file.c_str());
    ::WritePrivateProfileStringA(kSection, "SITE", v[ePVN_Site].c_str(), file.c_str());
}

void TEvSaisieIdPVN::SauvegarderChampsDCU() {
    CFacadePVN pvn;
    const std::string* v = m_valeurs_champs;
    pvn.setInfoVehiculeEx(v[eDCU_Vehicule], v[eDCU_VIN], m_sKm);
    pvn.setInfoPreparateurEx(v[eDCU_Technicien], v[eDCU_Site]);
    const std::string file = FichierInfoPVNEcrit();
    ::WritePrivateProfileStringA(kSection, "SITE", v[eDCU_Site].c_str(), file.c_str());
}

long TEvSaisieIdPVN::AgeSelonOPR(const std::string& opr) {
    long jours = 0;
    AgeEnJours("08/11/1976", jours);
    return jours - std::atol(opr.c_str());
}

bool TEvSaisieIdPVN::RefuseNumeroOPR(int line, const std::string& text) {
    if (m_bDCU || line != ePVN_NumeroOPR || text.empty() || AgeSelonOPR(text) >= 0 || EstVehiculeProjet())
        return false;
    Flux() << "TEvSaisieIdPVN: numéro OPR " << text << " refusé : mise en service après aujourd'hui\n";
    m_bOPRRefuse = true;
    // The line keeps no such number either.
    if (!m_valeurs_champs[line].empty() && AgeSelonOPR(m_valeurs_champs[line]) < 0) {
        m_valeurs_champs[line].clear();
        if (m_pListe) m_pListe->ValidationChamp(line);
    }
    auto life = LifeToken();
    MessageBoxT2K(this, "", "", "", PhraseOPRFutur(text), "", 4, "", -1);
    if (!*life) return true;
    // The box shows what the line holds again, to be typed anew.
    CreerSaisie();
    CreerAide();
    return true;
}

long TEvSaisieIdPVN::ComputeDateMES(const std::string& opr) {
    const long age = AgeSelonOPR(opr);
    Flux() << "L'age du véhicule est : " << age << " jours\n";
    return age;
}
