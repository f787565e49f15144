/*
 * Builds the message for an unusable driver out of the recorded failure. Cause picks the one
 * sentence that fits, and TextePiloteInutilisable sets it between a title and the closing advice.
 * An empty cause is the signal between the two that there is nothing to report.
 */
#include "com/PiloteCom.h"

#include "phrases/phrases.h"

namespace {

std::string Cause(const PiloteInutilisable& panne) {
    // There is no default branch, so a compiler can warn when a new cause lacks its sentence; such
    // a value would fall through to the empty text and suppress the whole message.
    switch (panne.cause) {
    case PiloteInutilisable::Aucune:
        break;
    case PiloteInutilisable::NonNomme:
        return OurPhrase(998702, "Veholink.ini ne nomme aucune bibliothèque (clé NomDllCom de la section General).");
    case PiloteInutilisable::HorsInstallation:
        return OurPhrase(998703, "La bibliothèque se trouve hors du dossier d'installation de l'outil.");
    case PiloteInutilisable::Introuvable:
        return OurPhrase(998704, "Ce fichier n'existe pas.");
    case PiloteInutilisable::NonChargeable:
        return OurPhrase(998705, "Ce fichier n'est pas une bibliothèque partagée que l'outil peut charger.");
    case PiloteInutilisable::FonctionManquante:
        return OurPhrase(998706, "La bibliothèque ne fournit pas la fonction * de l'interface des pilotes.", panne.detail);
    case PiloteInutilisable::AutreVersion:
        return OurPhrase(998707, "La bibliothèque suit une autre version de l'interface des pilotes (version *).",
                      panne.detail);
    case PiloteInutilisable::OuvertureRefusee:
        return OurPhrase(998708,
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
    std::string text = OurPhrase(998700, "Le pilote de l'interface véhicule ne peut pas être utilisé.") + "\n\n";
    // The library line is left out when no name is recorded. It ends in a single line feed, so the
    // cause stands directly below it.
    if (!panne.bibliotheque.empty())
        text += OurPhrase(998701, "Bibliothèque nommée par Veholink.ini : *", panne.bibliotheque) + "\n";
    text += cause + "\n\n";
    text += OurPhrase(998709, "Faites contrôler l'installation du pilote, puis relancez l'outil.");
    return text;
}
