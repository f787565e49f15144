/*
 * Reads a fault journal file into a JDD_Data, and serves the request that has the ECU session
 * produce that file first. The vehicle's phase, looked up in the engine database, picks one of two
 * binary layouts, and it must be stored in the output before the parsing starts. The parser walks
 * the file strictly forward: a short header, then the fault records, whose length depends on their
 * associated values. A short read or an unknown value type stops it with a trace and a result of
 * 0, leaving the output partly filled.
 */
#include "managers/LireFichierJDD.h"

#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "com/CCOMBoardSession.h"
#include "com/ComDllHandler.h"
#include "db/engine_db_faults.h"
#include "db/fault_jdd.h"
#include "forms/dialogs.h"
#include "managers/COM_Manager_REEL.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "vehicle/veholink_ecu.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

DebugStream& Trace() { return DebugStream::acqFlux("LireFichierJDD"); }

// One associated-value type of a layout: the width of its value and the name the messages give it.
struct TypeVA {
    int largeur;     // 0: unknown type
    const char* nom; // null for the types without a name
};

// The width decides how many bytes the reader consumes after the type byte, so a wrong one would
// shift every field that follows.
TypeVA TypeVAPhase1(uint8_t type) {
    switch (type) {
    case 1:
        return {1, "unsigned char"};
    case 2:
        return {2, "unsigned short int"};
    case 3:
        return {4, "unsigned long"};
    case 4:
        return {4, "float"};
    default:
        return {0, nullptr};
    }
}

TypeVA TypeVAPhase2(uint8_t type) {
    switch (type) {
    case 1:
        return {4, "VBAT"};
    case 2:
        return {1, "SEV"};
    case 3:
        return {4, "Temp Ext"};
    case 4:
        return {4, "Temp eau"};
    case 5:
        return {4, "Temp int"};
    case 6:
        return {1, "vit veh"};
    case 7:
        return {1, "delestage"};
    case 8:
        return {2, "regime mot"};
    default:
        // Types 9 to 20 are one byte wide and nameless, so a read error reports their number
        // instead. Type 0 and those from 21 up get width 0, which makes LireDefaut give up.
        return type >= 9 && type <= 20 ? TypeVA{1, nullptr} : TypeVA{0, nullptr};
    }
}

