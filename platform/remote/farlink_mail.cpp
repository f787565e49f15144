// UtilInternet's e-mails (remote/farlink.h): an assistance request, and the quality sheets.
#include "forms/dialogs.h"
#include "phrases/phrases.h"
#include "remote/assistance.h"
#include "remote/farlink.h"
#include "remote/mail.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "win/winuser.h"
#include "winlib/fichequalite.h"
#include "winlib/textwindow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------- the sending screen

namespace {

// Our phrases: the attachments of a request that cannot be read, the quality sheets not sent, and
// the message being sent.
constexpr long kPhrasePiecesJointes = 998313;
constexpr long kPhraseFicheNonEnvoyee = 998314;
constexpr long kPhraseEnvoiEnCours = 998315;
constexpr long kPhrasePatienter = 82504;
// The quality sheets that the server may hold without having confirmed them.
constexpr long kPhraseFicheNonConfirmee = 998762;
constexpr long kPhraseFicheGardee = 998763;

// The screen of a send: it says that the message goes, drawn before the send starts and while it
// runs, with the keys of `stop` that end it (none: the keys typed meanwhile wait for the next
// screen). Once the send is over it may say what came of it, without keys, behind the box that
// tells the technician; it goes away with the object.
class EcranEnvoi {
public:
    EcranEnvoi(const std::string& title, const std::string& subtitle, const MailStop* stop) : m_Before(::GetFocus()) {
        std::string envoi = GetDicoPhrase(kPhraseEnvoiEnCours);
        if (envoi.empty()) envoi = "Envoi du message au serveur de messagerie en cours";
        std::string patienter = GetDicoPhrase(kPhrasePatienter);
        if (patienter.empty()) patienter = "Veuillez patienter";
        m_Window = std::make_unique<TStandardTextWindow>(nullptr, title, subtitle, "", envoi + ".\n" + patienter + ".",
                                                         "", "");
        m_Life = m_Window->LifeToken();
        m_Window->resetKeys();
        if (stop) {
            for (unsigned key : stop->keys) {
                if (key == VK_F1) m_Window->affichagePrev(1);
                if (key == VK_F7) m_Window->affichageRestart(__FILE__, __LINE__, 1, 0);
            }
        }
        m_Window->ConfigureMessage(1, 1);
        if (m_Window->Create()) {
            m_Window->ShowWindow(SW_SHOW);
            m_Window->UpdateWindow();
            m_Window->SetFocus();
        }
    }
    ~EcranEnvoi() {
        if (!*m_Life) m_Window.release();
        m_Window.reset();
        if (m_Before && ::IsWindow(m_Before)) ::SetFocus(m_Before);
    }
    EcranEnvoi(const EcranEnvoi&) = delete;
    EcranEnvoi& operator=(const EcranEnvoi&) = delete;

