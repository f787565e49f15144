#pragma once
// The link to the maker's remote services while one remote-service operation runs: the service
// objects and records of that operation, the extended-perimeter and connected-mode flags, the
// text screens of a transfer and the provider's connection. One instance, freed when the
// operation ends.
#include "remote/farlink.h"
#include "remote/servqlm.h"

#include <cstdint>
#include <string>

class TStandardTextWindow;

class CGestionSTC {
public:
    static CGestionSTC* getInstance();
    // Destroys the instance; nothing when there is none.
    static void freeInstance();

    virtual ~CGestionSTC();
    CGestionSTC(const CGestionSTC&) = delete;
    CGestionSTC& operator=(const CGestionSTC&) = delete;

    // Frees the acknowledgement and photo records.
    void RAZAckPhotoInfo();

    int isPerimetreEtendu() const { return m_bPerimetreEtendu; }
    void setPerimetreEtendu(int value) { m_bPerimetreEtendu = value; }
    // The key that ended the last screen (114 F3, 113 F2 ...; 27 when none came).
    int getTouche() const { return m_iTouche; }

    // The start-up request to send the pending uploads: F2 refuses, F3 accepts.
    void showDemandeConnexionDemarrage();
    // The connection error: F2 gives up, F3 tries again.
    void showErreurConnexion();
    // Shows the transfer screen and returns at its first paint (or any other window's), or after
    // one second; the screen stays until hideEcranTransfert.
    void showEcranTransfert();
    void hideEcranTransfert();
    // The end of the transfer, closed by Validate.
    void showFinTransfert();
    // Opens the provider's connection while the last key is F3: non-zero when open, 0 when the
    // technician gave up (or the last key was not F3).
    int ouvrirConnexionInternet();
    void fermerConnexionInternet();

    TStandardTextWindow* m_pEcran = nullptr;
    int32_t m_iTouche = 0;
    int32_t m_bPerimetreEtendu = 0;
    TelecodageAutoMnemoFinder* m_oDistantMnemoFinder = nullptr;
    CTeledistribution* m_oTeledistribution = nullptr;
    GdCHandler* m_oGdCHandler = nullptr;
    CDisplayCalcViergeProcess* m_oDisplayCalcVierge = nullptr;
    CTlchV7V8* m_oTelechargementV7V8 = nullptr;
    CTlcdV7V8* m_oTelecodageAutoV7V8 = nullptr;
    CTlchFIAT* m_oTelechargementFIAT = nullptr;
    ReparationLocale* m_oReparationLocale = nullptr;
    int32_t m_bModeConnecte = 1;
    T_ACK_INFO* m_pAckInfo = nullptr;
    T_PHOTO_INFO* m_pPhotoInfo = nullptr;

private:
    CGestionSTC() = default;
    enum class Touches { Aucune, Valider, RefuserAccepter };
    // Shows a screen with the message and its keys.
    void OuvrirEcran(const std::string& message, Touches touches);
    void FermerEcran();
    // Waits for a key of the screen, then closes it.
    void AttendreTouche();

    static CGestionSTC* s_pInstance;
};
