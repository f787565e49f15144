/*
 * Keeps quality sheets as numbered XML files, with a count beside them in an ini file, and drives
 * the list and entry windows that work on them. A sheet built with a number above 0 reads its file
 * at once; its texts are Windows-1252 in memory and UTF-8 on the disc. The list window reopens a
 * sheet from its file for each request, so the files are the state the windows share. The entry
 * form gathers its lines into a copy and takes that copy as its own sheet only after the write has
 * succeeded.
 */
#include "winlib/fichequalite.h"

#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/print.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "win/winuser.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

namespace {

constexpr const char* kSection = "FicheQualite";
constexpr const char* kCle = "NbMemorisations";
constexpr int kTailleTexte = 120;
// The most sheets a workshop keeps; a count beyond it is not one this program wrote.
constexpr int kMaxFiches = 99999;

std::string FichierCompteur() {
    // The folders are loaded before PATH_NAME is read; the name is appended as it is, so PATH_NAME
    // must end with its separator.
    Path_File::LoadFolders();
    return Path_File::PATH_NAME + "fichqual.ini";
}

// Frees the whole tree on every way out of a function; nodes attached to the document go with it
// and must not be freed apart.
struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// Only a cast, with no conversion: libxml2 expects UTF-8, so the text passed must be ASCII or
// already converted.
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// The text of an element, back in Windows-1252.
std::string TexteDe(xmlNode* node) {
    // libxml2 hands over an allocated copy, which is converted first and then given back with
    // xmlFree.
    xmlChar* content = xmlNodeGetContent(node);
    if (!content) return "";
    std::string text = rt::Utf8ToCp1252(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

// Only the exact text "1" is on; a missing attribute or any other value, "true" included, reads as
// off.
bool Attribut(xmlNode* node, const char* name) {
    xmlChar* v = xmlGetProp(node, X(name));
    const bool on = v && xmlStrcmp(v, X("1")) == 0;
    if (v) xmlFree(v);
    return on;
}

std::string Aujourdhui() {
    const std::time_t now = rt::WallTime();
    std::tm tm{};
    localtime_r(&now, &tm);
    char buffer[40];
    // tm_mon counts from 0 and tm_year from 1900: month 2 and year 124 on the 5th print as
    // 05/03/2024.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    return buffer;
}

// These numbers index the form's lines, so the order must match the values listed in InitChamps.
// NB_LIGNES stays last, as it is the number of lines.
enum { AUTEUR, CALCULATEUR, VEHICULE, VIN, TEXTE, NB_LIGNES };

// The lines' labels, in the interface's language.
std::string Libelle(int ligne) {
    switch (ligne) {
    case AUTEUR:
        return OurPhrase(999201, "Fiche établie par");
    case CALCULATEUR:
        return OurPhrase(999202, "Calculateur");
    case VEHICULE:
        return OurPhrase(999203, "Véhicule");
    case VIN:
        return OurPhrase(999204, "VIN");
    default:
        return OurPhrase(999205, "Description");
    }
}

std::string TitreFiche(int numero) { return OurPhrase(999208, "Fiche qualité n° *", std::to_string(numero)); }

// "Label : value", as the print lays out a line.
std::string LigneImprimee(int ligne, const std::string& value) { return Libelle(ligne) + " : " + value; }

} // namespace

// --- InfoFicheQualite ---

InfoFicheQualite::InfoFicheQualite(int numero, const std::string& vehicule, const std::string& vin,
                                   const std::string& texte)
    : m_iNumero(numero), m_sVehicule(vehicule), m_sVIN(vin), m_sTexte(texte) {
    // What the file holds replaces the arguments; if it cannot be read, or has another root
    // element, the arguments stay.
    if (numero > 0) Lire();
}

std::string InfoFicheQualite::Dossier() {
    std::string folder;
    LoadSetupPath("PathFichQualite=", "C:\\TESK2000\\", folder);
    // Fichier appends the name directly, so a missing separator is added here. An empty folder
    // stays empty and gives a relative name.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder;
}

std::string InfoFicheQualite::Fichier(int numero) { return Dossier() + "fiche" + std::to_string(numero) + ".xml"; }

int InfoFicheQualite::NbMemorisations() {
    // A damaged count (not a number, negative, beyond any workshop's) counts as absent.
    return static_cast<int>(rt::ProfileNumber(kSection, kCle, 0, kMaxFiches, FichierCompteur()).value_or(0));
}

int InfoFicheQualite::PlusGrandNumeroEnregistre() {
    int highest = 0;
    for (const std::string& name : rt::ListFolder(Dossier())) {
        // The 9 characters are "fiche" and ".xml": a name needs at least one more to hold a
        // number, which also keeps the substr calls in range.
        if (name.size() <= 9 || !rt::StartsWithNoCase(name, "fiche") ||
            !rt::EqualNoCase(std::string_view(name).substr(name.size() - 4), ".xml"))
            continue;
        // For fiche12.xml, 11 characters less 9 leave the 2 at position 5, "12".
        const std::optional<long long> n = rt::ParseNumber(name.substr(5, name.size() - 9), 1, kMaxFiches);
        // A sign after the prefix is refused even if it parses as a number, since the names
        // written for sheets hold digits alone.
        if (n && name[5] != '+' && name[5] != '-' && *n > highest) highest = static_cast<int>(*n);
    }
    return highest;
}

void InfoFicheQualite::SetNbMemorisations(int count) {
    Path_File::LoadFolders();
    // WritePrivateProfileStringA creates a missing file but not a missing folder.
    rt::CreateDirectories(Path_File::PATH_NAME);
    WritePrivateProfileStringA(kSection, kCle, std::to_string(count).c_str(), FichierCompteur().c_str());
}

// On false no field has changed, because nothing is assigned before the root element is accepted.
bool InfoFicheQualite::Lire() {
    std::string content;
    if (m_iNumero <= 0 || !rt::ReadWholeFile(Fichier(m_iNumero), content)) return false;
    // Our own files: no network, no entities, no DTD.
    Doc doc(xmlReadMemory(content.data(), static_cast<int>(content.size()), nullptr, nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root || xmlStrcmp(root->name, X("fichequalite")) != 0) return false;
    m_bEnvoyee = Attribut(root, "envoyee");
    m_bModifiee = Attribut(root, "modifiee");
    m_bMarquee = Attribut(root, "marquee");
    m_bNonConfirmee = Attribut(root, "nonconfirmee");
    for (xmlNode* n = root->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const std::string name = reinterpret_cast<const char*>(n->name);
        // Elements may come in any order. An unknown one is skipped, a missing one leaves the
        // field as it was, and of two with the same name the last wins.
        if (name == "date")
            m_sDate = TexteDe(n);
        else if (name == "vehicule")
            m_sVehicule = TexteDe(n);
        else if (name == "vin")
            m_sVIN = TexteDe(n);
        else if (name == "calculateur")
            m_sCalculateur = TexteDe(n);
        else if (name == "auteur")
            m_sAuteur = TexteDe(n);
        else if (name == "texte")
            m_sTexte = TexteDe(n);
    }
    m_bLue = true;
    return true;
}

// The content is built whole in memory first, so a failure there leaves the stored file untouched.
bool InfoFicheQualite::Ecrire() const {
    std::string text;
    if (!Contenu(text)) return false;
    rt::CreateDirectories(Dossier());
    return rt::WriteFileAtomic(Fichier(m_iNumero), text);
}

// Differs from Ecrire in its last call alone: used for a new number, it must not replace a sheet
// that already has that name.
bool InfoFicheQualite::Creer() const {
    std::string text;
    if (!Contenu(text)) return false;
    rt::CreateDirectories(Dossier());
    return rt::CreateFileExclusive(Fichier(m_iNumero), text);
}

bool InfoFicheQualite::Contenu(std::string& text) const {
    // Numbers start at 1; 0 or less marks a sheet not yet stored, which has no file name to be
    // written under.
    if (m_iNumero <= 0) return false;
    Doc doc(xmlNewDoc(X("1.0")));
    xmlNode* root = xmlNewNode(nullptr, X("fichequalite"));
    // From here the document owns the root and all that is added under it, so the return on
    // failure below frees everything.
    xmlDocSetRootElement(doc.get(), root);
    // Written for whoever reads the file; Lire does not take it back, and the sheet keeps the
    // number it was built with.
    xmlNewProp(root, X("numero"), X(std::to_string(m_iNumero).c_str()));
    xmlNewProp(root, X("envoyee"), X(m_bEnvoyee ? "1" : "0"));
    xmlNewProp(root, X("modifiee"), X(m_bModifiee ? "1" : "0"));
    xmlNewProp(root, X("marquee"), X(m_bMarquee ? "1" : "0"));
    xmlNewProp(root, X("nonconfirmee"), X(m_bNonConfirmee ? "1" : "0"));
    const std::pair<const char*, const std::string*> fields[] = {
        {"date", &m_sDate},     {"vehicule", &m_sVehicule}, {"vin", &m_sVIN}, {"calculateur", &m_sCalculateur},
        {"auteur", &m_sAuteur}, {"texte", &m_sTexte}};
    // The text is cleaned before its conversion, since the cleaning tests Windows-1252 bytes. Á is
    // C1 there but C3 81 in UTF-8, and its second byte would become a question mark.
    // xmlNewTextChild escapes characters such as & and <, so the texts go in as they are.
    for (const auto& [name, value] : fields)
        xmlNewTextChild(root, nullptr, X(name), X(rt::Cp1252ToUtf8(TexteEnregistrable(*value)).c_str()));
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &out, &size, "UTF-8", 1);
    if (!out) return false;
    text.assign(reinterpret_cast<const char*>(out), static_cast<size_t>(size));
    xmlFree(out);
    return true;
}

// Makes a text fit for XML without changing its length: each control character becomes a space, so
// a line break of CR and LF leaves two, and the five bytes with no character in Windows-1252
// become question marks.
std::string InfoFicheQualite::TexteEnregistrable(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        // A letter the program kept is stored as the letter.
        if (const size_t kept = rt::KeptLetterLength(out, i)) {
            // The loop's own step adds the last 1: a kept letter of 3 bytes at 4 moves i to 6, and
            // the loop goes on at 7.
            i += kept - 1;
            continue;
        }
        const auto u = static_cast<unsigned char>(out[i]);
        if (u < 0x20)
            out[i] = ' ';
        else if (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D)
            out[i] = '?';
    }
    return out;
}

// Compares the texts as they would be stored, so a tab typed where the file holds a space is no
// change. The date, the number and the marks are left out.
bool InfoFicheQualite::MemesTextes(const InfoFicheQualite& other) const {
    const std::pair<const std::string*, const std::string*> texts[] = {{&m_sAuteur, &other.m_sAuteur},
                                                                       {&m_sCalculateur, &other.m_sCalculateur},
                                                                       {&m_sVehicule, &other.m_sVehicule},
                                                                       {&m_sVIN, &other.m_sVIN},
                                                                       {&m_sTexte, &other.m_sTexte}};
    for (const auto& [mine, theirs] : texts)
        if (TexteEnregistrable(*mine) != TexteEnregistrable(*theirs)) return false;
    return true;
}

// The sheet as plain text with CR LF line ends. Its labels are fixed French, while Print takes
// them in the interface's language.
std::string InfoFicheQualite::Texte() const {
    return std::string("Fiche qualité n° ") + std::to_string(m_iNumero) + "\r\nDate : " + m_sDate +
           "\r\nVéhicule : " + m_sVehicule + "\r\nVIN : " + m_sVIN + "\r\nCalculateur : " + m_sCalculateur +
           "\r\nFiche établie par : " + m_sAuteur + "\r\n\r\n" + m_sTexte + "\r\n";
}

void InfoFicheQualite::Print(CSetPrintElement& set) const {
    set.SetHeader(CPrintElement(make_date_time(), nullptr, 2));
    // A sheet printed before it is stored has no number, so it goes out under the title of a new
    // sheet.
    set.Add(m_iNumero > 0 ? TitreFiche(m_iNumero) : OurPhrase(999207, "Nouvelle fiche qualité"),
            &FontManager::GetPrinterBig());
    set.Add(OurPhrase(999209, "Date") + " : " + m_sDate, nullptr);
    set.Add(LigneImprimee(VEHICULE, m_sVehicule), nullptr);
    set.Add(LigneImprimee(VIN, m_sVIN), nullptr);
    set.Add(LigneImprimee(CALCULATEUR, m_sCalculateur), nullptr);
    set.Add(LigneImprimee(AUTEUR, m_sAuteur), nullptr);
    set.Add(m_sTexte, nullptr);
}

// --- TEvMemoFicheQualite ---

TEvMemoFicheQualite::TEvMemoFicheQualite(TWindow* parent, const std::string& title, const std::string& subtitle)
    : TT2KSelectionMemoWindow(parent, title, subtitle, "") {
    SetLibelleParDefaut("-");
}

void TEvMemoFicheQualite::SetupWindow() {
    TT2KSelectionMemoWindow::SetupWindow();
    // The keys are cleared after the base's set-up and before this window sets its own;
    // refreshKeys comes once all are set.
    resetKeys();
    affichagePrev(1);
    setFTextKey(1, OurPhrase(999211, "Envoyer"), 1);
    setFKey(4, 26, 1);
    setFKey(5, 25, 1);
    affichageRestart(__FILE__, __LINE__, 1, 0);
    affichagePrint(1);
    affichageValid(1);
    refreshKeys();
}

bool TEvMemoFicheQualite::GetFicheQualiteEnvoyer(int index) const {
    // Row 0 stands for sheet 1. The file is read again at each call, so the answer follows the
    // disc.
    return InfoFicheQualite(index + 1, "", "", "").GetEnvoyee();
}

void TEvMemoFicheQualite::SetMarquer(int index) {
    InfoFicheQualite fiche(index + 1, "", "", "");
    // Without the Existe test, Ecrire would create a file for a number that has no sheet. A sheet
    // already marked is not written again.
    if (fiche.Existe() && !fiche.GetMarquee()) {
        fiche.SetMarquee(true);
        fiche.Ecrire();
    }
    if (index >= 0 && index < Get_nb_item()) SetItem(index, GetItem(index), "", 0, 0, 1);
}

void TEvMemoFicheQualite::SetNonMarquer(int index) {
    InfoFicheQualite fiche(index + 1, "", "", "");
    if (fiche.Existe() && fiche.GetMarquee()) {
        fiche.SetMarquee(false);
        fiche.Ecrire();
    }
    // The base's method is named in full because a plain call would come back to this one without
    // end.
    TT2KSelectionMemoWindow::SetNonMarquer(index);
}

void TEvMemoFicheQualite::ClearItem(int index) {
    // The row is emptied and not removed, so the rows after it keep their index and with it their
    // sheet number.
    if (index >= 0 && index < Get_nb_item()) SetItem(index, "", "", 0, 0, 0);
}

std::string QuestionRenvoiFiche(int numero) {
    return OurPhrase(999400, "La fiche qualité n° * a déjà été envoyée : l'envoyer à nouveau ?",
                     std::to_string(numero));
}

std::string EtatEnvoiFiche(const InfoFicheQualite& fiche) {
    // Sent is tested first and wins if both marks are set; a sheet with neither gives an empty
    // text, which InitChamps leaves out of its heading.
    if (fiche.GetEnvoyee()) return OurPhrase(998990, "Envoyée");
    if (fiche.GetModifiee()) return OurPhrase(998991, "Modifiée après envoi");
    return "";
}

// --- TEvSaisieFicheQualite ---

TEvSaisieFicheQualite::TEvSaisieFicheQualite(TWindow* parent, const std::string& title, const std::string& subtitle,
                                             int& numero, const std::string& vehicule, const std::string& chassis,
                                             const std::string& texte, const std::string& calculateur)
    : TEvFormulaire(parent, OurPhrase(999206, "Fiche qualité"), title, subtitle, 0), m_rNumero(numero),
      m_Fiche(numero, vehicule, texte, ""), m_sChassis(chassis) {
    // A stored sheet has its texts from its file; the caller's fill only a sheet that does not
    // exist yet.
    if (!m_Fiche.Existe()) {
        m_Fiche.SetVehicule(vehicule);
        m_Fiche.SetVIN(texte);
        m_Fiche.SetCalculateur(calculateur);
    }
}

void TEvSaisieFicheQualite::InitChamps() {
    // Starts the lines again from none, so a second call refills the form instead of adding five
    // more.
    m_nb_champs = 0;
    const std::string masque(kTailleTexte, '*');
    const std::string valeurs[NB_LIGNES] = {m_Fiche.GetFiche_etablie_par(), m_Fiche.GetCalculateur(),
                                            m_Fiche.GetVehicule(), m_Fiche.GetVIN(), m_Fiche.GetTexte()};
    for (int i = 0; i < NB_LIGNES; ++i)
        AddChamp(Libelle(i), "", valeurs[i], masque);
    m_sEntete = m_Fiche.Existe() ? TitreFiche(m_Fiche.GetNumero()) + " " + OurPhrase(999210, "du *", m_Fiche.GetDate())
                                 : OurPhrase(999207, "Nouvelle fiche qualité");
    if (const std::string etat = m_Fiche.Existe() ? EtatEnvoiFiche(m_Fiche) : ""; !etat.empty())
        m_sEntete += " - " + etat;
}

void TEvSaisieFicheQualite::SetupWindow() {
    TEvFormulaire::SetupWindow();
    m_pListe = new TEvFormulaireList(this, kListId, GetRectListe());
    m_pListe->Create();
    resetKeys();
    affichagePrev(1);
    setFKey(1, 14, 1);
    affichageRestart(__FILE__, __LINE__, 1, 0);
    affichagePrint(1);
    affichageValid(1);
    refreshKeys();
}

InfoFicheQualite TEvSaisieFicheQualite::FicheDesLignes() const {
    // Works on a copy: number, date and marks come over from the form's sheet, and printing
    // unsaved lines changes nothing in it.
    InfoFicheQualite fiche = m_Fiche;
    fiche.SetFiche_etablie_par(m_valeurs_champs[AUTEUR]);
    fiche.SetCalculateur(m_valeurs_champs[CALCULATEUR]);
    fiche.SetVehicule(m_valeurs_champs[VEHICULE]);
    fiche.SetVIN(m_valeurs_champs[VIN]);
    fiche.SetTexte(m_valeurs_champs[TEXTE]);
    return fiche;
}

bool TEvSaisieFicheQualite::Memoriser() {
    // The line being edited is validated before the lines are gathered, so that its latest text is
    // among them.
    ValidationChamp(GetLigneCourante());
    InfoFicheQualite fiche = FicheDesLignes();
    // Only a sheet without a date gets today's; one stored earlier keeps its own.
    if (fiche.GetDate().empty()) fiche.SetDate(Aujourdhui());
    const bool nouvelle = fiche.GetNumero() <= 0;
    // A new sheet takes the number after the count and after every sheet on the disc (the count
    // may be lost or behind), and its file is created only if no file has that name.
    const int count = std::max(InfoFicheQualite::NbMemorisations(), InfoFicheQualite::PlusGrandNumeroEnregistre());
    // With a stored count of 5 and fiche7.xml on the disc, count is 7 and the new sheet gets 8. At
    // 99999 the next number would be outside the range both look-ups accept.
    if (nouvelle && count >= kMaxFiches) return false;
    if (nouvelle) fiche.SetNumero(count + 1);
    // A sheet stored as it went keeps its mark; one changed since is a text still to be sent.
    if (!nouvelle && !fiche.MemesTextes(m_Fiche)) {
        // The sent mark must be read before it is cleared below. A sent sheet becomes modified, a
        // modified one stays so, and one that was never sent keeps both marks off.
        if (fiche.GetEnvoyee() || fiche.GetModifiee()) fiche.SetModifiee(true);
        fiche.SetEnvoyee(false);
    }
    // On failure the form's sheet and the caller's number are as before, so the user can try again
    // with the same lines.
    if (!(nouvelle ? fiche.Creer() : fiche.Ecrire())) {
        DebugStream::acqFlux("Kelwin") << "TEvSaisieFicheQualite: " << InfoFicheQualite::Fichier(fiche.GetNumero())
                                       << " not written" << std::endl;
        return false;
    }
    // The count moves on only once the file exists, so a failed write uses up no number.
    if (nouvelle) InfoFicheQualite::SetNbMemorisations(count + 1);
    m_Fiche = fiche;
    // Refers to the caller's variable, which so learns the new number. With the number also in
    // m_Fiche, a second call rewrites this sheet instead of creating another.
    m_rNumero = fiche.GetNumero();
    m_bEcrite = true;
    return true;
}

// Answers the label of the description when it is empty or holds only spaces and tabs, else an
// empty text. The other four lines may be left blank.
std::string TEvSaisieFicheQualite::LigneVideRequise() const {
    const std::string& texte = m_valeurs_champs[TEXTE];
    return texte.find_first_not_of(" \t") == std::string::npos ? Libelle(TEXTE) : std::string();
}

int TEvSaisieFicheQualite::Execute(bool guarded) {
    // Messages run while the window is created and while boxes are shown, and may destroy the
    // form. The token outlives it, so it is tested before any member is touched again.
    auto life = LifeToken();
    InitChamps();
    // Whether the sheet went, read before Enter stores it (changed, it is then no longer sent).
    const bool envoyee = m_Fiche.Existe() && m_Fiche.GetEnvoyee();
    // When its Enter sends at once, the form's keys act from its creation.
    SetKeysAct(guarded && !envoyee);
    if (!Create() || !*life) return T2K_NO_KEY;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    CreerSaisie();
    CreerAide();
    rt::win::WaitFor how;
    how.label = "form " + GetClassName();
    // The form may go away while the box that says the sheet was not written is shown.
    how.done = [life] { return !*life; };
    // The handler answers true to end the wait and false to keep the form open. Enter and F2 both
    // store the sheet, but only Enter on a sheet already sent asks whether to send it again; F1
    // and F7 leave without storing.
    const int key = WaitKey(
        [this, life, envoyee](int k) {
            if (k == T2K_KEY_ENTER || k == VK_F2) {
                ValidationChamp(GetLigneCourante());
                // Checked before the question about sending again, so the user is not asked about
                // a sheet that cannot be stored.
                if (const std::string vide = LigneVideRequise(); !vide.empty()) {
                    ShowSystemBox(
                        GetHandle(),
                        OurPhrase(999213, "La fiche qualité n'est pas mémorisée : la ligne « * » est vide", vide) + ".",
                        GetNomFormulaire(), MB_OK);
                    return false;
                }
                if (k == T2K_KEY_ENTER && envoyee) {
                    const bool encore = AskBeforeActing(QuestionRenvoiFiche(m_Fiche.GetNumero()), this);
                    // The form went away during the question: the wait ends here, before SetFocus
                    // or Memoriser could use it.
                    if (!*life) return true;
                    SetFocus();
                    if (!encore) return false;
                }
                if (Memoriser()) return true;
                ShowSystemBox(GetHandle(), OurPhrase(999212, "La fiche qualité n'a pas pu être enregistrée") + ".",
                              GetNomFormulaire(), MB_OK);
                return false;
            }
            return k == VK_F1 || k == VK_F7;
        },
        std::move(how));
    // The token comes first in the test because GetHandle belongs to a form that may be gone.
    if (*life && GetHandle()) Destroy(0);
    return key;
}

// F8 prints the lines as they stand, stored or not, and leaves the form open.
void TEvSaisieFicheQualite::ToucheFonctionEvent(int key) {
    if (key == VK_F8) {
        ValidationChamp(GetLigneCourante());
        CSetPrintElement set(&FontManager::GetPrinterNormal());
        FicheDesLignes().Print(set);
        ::Print(this, set, GetTitle(), GetSubtitle());
    }
}

void TEvSaisieFicheQualite::FlecheHauteDownEvent(int repeat) {
    // Validated before the base moves the cursor, after which GetLigneCourante could name another
    // line.
    ValidationChamp(GetLigneCourante());
    TEvFormulaire::FlecheHauteDownEvent(repeat);
}

void TEvSaisieFicheQualite::FlecheBasseDownEvent(int repeat) {
    // The line being left is validated first, as for Up.
    ValidationChamp(GetLigneCourante());
    TEvFormulaire::FlecheBasseDownEvent(repeat);
}