    // The send is over: the screen says what came of it, and shows no key (the box on it has them).
    void Dire(const std::string& text) {
        if (!*m_Life) return;
        m_Window->resetKeys();
        m_Window->refreshKeys();
        m_Window->SetText("", text, "", 1, 1);
        m_Window->RePaintZonePrincipale();
    }
    HWND Handle() const { return *m_Life ? m_Window->GetHandle() : nullptr; }

private:
    HWND m_Before;
    std::unique_ptr<TStandardTextWindow> m_Window;
    std::shared_ptr<const bool> m_Life;
};

// Sends the mail under a screen that says so (EcranEnvoi).
int EnvoyerSousEcran(const MailAccount& account, const MailMessage& message, std::string& error, int* transfer,
                     MailFailure* failure, const std::string& title, const std::string& subtitle, MailStop* stop) {
    EcranEnvoi ecran(title, subtitle, stop);
    return SendMail(account, message, error, transfer, failure, stop);
}

// ---------------------------------------------------------------- an assistance request

std::string BaseName(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The body: one "label : value" line per field, grouped, lines ended by CR LF.
std::string Corps(const InfoMailAssistance& m, int kind) {
    std::string body;
    auto line = [&body](const std::string& text) { body += text + "\r\n"; };
    auto field = [&line](const char* label, const std::string& value) { line(std::string(label) + " : " + value); };
    line("Demande d'assistance (type " + std::to_string(kind) + ")");
    if (!m.getRightHeader().empty()) line(m.getRightHeader());
    line("");
    line("Point de vente");
    field("Code client", m.getClientCode());
    field("Raison sociale", m.getCorporateName());
    field("Adresse", m.getAddress());
    field("Ville", m.getCity());
    field("Pays", m.getCountry());
    field("Langue", m.getLanguage());
    field("Interlocuteur", m.getNomInterlocuteur());
    field("Téléphone", m.getPhoneNumber());
    field("Fax", m.getFaxNumber());
    field("E-mail", m.getClientEmail());
    field("Identifiant PC", m.getIdentifiantPC());
    field("Version firmware", m.getVersionFirmwareXS());
    field("Niveau de version", m.getVersionLevel());
    line("");
    line("Véhicule");
    field("VIN", m.getVIN());
    field("Numéro DAM", m.getNumChassis());
    field("Kilométrage", m.getKilometrage());
    field("Type de véhicule", m.getVehicleType());
    field("Code véhicule", m.getCode_vehicule());
    line("");
    line("Client");
    field("Sécurité", m.getSecurite());
    field("Panne", m.getPanne());
    field("Constatation", m.getConstatation());
    field("Cause diagnostiquée", m.getDiagnosticCause());
    field("Remède / intervention", m.getRemedeIntervention());
    field("Résultat", m.getResultat());
    field("Remarque", m.getRemarque());
    field("Début de garantie", m.getDateDebGarantie());
    line("");
    line("Complément");
    field("Plate-forme", m.getPlateForme());
    field("Plate-forme du pays", m.getCompl_Plateforme());
    field("Code application", m.getCode_appli());
    field("Numéro de dossier", m.getCompl_NumDossier());
    field("Opération demandée par la plate-forme", m.getCompl_OpDemParPlt());
    field("Réponse du point de vente", m.getCompl_ReponsePdv());
    field("Pièce échangée", m.getCompl_PieceEchangee());
    field("Incident résolu", m.getCompl_IncidentResolu());
    field("Remarque", m.getCompl_Remarque());
    field("Technicien émetteur", m.getCompl_NomTechnicienEmetteur());
    field("Téléphone", m.getCompl_Telephone());
    line("");
    line("Pièces jointes (" + BaseName(m.getFichierZip()) + ")");
    for (int i = 0; i < m.m_TabFichiers.GetItemsInContainer(); ++i)
        line(BaseName(m.m_TabFichiers.getFullName(i)));
    return body;
}

} // namespace

int UtilInternet::Send_Email_Trace(const InfoMailAssistance& mail, int kind, uint32_t& error, std::string* why) {
    DebugStream& debug = DebugStream::acqFlux("Farlink");
    std::string told;
    auto fin = [&](uint32_t code) {
        error = code;
        if (why) *why = code == 0 ? std::string() : told;
        debug << "UtilInternet::Send_Email_Trace: code " << code << std::endl;
        return code == 0 ? 1 : 0;
    };
    auto stop = [&](uint32_t code, MailFailure failure, const std::string& address = "") {
        told = MailFailureText(failure, "", address);
        return fin(code);
    };
    MailMessage message;
    if (!mail.getMailDestinataire().empty()) message.to.push_back(mail.getMailDestinataire());
    if (!mail.getMailComplDestinataire().empty()) {
        // A second address alone is the one recipient.
        if (message.to.empty())
            message.to.push_back(mail.getMailComplDestinataire());
        else
            message.cc.push_back(mail.getMailComplDestinataire());
    }
    if (message.to.empty()) return stop(eErreurSansDestinataire, MailFailure::NoRecipient);
    // The request goes from the workshop's address of the setup, as the quality sheets do.
    const MailAccount account = LoadMailAccount();
    if (account.server.empty()) return stop(eErreurSansServeur, MailFailure::NoServer);
    for (const auto* list : {&message.to, &message.cc})
        for (const std::string& address : *list)
            if (!IsPlainAddress(address)) return stop(eErreurAdresseInvalide, MailFailure::BadRecipient, address);
    if (const MailFailure sender = MailSenderFailure(account); sender != MailFailure::None)
        return stop(eErreurExpediteur, sender, MailSenderShown(account));
    MailAttachment zip;
    zip.name = BaseName(mail.getFichierZip());
    zip.type = "application/zip";
    if (mail.getFichierZip().empty() || !rt::ReadWholeFile(mail.getFichierZip(), zip.content)) {
        told = GetDicoPhrase(kPhrasePiecesJointes);
        if (told.empty()) told = "Les pièces jointes de la demande n'ont pas pu être lues";
        return fin(eErreurPieceJointe);
    }
    message.attachments.push_back(std::move(zip));
    message.subject = "Demande d'assistance RZ2000 (type " + std::to_string(kind) + ")";
    message.body = Corps(mail, kind);

    int transfer = 0;
    MailFailure failure = MailFailure::None;
    const int rc = EnvoyerSousEcran(account, message, told, &transfer, &failure, "", mail.getRightHeader(), nullptr);
    if (rc == 0) return fin(0);
    debug << "UtilInternet::Send_Email_Trace: " << told << std::endl;
    // The server may hold the request: said by its own code, whatever ended the wait for it.
    if (failure == MailFailure::Unconfirmed) return fin(eErreurNonConfirme);
    if (transfer != 0) return fin(static_cast<uint32_t>(transfer));
    switch (rc) {
    case 1:
        return fin(eErreurSansServeur);
    case 2:
        return fin(failure == MailFailure::NoSender || failure == MailFailure::BadSender ? eErreurExpediteur
                                                                                         : eErreurAdresseInvalide);
    case 4:
        return fin(eErreurEnvoiArrete);
    default:
        return fin(static_cast<uint32_t>(rc));
    }
}

// ---------------------------------------------------------------- the quality sheets

namespace {

std::vector<std::string> Destinataires() {
    std::string list;
    LoadSetupVar("DestinataireFicheQualite=", "", list);
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(';', start), list.size());
        std::string one = list.substr(start, end - start);
        one.erase(0, one.find_first_not_of(' '));
        one.erase(one.find_last_not_of(' ') + 1);
        if (!one.empty()) out.push_back(one);
        start = end + 1;
    }
    return out;
}

} // namespace

