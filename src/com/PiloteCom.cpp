#include "com/PiloteCom.h"

#include "phrases/phrases.h"

namespace {

// A phrase of ours, its French text when the dictionary has none; its '*' replaced by `star`.
std::string Phrase(long number, const char* french, const std::string& star = "") {
    std::string text = GetDicoPhrase(number);
    if (text.empty()) text = french;
    const size_t at = text.find('*');
    if (at != std::string::npos) text.replace(at, 1, star);
    return text;
}

std::string Cause(const PiloteInutilisable& panne) {
    switch (panne.cause) {
    case PiloteInutilisable::Aucune:
        break;
    case PiloteInutilisable::NonNomme:
        return Phrase(998702, "Veholink.ini ne nomme aucune bibliothèque (clé NomDllCom de la section General).");
    case PiloteInutilisable::HorsInstallation:
        return Phrase(998703, "La bibliothèque se trouve hors du dossier d'installation de l'outil.");
    case PiloteInutilisable::Introuvable:
        return Phrase(998704, "Ce fichier n'existe pas.");
    case PiloteInutilisable::NonChargeable:
        return Phrase(998705, "Ce fichier n'est pas une bibliothèque partagée que l'outil peut charger.");
    case PiloteInutilisable::FonctionManquante:
        return Phrase(998706, "La bibliothèque ne fournit pas la fonction * de l'interface des pilotes.", panne.detail);
    case PiloteInutilisable::AutreVersion:
        return Phrase(998707, "La bibliothèque suit une autre version de l'interface des pilotes (version *).",
                      panne.detail);
    case PiloteInutilisable::OuvertureRefusee:
        return Phrase(998708,
                      "Le pilote a refusé de s'ouvrir (réponse *) : contrôlez ses paramètres (clé Parametres de "
                      "Veholink.ini).",
                      panne.detail);
    }
    return {};
}

} // namespace

std::string TextePiloteInutilisable(const PiloteInutilisable& panne) {
    const std::string cause = Cause(panne);
    if (cause.empty()) return {};
    std::string text = Phrase(998700, "Le pilote de l'interface véhicule ne peut pas être utilisé.") + "\n\n";
    if (!panne.bibliotheque.empty())
        text += Phrase(998701, "Bibliothèque nommée par Veholink.ini : *", panne.bibliotheque) + "\n";
    text += cause + "\n\n";
    text += Phrase(998709, "Faites contrôler l'installation du pilote, puis relancez l'outil.");
    return text;
}
