// The sending of the quality sheets by e-mail.
#include "forms/dialogs.h"
#include "remote/farlink.h"
#include "remote/mail.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "win/winuser.h"
#include "winlib/fichequalite.h"

#include <algorithm>
#include <vector>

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

int UtilInternet::Send_Email_FicheQualite(int, int& resultat, const std::string& title, const std::string&) {
    resultat = 0;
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
    if (SendMail(LoadMailAccount(), message, error) != 0) {
        DebugStream::acqFlux("Farlink") << "Send_Email_FicheQualite: " << error << std::endl;
        ShowSystemBox(::GetActiveWindow(), "La fiche qualité n'a pas été envoyée : " + error, title, MB_OK);
        return 13;
    }
    for (InfoFicheQualite& fiche : fiches) {
        fiche.SetEnvoyee(true);
        fiche.SetMarquee(false);
        fiche.Ecrire();
    }
    resultat = 1;
    return 13;
}
