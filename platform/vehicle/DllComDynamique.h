#pragma once
// The vehicle-communication library: its types, its context (which driver to load), the reader
// of Veholink.ini and DllComDynamique, whose static operations forward to the driver loaded by
// name (rzvc.h). The driver is loaded and opened at the first use of the library (never in
// simulated mode, "ModeSIMU=1", where the interface session opens and closes without one);
// without it every operation fails (handle 0, false, 0).
#include <cstdint>
#include <string>
#include <vector>

class InfosCalculateur;

// Statistics of a status query or a session call: the general error code (0 = none) first, the
// communication error code second.
struct T_CMStats {
    uint32_t general = 0;
    uint32_t com = 0;
};

// State of a started operation: 1 still running, any other value ended.
using T_COM_State = int32_t;
// Connection type of a vehicle opening.
using T_TypePrise = int32_t;
// Item numbers of the information queries.
using T_COM_CalcInfo = int32_t;
using T_COM_VehInfo = int32_t;
using T_COM_BoardInfo = int32_t;

// The communication context of the library: the driver to load and the settings it is opened with.
// It also keeps the communication database's parameters and the communication mode that the
// start-up hands to the library; opening and closing the context succeed or fail silently, and a
// close without an open is harmless.
class ContexteCom {
public:
    static void SetNomDllCom(const std::string& name) { NomDllCom = name; }
    static void SetParametresDllCom(const std::string& settings) { ParametresDllCom = settings; }

    static void SetCheminBasesCom(const std::string& folder) { CheminBasesCom = folder; }
    static void SetNomBasesCom(const std::string& file) { NomBasesCom = file; }
    static void SetLoginBasesCom(const std::string& login) { LoginBasesCom = login; }
    static void SetMdpBasesCom(const std::string& password) { MdpBasesCom = password; }
    static void SetModeCommunicationSimulee(bool simulated) { ModeCommunicationSimulee = simulated; }
    static void CtxOpen();
    static void CtxClose();
    static void InitContexteCom();
    static bool IsOpen() { return Ouvert; }
    // The ECU the library's own functions (journal status, measurements) work on: a copy of the
    // caller's, kept until another is given.
    void setInfosCalc(const InfosCalculateur& infos);
    // The vehicle the library's measurements are for; cleared when a measurement is over.
    static void setCodeVehicule(const std::string& code) { CodeVehicule = code; }
    static const std::string& getCodeVehicule() { return CodeVehicule; }
    static void resetVehicule() { CodeVehicule.clear(); }
    static inline std::string CodeVehicule;

    static std::string NomDllCom;
    static std::string ParametresDllCom;
    static std::string CheminBasesCom;
    static std::string NomBasesCom;
    static std::string LoginBasesCom;
    static std::string MdpBasesCom;
    static bool ModeCommunicationSimulee;
    static bool Ouvert;
};

// The library's ini file: "Veholink.ini" in the program folder, section "General", keys
// "NomDllCom" (the driver's file) and "Parametres" (the text the driver is opened with).
class VeholinkIni {
public:
    // Reads <folder>Veholink.ini; missing keys give empty texts.
    explicit VeholinkIni(const std::string& folder);

    std::string general_NomDllCom;
    std::string general_Parametres;
};

// Why the driver of Veholink.ini cannot be used, once its load was tried: the technician is told
// which library and why, instead of being sent to the interface's cable.
struct PiloteInutilisable {
    enum Cause {
        Aucune,            // the driver is usable, or no load was tried (simulated mode)
        NonNomme,          // Veholink.ini names no library
        HorsInstallation,  // the library lies outside the installation
        Introuvable,       // no such file
        NonChargeable,     // the file is not a shared library the loader takes
        FonctionManquante, // a name of the interface is missing (`detail`: which)
        AutreVersion,      // another version of the interface (`detail`: the driver's)
        OuvertureRefusee,  // the driver refused its opening (`detail`: its answer)
    };
    Cause cause = Aucune;
    std::string bibliotheque; // the library as Veholink.ini names it
    std::string detail;
};

class DllComDynamique {
public:
    // Loads the driver named by ContexteCom::NomDllCom (read from Veholink.ini in the program
    // folder when the context names none) and opens it, unless it already is. > 0 ready; 0 when
    // the driver cannot be loaded, lacks one of the interface's names or has another version;
    // otherwise the answer of its opening.
    static int Init();
    // Closes and unloads the driver; the next use loads it again.
    static void Reset(bool keepContext);
    static bool IsLoaded();
    // Why the driver cannot be used; `Aucune` while it can, or before any load was tried. A driver
    // whose opening it refused is asked nothing more, not even to close.
    static const PiloteInutilisable& Inutilisable();

    static int32_t VehiculeOpen(const char* nomInterne, const char* second, const char* serie, T_TypePrise prise);
    static int32_t VehiculeClose(int32_t handleVehicule);
    static int32_t CalcOpen(int32_t handleVehicule, const char* famille, const char* nomCalculateur);
    static int32_t CalcClose(int32_t handleCalculo);
    static int32_t VehGetInfo(int32_t handleVehicule, T_COM_VehInfo item);
    static int32_t FamilyGetList(int32_t handleVehicule);
    static int32_t CalcGetInfo(int32_t handleCalculo, T_COM_CalcInfo item, const char* texte, int taille);
    static int32_t CalcExecFunc(int32_t handleCalculo, const char* fonction, const void* params, int taille);
    // Waits at most waitMs for the operation to end. Handle 0 queries the last CalcGetInfo.
    static void GetStatus(int32_t handle, T_COM_State* state, T_CMStats* stats, int* size, uint32_t waitMs = 0);
    // Copies at most size bytes of the result; 0 = failure. Handle 0: the last CalcGetInfo.
    static int GetResult(int32_t handle, void* buffer, int size);

    // Direct queries: one request, its status and its result in one call.
    static int BoardGetInfo(T_COM_BoardInfo item, char* buffer, int size);
    static int OpenSession(T_CMStats* stats);
    static int CloseSession(T_CMStats* stats);
    static int Test_Tension_Batterie(T_CMStats* stats);
    static int Test_Tension_Plus_APC(T_CMStats* stats);
    static void Initialise();
    // The counts come as decimal text: a text that is not a whole number fails the query (0,
    // *count 0); a number beyond the int range gives the nearest bound.
    static int Donne_Nb_Defauts(int* count);
    static int Donne_Defaut(char* buffer, int size, int fault);
    static int Donne_CodeDefaut(char* buffer, int size, int fault);
    static int Donne_LocalisationDefaut(char* buffer, int size, int fault);
    static int Donne_StatutDefaut(char* buffer, int size, int fault);
    static int Defaut_Possede_VA(int fault);
    static int Donne_Nb_VA(int* count, int fault);
    // The three texts come as three zero-ended texts in a row; each buffer holds size bytes.
    static int Donne_VA(char* value, char* label, char* unit, int size, int fault, int variable);
    static void CloseSessionParam(int32_t handleSession);
    // The fault-journal status of an ECU session: the driver's answer (non-zero: the query
    // succeeded) and the number it gives in *status (0 when it gives none).
    static int JDDStatus(int32_t handleCalculo, const char* famille, int* status);
    // The identification of an MMC ECU: the driver's answer (non-zero: the query succeeded) and
    // the two texts it gives, the ECU's part number and its VIN (empty when it gives none).
    static int IdentificationMMC(int32_t handleCalculo, const char* famille, std::string& partNumber, std::string& vin);
};