void UtilInternet::SetFicheMarquer(int numero) {
    InfoFicheQualite fiche(numero, "", "", "");
    if (!fiche.Existe()) return;
    fiche.SetMarquee(true);
    fiche.Ecrire();
}

int UtilInternet::Send_Email_FicheQualite(int, int& resultat, const std::string& title, const std::string& subtitle,
                                          int* envoyees) {
    resultat = 0;
    if (envoyees) *envoyees = 0;
    std::vector<InfoFicheQualite> fiches;
    const int count = InfoFicheQualite::NbMemorisations();
    for (int n = 1; n <= count; ++n) {
        InfoFicheQualite fiche(n, "", "", "");
        if (fiche.Existe() && fiche.GetMarquee()) fiches.push_back(fiche);
    }
    if (fiches.empty()) {
        DebugStream::acqFlux("Farlink") << "Send_Email_FicheQualite: no sheet marked" << std::endl;
        return 13;
    }
    MailMessage message;
    message.to = Destinataires();
    message.subject =
        fiches.size() == 1 ? "Fiche qualité n° " + std::to_string(fiches.front().GetNumero()) : "Fiches qualité";
    for (const InfoFicheQualite& fiche : fiches) {
        message.body += fiche.Texte() + "\r\n";
        MailAttachment attachment;
        attachment.name = "fiche" + std::to_string(fiche.GetNumero()) + ".xml";
        rt::ReadWholeFile(InfoFicheQualite::Fichier(fiche.GetNumero()), attachment.content);
        attachment.type = "application/xml";
        message.attachments.push_back(std::move(attachment));
    }
    std::string error;
    // F1 and F7 stop the send, and the sheet screen takes them as its own keys.
    MailStop stop;
    stop.keys = {VK_F1, VK_F7};
    MailFailure failure = MailFailure::None;
    // The sheets go from the workshop's address of the setup, else from the account's login when
    // that is an address; without one nothing goes (SendMail says so).
    const MailAccount account = LoadMailAccount();
    EcranEnvoi ecran(title, subtitle, &stop);
    const int rc = SendMail(account, message, error, nullptr, &failure, &stop);
    if (failure == MailFailure::Unconfirmed) {
        // The server may hold the sheets, whatever ended the wait for its answer (a stop, the
        // program's end, its silence): each keeps it, for the next send to say so.
        for (InfoFicheQualite& fiche : fiches) {
            fiche.SetNonConfirmee(true);
            fiche.Ecrire();
        }
    }
    if (rc == 4) {
        // Stopped: the sheets stay unsent and marked, and no box stands in the way of the key or of
        // the program's end.
        DebugStream::acqFlux("Farlink") << "Send_Email_FicheQualite: " << error << std::endl;
        return stop.key != 0 ? stop.key : T2K_NO_KEY;
    }
    if (rc != 0) {
        DebugStream::acqFlux("Farlink") << "Send_Email_FicheQualite: " << error << std::endl;
        std::string headline, text;
        if (failure == MailFailure::Unconfirmed) {
            // The server may hold the sheets: they stay to be sent, and the technician knows what
            // sending them again may do.
            headline = OurPhrase(kPhraseFicheNonConfirmee, "L'envoi de la fiche qualité n'est pas confirmé") + ".";
            text = headline + " " + error + ". " +
                   OurPhrase(kPhraseFicheGardee, "La fiche reste à envoyer : un nouvel envoi peut la faire arriver "
                                                 "deux fois") +
                   ".";
        } else {
            headline = GetDicoPhrase(kPhraseFicheNonEnvoyee);
            if (headline.empty()) headline = "La fiche qualité n'a pas été envoyée";
            headline += ".";
            text = headline + " " + error + ".";
        }
        // Behind the box, the screen says what came of the send.
        ecran.Dire(headline);
        ShowSystemBox(ecran.Handle() ? ecran.Handle() : ::GetActiveWindow(), text, title, MB_OK);
        return 13;
    }
    for (InfoFicheQualite& fiche : fiches) {
        fiche.SetEnvoyee(true);
        fiche.SetMarquee(false);
        fiche.SetNonConfirmee(false);
        fiche.Ecrire();
    }
    resultat = 1;
    if (envoyees) *envoyees = static_cast<int>(fiches.size());
    return 13;
}
