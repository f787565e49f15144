#pragma once
// Preparing and closing a measurement of an ECU's parameters, and the measurement module: the live
// parameter window, the replay of stored screens, their shared window state and message pump.
#include <string>

class MPMEcran;
class MpEcu;
class ListeParametres;
class TFenetreParam;
class TFenetreParamHtml;

// Results of PreparerMPM.
enum { MPM_CR_AUCUN_ECRAN = 0, MPM_CR_PREPARE = 1, MPM_CR_ID_SCREEN_NOT_FOUND = 2 };

// Prepares the measurement screen of a function: 1 prepared, 2 not prepared, 0 nothing asked.
int PreparerMPM(const std::string& nomEcran, int ecuHandle, const std::string& codeVehicule,
                const std::string& nomCalculateur, const std::string& familleCalculateur, MPMEcran& ecran);
// Shows the live values of a prepared screen until the technician leaves: 1 shown, 0 failed;
// the closing key (0, 13, 112 or 118) goes to *p_piTouche.
int OuvrirNewFenetreParam(const std::string& nomFonction, int* p_piTouche, int ecuHandle, const std::string& vehicule,
                          const std::string& nomCalculateur, const std::string& famille, MPMEcran& ecran);
// Shows the recording window on the parameters of a prepared measurement, refreshes their values
// until the window ends and lets the technician record them: 1 when the window ran to its end or
// there was nothing to show, 0 when the log could not be started or a measurement cycle failed;
// the closing key (0, 13, 112 or 118) goes to *p_piTouche.
int OuvrirFenetreMpmHtml(int* p_piTouche, int ecuHandle, const std::string& typeCalculateur, MpEcu& mesure,
                         const ListeParametres& parametres);
// Makes the real measurement cycles read the ECU of that session through the call route.
void InstallerLectureReelle(int ecuHandle, const std::string& familleCalculateur);
// Closes the module's parameter window, if any; the pump shows the wait cursor from now on.
void FermerNewFenetreParam();
// The same for the module's HTML parameter window.
void FermerNewFenetreParamHtml();
// Clears the vehicle of the measurement context.
void ResetMPM();

// The module's state.
extern TFenetreParam* pNewFenParam;
extern TFenetreParamHtml* pNewFenParamHtml;
extern int bSourisAttente;
// One pass of the module's message pump: every waiting message, without waiting.
void PompeMessagesMPM();
