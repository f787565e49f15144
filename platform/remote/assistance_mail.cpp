// The sending of an assistance request by e-mail.
#include "remote/assistance.h"
#include "remote/farlink.h"
#include "remote/mail.h"
#include "runtime/debug.h"
#include "runtime/paths.h"

#include <string>
#include <vector>

namespace {

// Cuts after the last separator of either kind: C:\TMP\a.zip and C:/TMP/a.zip both give a.zip. A
// path without a separator comes back whole, and one that ends in a separator gives an empty text.
std::string BaseName(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The body: one "label : value" line per field, grouped, lines ended by CR LF.
std::string Corps(const InfoMailAssistance& m, int kind) {
    std::string body;
    auto line = [&body](const std::string& text) { body += text + "\r\n"; };
    // Goes through line, so the CR LF ending is set in one place. An empty value still gets its
    // line, such as "VIN : ", which keeps the layout of the body the same from one request to the
    // next.
    auto field = [&line](const char* label, const std::string& value) { line(std::string(label) + " : " + value); };
    line("Demande d'assistance (type " + std::to_string(kind) + ")");
    // Left out when empty, since it has no label that would show a missing value.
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
    // The names come from m_TabFichiers in container order, without their folders; the zip is not
    // opened to build this list.
    for (int i = 0; i < m.m_TabFichiers.GetItemsInContainer(); ++i)
        line(BaseName(m.m_TabFichiers.getFullName(i)));
    return body;
}

} // namespace

// Checks the recipient, the account, the addresses and the zip in that order; the first check that
// fails decides the error, and SendMail is reached only when all of them pass.
int UtilInternet::Send_Email_Trace(const InfoMailAssistance& mail, int kind, uint32_t& error) {
    DebugStream& debug = DebugStream::acqFlux("Farlink");
    // Sets error, logs the code and turns it into the return value: code 0 gives 1, any other
    // gives 0. Every return has to pass through here, or error would keep the caller's old value.
    auto fin = [&](uint32_t code) {
        error = code;
        debug << "UtilInternet::Send_Email_Trace: code " << code << std::endl;
        return code == 0 ? 1 : 0;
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
    // A lone second address has already become the To address, so an empty To means that there is
    // no Cc either.
    if (message.to.empty()) return fin(eErreurSansDestinataire);
    const MailAccount account = LoadMailAccount();
    if (account.server.empty()) return fin(eErreurSansServeur);
    // One address that fails the test refuses the whole message, even when it is only the Cc.
    for (const auto* list : {&message.to, &message.cc})
        for (const std::string& address : *list)
            if (!IsPlainAddress(address)) return fin(eErreurAdresseInvalide);
    MailAttachment zip;
    zip.name = BaseName(mail.getFichierZip());
    zip.type = "application/zip";
    // An empty path is refused before any read is tried, and a failed read gives the same code, so
    // no request leaves without its attachment.
    if (mail.getFichierZip().empty() || !rt::ReadWholeFile(mail.getFichierZip(), zip.content))
        return fin(eErreurPieceJointe);
    message.attachments.push_back(std::move(zip));
    message.subject = "Demande d'assistance RZ2000 (type " + std::to_string(kind) + ")";
    message.body = Corps(mail, kind);

    std::string why;
    int transfer = 0;
    const int rc = SendMail(account, message, why, &transfer);
    if (rc == 0) return fin(0);
    debug << "UtilInternet::Send_Email_Trace: " << why << std::endl;
    // The transfer's own code, when there is one, wins over rc: rc 1 with transfer 7 reports 7,
    // while rc 1 with transfer 0 reports eErreurSansServeur.
    if (transfer != 0) return fin(static_cast<uint32_t>(transfer));
    switch (rc) {
    case 1:
        return fin(eErreurSansServeur);
    case 2:
        return fin(eErreurAdresseInvalide);
    default:
        // The cast keeps a non-zero rc non-zero, so it still counts as a failure: -1 would be
        // reported as 4294967295.
        return fin(static_cast<uint32_t>(rc));
    }
}