// Little-endian whatever the host: bytes 10 27 00 00 (hex) give 10000. Each byte is widened before
// its shift so that the top one cannot overflow a signed int.
uint32_t Mot32(const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Reads exactly n bytes; false (with the field's message) when the file ends before.
bool Lire(std::FILE* f, void* buffer, size_t n, const char* message) {
    if (std::fread(buffer, 1, n, f) == n) return true;
    Trace() << message;
    return false;
}

// Reads one record from the current position and leaves the file at the start of the next. In the
// second layout the fixed part takes 10 bytes; with one value of type 1 and one of type 2 the
// record adds 5 and 2 bytes, 17 in all.
bool LireDefaut(std::FILE* f, JDD_Defaut& d, bool phase2, const FamilleUCE& famille,
                std::map<std::string, std::string>& familles) {
    uint8_t b[4];
    if (phase2) {
        if (!Lire(f, b, 1, "erreur lecture type defaut\n")) return false;
        d.m_typedefaut = b[0];
        if (!Lire(f, b, 2, "erreur lecture code defaut\n")) return false;
        // The two bytes become four hex digits in file order: 12 and 3A give "123A".
        std::snprintf(d.m_codedef, sizeof d.m_codedef, "%02X%02X", b[0], b[1]);
        if (!Lire(f, b, 1, "erreur lecture code UCE\n")) return false;
        // Bit 6 is cleared only when bit 7 is not set: 45 (hex) becomes "05", while C5 stays "C5".
        // The resulting text is the key of the family lookup below.
        uint8_t uce = (b[0] & 0x80) ? b[0] : static_cast<uint8_t>(b[0] & ~0x40);
        std::snprintf(d.m_code_UCE, sizeof d.m_code_UCE, "%02X", uce);
    } else {
        if (!Lire(f, d.m_codedef, 3, "erreur lecture code defaut\n")) return false;
        d.m_codedef[3] = '\0';
    }
    d.m_groupe = 'A';
    if (phase2) {
        std::string code(d.m_code_UCE);
        auto it = familles.find(code);
        // An empty family is cached too, so a code without one is not asked again. Without a
        // lookup function the family is simply empty.
        if (it == familles.end()) it = familles.emplace(code, famille ? famille(code) : std::string()).first;
        d.m_fam = it->second;
    } else {
        char fam[3];
        if (!Lire(f, fam, 3, "erreur lecture famille\n")) return false;
        d.m_fam.assign(fam, 3);
    }
    if (!Lire(f, b, 1, "erreur lecture apparition\n")) return false;
    // The flag is inverted: a 0 in the file is stored as 1, and another value as 0.
    d.m_apparition = b[0] == 0 ? 1 : 0;
    if (!Lire(f, b, 4, "erreur lecture km apparition\n")) return false;
    d.m_kmapparition = Mot32(b);
    if (!Lire(f, b, 1, "erreur lecture nombre de VA\n")) return false;
    d.m_nbva = b[0];
    for (int j = 0; j < d.m_nbva; ++j) {
        uint8_t type;
        if (!Lire(f, &type, 1, "erreur lecture type VA\n")) return false;
        TypeVA t = phase2 ? TypeVAPhase2(type) : TypeVAPhase1(type);
        // The width of an unknown type cannot be guessed, so the start of the next field is lost
        // and the whole journal is abandoned.
        if (t.largeur == 0) {
            Trace().Format("type de VA inconnu : %u\n", unsigned(type));
            return false;
        }
        // Zeroed first, so a value narrower than 4 bytes is stored with its remaining bytes at 0.
        uint8_t valeur[4] = {0, 0, 0, 0};
        if (std::fread(valeur, 1, size_t(t.largeur), f) != size_t(t.largeur)) {
            if (t.nom)
                Trace().Format("erreur lecture VA %s\n", t.nom);
            else
                Trace().Format("erreur lecture VA type %u\n", unsigned(type));
            return false;
        }
        // Values beyond the table's capacity are still read, to keep the file aligned on the next
        // record, but are dropped.
        if (j < JDD_Defaut::kMaxVarAss) {
            d.m_tVarAss[size_t(j)].m_type = type;
            std::memcpy(d.m_tVarAss[size_t(j)].m_valeur.data(), valeur, 4);
        }
    }
    // The count is lowered only after the loop, which needs the file's own count to consume all
    // the values; afterwards it never exceeds the filled entries.
    if (d.m_nbva > JDD_Defaut::kMaxVarAss) {
        Trace().Format("Trop de VA : %d (max = %d)\n", int(d.m_nbva), JDD_Defaut::kMaxVarAss);
        d.m_nbva = JDD_Defaut::kMaxVarAss;
    }
    return true;
}

// The vehicle's journal phase from the engine database (0, the second layout, when it is not
// listed or the database cannot be read).
int PhaseJDD(const std::string& vehicule) {
    BdD_JDD bdd;
    bdd.open("");
    const int phase = bdd.getJDDPhase(vehicule);
    bdd.close();
    return phase;
}

struct FermeFichier {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

// The caller must have set out.m_iPhase, which selects the layout. The header takes 7 bytes, and a
// journal of 0 faults is a success. The list is sized from the announced count before the records
// are read, so on a result of 0 it may end with blank entries.
int LireJournalJDD(std::FILE* f, JDD_Data& out, const FamilleUCE& famille) {
    uint8_t b[4];
    if (!Lire(f, b, 1, "erreur lecture jdd plein\n")) return 0;
    out.m_jddplein = b[0];
    if (!Lire(f, b, 4, "erreur lecture kilometrage total\n")) return 0;
    out.m_kmtotal = Mot32(b);
    if (!Lire(f, b, 2, "erreur lecture nombre de defauts\n")) return 0;
    const uint32_t nb = uint32_t(b[0]) | uint32_t(b[1]) << 8;
    out.m_nbdefauts = nb;
    out.m_pDefauts.assign(nb, JDD_Defaut());
    const bool phase2 = out.m_iPhase == 0;
    // The families of the ECU codes met in this file, each asked once.
    std::map<std::string, std::string> familles;
    for (uint32_t i = 0; i < nb; ++i)
        if (!LireDefaut(f, out.m_pDefauts[i], phase2, famille, familles)) return 0;
    return 1;
}

int LireFichierJDD(const char* file, JDD_Data* out, std::string vehicle) {
    return out ? LireFichierJDDPhase(file, out, PhaseJDD(vehicle)) : 0;
}

int LireFichierJDDPhase(const char* file, JDD_Data* out, int phase) {
    if (!out) return 0;
    out->m_iPhase = phase;
    const std::string nom = file ? file : "";
    // The deleter closes the file on each way out, and unique_ptr does not call it for a null
    // pointer.
    std::unique_ptr<std::FILE, FermeFichier> f(rt::OpenFile(nom, "rb"));
    if (!f) {
        Trace() << "erreur ouverture fichier " << nom << "\n";
        return 0;
    }
    FDB_JDD fdb;
    // The lookup borrows the local fault database by reference, which holds because it is called
    // only during this parsing.
    return LireJournalJDD(f.get(), *out, [&fdb](const std::string& code) { return fdb.getFamilleCodeDefaut(code); });
}

void COM_Manager_REEL::runLireJDD(List_IdCard* p_pListe) {
    IdCard* carte = PrendreCarte(p_pListe, IdCard::_LIRE_JDD, false);
    if (!carte) return;
    auto reponse = std::make_unique<StatusLireJDD>();
    std::string chemin;
    LoadSetupVar("PathFichierJDD=", "", chemin);
    const size_t debut = chemin.find_first_not_of('\\');
    chemin =
        debut == std::string::npos ? std::string() : chemin.substr(debut, chemin.find_last_not_of('\\') - debut + 1);
    std::string fichier;
    const int vci = PrendreSessionVCI();
    if (vci) {
        // The journal is the one of the ECU of the session open before; the driver writes it at the
        // file's path on the disk.
        const std::string disque = chemin.empty() ? std::string() : rt::RealPath(chemin);
        int32_t h =
            g_ComDllHandler.CalcExecFunc(handle_calculo_, "JDD", disque.data(), static_cast<int>(disque.size()));
        T_CMStats stats;
        int taille = 0;
        if (Attendre_Statut_Com(h, stats, &taille)) {
            // The name is kept only when the ECU function succeeded. Otherwise it stays empty,
            // nothing is read below and the answer is a failure, so a file left by an earlier
            // request is not served.
            fichier = chemin;
            if (taille >= 1 && PhaseJDD(NomInterne) == 0) {
                // One byte more than the result keeps a final zero, so the trace stops inside the
                // buffer.
                std::string resultat(static_cast<size_t>(taille) + 1, '\0');
                g_ComDllHandler.GetResult(h, resultat.data(), taille);
                Trace() << "runLireJDD: resultat '" << resultat.c_str() << "'\n";
            }
        } else if (PhaseJDD(NomInterne) == 0) {
            // After a failure in the phase 0 layout, the ECU is asked for its journal state, and
            // only a result of 2 sets the answer's flag to 1.
            InfosCalculateur infos(calculo_courant_.Familly);
            infos.setHandleCalculateur(handle_calculo_);
            ContexteCom contexte;
            contexte.setInfosCalc(infos);
            ExFncJDDStatus etat;
            if (etat.execute()) reponse->etat_jdd = etat.GetResultCom() == 2 ? 1 : 0;
        }
    }
    reponse->fichier = fichier;
    int lu = 0;
    if (!fichier.empty()) lu = LireFichierJDD(fichier.c_str(), &reponse->m_journal, NomInterne);
    reponse->status_1 = reponse->status_2 = lu == 1 ? Status::_NO_ERROR : Status::_MISFUNCTION;
    // Only a journal really read unlocks the clearing of the ECU's faults, in this ECU session.
    if (lu == 1) jdd_lu_ = 1;
    // The VCI session is released before the card is answered, whether or not the journal could be
    // read.
    LibererSessionVCI(vci);
    Repondre(carte, std::move(reponse));
}
