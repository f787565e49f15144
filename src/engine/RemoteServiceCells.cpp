// Remote-services entry and Internet access: the Internet-link cell and the further tree its
// answer names, the remote-update cell, the connection screen that branches by functionality,
// and the answer of every remote operation turned into its follow-up request, a restart, the
// test's branch, a step back or the end of the program.
#include "base/StringTripperParams.h"
#include "cards/DownloadRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/TestAct.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "phrases/phrases.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
// These three phrase codes are joined in this order into the notification shown when a coding
// starts after a successful remote answer.
constexpr long PHRASE_DATA_RECEIVED = 109737;
constexpr long PHRASE_CODING_STARTS = 105572;
constexpr long PHRASE_PLEASE_WAIT = 82504;
// Error code compared with the answer's code_erreur in React_To_Internet; a match keeps the
// technician on the same cell unless the key is RESTART.
constexpr const char* UNKNOWN_VIN = "S:MCS801";

TelecodageAuto* CodingOf(TreeCell* cell) {
    // Null when the cell, its content or the payload is absent, so callers test the result. The
    // pointer is borrowed: the cell's content keeps ownership.
    return cell && cell->Content ? cell->Content->ExecDatas.TelecodageAuto.get() : nullptr;
}
TelechargementCalcDistance* DownloadOf(TreeCell* cell) {
    // Same contract as CodingOf, for the download payload: borrowed, and null when any link of the
    // chain is absent.
    return cell && cell->Content ? cell->Content->ExecDatas.TchgtCalcDistance.get() : nullptr;
}
// The download function of the cell's remote-download payload ("fonction" attribute).
std::string DownloadFunction(TreeCell* cell) {
    const TelechargementCalcDistance* download = DownloadOf(cell);
    // A cell without download payload gives an empty text, which the launch requests then carry as
    // their balise.
    return download ? download->fonction.text : std::string();
}

// The vehicle of the context (commercial type, serial number) and its 16-way socket flag.
TypeOfCar VehicleOf(const Contexte* context, int32_t& socket) {
    // Without context the caller gets a default car and socket 0. With one, GetTypeCommercial
    // fills the flag through its reference argument, so both results come from one call. The
    // internal name is not set here; the requests that need it add it themselves.
    TypeOfCar car;
    socket = 0;
    if (!context) return car;
    car.NameOf = context->GetTypeCommercial(socket);
    car.SerialNumber = context->GetSerialNumber();
    return car;
}

// Bounded read for lists that run in parallel but may differ in length: with 2 entries, index 1
// gives the second and index 2 gives a default value instead of reading past the end.
template <class T> T At(const std::vector<T>& list, size_t index) { return index < list.size() ? list[index] : T(); }

// The answer of an Internet access; one of another class is a failure without key.
StatusInternet AnswerOf(const IdCard& card) {
    // The answer is returned by value because the caller destroys the card right after and still
    // needs the fields.
    if (const StatusInternet* answer = AnswerAs<StatusInternet>(card)) return *answer;
    StatusInternet failure;
    failure.ok = 0;
    return failure;
}

void FailureLine(const char* what) { engine::DebugText(std::string("Echec Requete QLM et ") + what); }
} // namespace

// Builds the request for one functionality from the current cell's payloads, the current ECU and
// the context. The result is null for a refused code or an ending program, so callers must test it
// before appending a card.
ParamInternet* Action_Do::NewInternetRequest(int p_iCode, const std::string& p_sVin) {
    // List of the accepted codes. Others, such as GESTION_COMP_PART2 and the _SS_NET variants, end
    // in the default branch and build nothing.
    switch (p_iCode) {
    case GivenParam::TELECODAGE_AUTO:
    case GivenParam::MAJ_DISTANCE:
    case GivenParam::TCHGT_CALC_DISTANCE:
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE:
    case GivenParam::GESTION_COMP:
    case GivenParam::SUREQUIPEMENT:
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC:
    case GivenParam::TELECODAGE_AUTO_MMC:
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT:
        break;
    default:
        return nullptr;
    }
    // Once the program is ending no remote service is asked: a transaction would start what the
    // end cannot follow (a coding, a download, an update of the tool).
    if (rt::win::Quitting()) {
        engine::DebugText("Service distant non demande : fin du programme");
        return nullptr;
    }
    auto* request = new ParamInternet;
    request->fonctionnalite = p_iCode;
    // The fields are filled by stages: this code needs only its functionality and leaves before
    // the VIN is set.
    if (p_iCode == GivenParam::MAJ_DISTANCE) return request;
    request->vin = p_sVin;
    // Here the VIN is enough; ECU and reference fields keep their defaults.
    if (p_iCode == GivenParam::SUREQUIPEMENT) return request;

    TelecodageAuto* coding = CodingOf(Current_Cell);
    const TelechargementCalcDistance* download = DownloadOf(Current_Cell);
    // The VIN is also noted in the cell's own payload. When the answer succeeds, React_To_Internet
    // clears it for TELECODAGE_AUTO and writes the request's VIN again for TELECODAGE_AUTO_MMC.
    if (coding && (p_iCode == GivenParam::TELECODAGE_AUTO || p_iCode == GivenParam::TELECODAGE_AUTO_MMC))
        coding->m_sVIN = p_sVin;
    request->famille_calculo = Current_Calculo.Familly;
    request->type_calculo = Current_Calculo.AccurateType;
    // Both names start as the internal name, empty without a context; only the designation is
    // replaced below, for GESTION_COMP.
    const std::string internalName = Context ? Context->GetNomInterne() : std::string();
    request->nom_interne = internalName;
    request->designation_vehicule = internalName;
    if (p_iCode == GivenParam::GESTION_COMP && Context) {
        // GetTypeCommercial needs somewhere to write the socket flag; its value is not used for
        // this request.
        int32_t socket = 0;
        request->designation_vehicule = Context->GetTypeCommercial(socket);
    }
    // Of the codes that get this far, only the REFONTE_MMC and REFONTE_FIAT downloads are left
    // out: they send their own identifiers further down.
    const bool withReferences = p_iCode == GivenParam::TELECODAGE_AUTO || p_iCode == GivenParam::TCHGT_CALC_DISTANCE ||
                                p_iCode == GivenParam::TCHGT_CALC_DISTANCE_REFONTE ||
                                p_iCode == GivenParam::GESTION_COMP || p_iCode == GivenParam::TELECODAGE_AUTO_MMC;
    // The references come from the coding payload even when a download is asked, so a download
    // cell without that payload sends them at their defaults.
    if (withReferences && coding) {
        request->m_sRefSoft = coding->m_sRefSoft;
        request->m_sRefHard = coding->m_sRefHard;
    }
    // Same codes as above less TELECODAGE_AUTO_MMC, which sends a part number instead of the
    // software fields.
    const bool withSoftware = withReferences && p_iCode != GivenParam::TELECODAGE_AUTO_MMC;
    if (withSoftware && download) {
        request->m_sFour = download->m_sFour;
        request->m_sSyst = download->m_sSyst;
        request->m_sApli = download->m_sApli;
        request->m_sVers = download->m_sVers;
        request->m_sEdit = download->m_sEdit;
    }
    // The part number has two sources: the download payload for this code, the coding payload for
    // TELECODAGE_AUTO_MMC on the next statement.
    if (p_iCode == GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC && download)
        request->m_sPartNumber = download->m_sPartNumber;
    if (p_iCode == GivenParam::TELECODAGE_AUTO_MMC && coding) request->m_sPartNumber = coding->m_sPartNumber;
    if (p_iCode == GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT && download) {
        request->ident_13 = download->m_sCodeIso;
        request->ident_14 = download->m_sRefHardFiat;
        request->ident_15 = download->m_sVersionHard;
        request->ident_16 = download->m_sRefSoftFiat;
        request->ident_17 = download->m_sVersionSoft;
        request->ident_18 = download->m_sRefHomologation;
    }
    return request;
}

// ---------------------------------------------------------------- builders

int Action_Do::Exec_Treat_LanceInet(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LanceInet");
    // Without a cell or its content the builder gives -1 and appends no card.
    if (!Current_Cell || !Current_Cell->Content) return -1;
    auto* request = new ParamInet;
    request->url_key = Current_Cell->Content->LienInet;
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_Treat_LanceInetSecond(List_IdCard*) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LanceInetSecond");
    // An empty link gives -1 before any move, so the position in the tree changes only for a cell
    // that really holds a link.
    if (!Current_Cell || !Current_Cell->Content || Current_Cell->Content->LienInet.empty()) return -1;
    // The link is passed over when the technician walks back.
    MoveBack();
    return 1;
}

int Action_Do::Exec_Treat_Majdistance(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_Majdistance");
    // A cell without MajDistance is refused with -1 and no screen is asked.
    if (!Current_Cell || !Current_Cell->Content || !Current_Cell->Content->MajDistance) return -1;
    auto* request = new ParamEcranBranchement;
    // Only the connection screen is asked here. React_To_Branchement reads this code back from the
    // card and, on VALID, builds the Internet request with it.
    request->fonctionnalite = GivenParam::MAJ_DISTANCE;
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

// ---------------------------------------------------------------- reactions

int Action_React::React_To_LanceInet(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_LanceInet");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_LANCE_INET);
    if (!card) return 1;
    // An answer of another class names no tree.
    const StatusInet* answer = AnswerAs<StatusInet>(*card);
    // An empty name, whether answered so or left by an answer of another class, makes the walk go
    // on to the next cell; any other name is unrolled as a tree.
    const std::string name = answer ? answer->derouler_descriptif_synoptique : std::string();
    const std::string title = answer ? answer->textes_fonction : std::string();
    if (name.empty())
        MoveNext("Not used");
    else
        UnrollTree(p_pList, name, title);
    // The card goes last because the answer is read through a pointer obtained from it.
    p_pList->Destroy_Given_Card(IdCard::_LANCE_INET, List_IdCard::_STATUS);
    return 1;
}

int Action_React::React_To_Branchement(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_Branchement");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_ECRAN_BRANCHEMENT);
    if (!card) return 1;
    const auto* request = dynamic_cast<const ParamEcranBranchement*>(card->request);
    // A request of another class gives code 0. The code has to be read now, since it decides the
    // branch after the card is destroyed.
    const int code = request ? request->fonctionnalite : 0;
    // An answer of another class is a failure without key.
    const StatusEcranBranchement* answer = AnswerAs<StatusEcranBranchement>(*card);
    const int key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
    const std::string vin = answer ? answer->vin : std::string();
    // Key, VIN and code are copied by now; nothing below may use the card, its request or its
    // answer again.
    p_pList->Destroy_Given_Card(IdCard::_ECRAN_BRANCHEMENT, List_IdCard::_STATUS);

    if (key == Key::_VALID) {
        // The variants without network and the unknown codes build nothing: the cell stays.
        if (ParamInternet* access = NewInternetRequest(code, vin)) engine::AppendCard(p_pList, access, IdCard::SCREEN);
    } else if (key == Key::_RESTART) {
        // RESTART is tested before the functionality, so it wins over the manual entry of the VIN.
        PushRestartCard(p_pList);
    } else if (code == GivenParam::TELECODAGE_AUTO || code == GivenParam::TCHGT_CALC_DISTANCE ||
               code == GivenParam::GESTION_COMP || code == GivenParam::GESTION_COMP_PART2) {
        // Without connection, the VIN is typed in by hand.
        auto* entry = new ParamSaisieCodesPR;
        entry->message = engine::PrPrompt();
        // The VIN already received, possibly empty, is passed on to the entry screen with the
        // functionality it is meant for.
        entry->vin = vin;
        entry->fonctionnalite = code;
        entry->ask_connection = 0;
        engine::AppendCard(p_pList, entry, IdCard::SCREEN);
    } else {
        // What remains is a key other than VALID and RESTART with a code that has no manual entry,
        // for example PREV on MAJ_DISTANCE, or a failed answer with code 0.
        MoveBack();
    }
    return 1;
}

// Enters the named tree in one of two ways: a menu is loaded as a sub-tree under an empty title
// card, another tree is loaded from its file under the given title.
void Action_React::UnrollTree(List_IdCard* p_pList, const std::string& p_sName, const std::string& p_sTitle) {
    if (IsMenuCell(p_sName, nullptr) == 1) {
        PushTitleCard(p_pList, ListString());
        // LoadTreeFile reports failure by a result below 1; no title card is pushed then.
        LoadSubTree(p_sName, 0);
    } else if (LoadTreeFile(p_sName, 5) < 1) {
        // The next step leaves the cell as reached by a step back.
        Tree::RetourArriere = 1;
    } else {
        // Reached only once the file is loaded. The earlier titles are copied before the new title
        // card is pushed, and the flag is cleared so that the next step counts as a forward one.
        CopyPreviousTitles();
        Tree::RetourArriere = 0;
        ListString lines;
        lines.Add(p_sTitle);
        PushTitleCard(p_pList, lines);
    }
}

// Walks on after a remote operation by looking up the next cell itself instead of calling
// MoveNext, because a next cell that belongs to a menu must be loaded as a sub-tree rather than
// simply entered.
void Action_React::GoOnAfterRemote(List_IdCard* p_pList) {
    if (!Current_Cell) return;
    Tree* tree = Current_Cell->Owner_Tree;
    if (!tree) {
        engine::DebugText("RefTree");
        return;
    }
    TreeCell* next = tree->NextCell(Current_Cell, Context, "Not used");
    // With no following cell the current one stays, and the flag marks the next step as a walk
    // back.
    if (!next) {
        engine::DebugText("CelluleSuivante");
        Tree::RetourArriere = 1;
        return;
    }
    // The next cell is judged by the tree that owns it; a cell without owner skips the menu check
    // and is entered directly.
    if (next->Owner_Tree && IsMenuCell(next->Owner_Tree->Name, next) == 1) {
        // The name may belong to a tree that the load unwinds.
        const std::string name = next->Owner_Tree->Name;
        PushTitleCard(p_pList, ListString());
        LoadSubTree(name, 0);
        return;
    }
    // Assigned only after the menu case has returned, since LoadSubTree handles the move for a
    // menu.
    Current_Cell = next;
}

void Action_React::FollowTestAfterRemote(List_IdCard* p_pList) {
    if (!Current_Cell) return;
    // A remote operation that failed counts as the NO result of a test cell. A cell of another
    // type has no such branch, so the walk steps back.
    if (Current_Cell->Type_Of_Cell != PrimitivCell::CteTypeTEST) {
        MoveBack();
        return;
    }
    // The menu check is made only if the NO branch led somewhere; otherwise the next step is
    // marked as a walk back.
    if (MoveNext(StringNO))
        MenuReturnCheck(p_pList, 0);
    else
        Tree::RetourArriere = 1;
}

// Shared follow-up of failed operations. RESTART, VALID and PREV act; another key, or none, leaves
// the cell where it is. On VALID, p_bFollowTest chooses between the test's NO branch and the plain
// next cell.
void Action_React::ReactToRemoteFailure(List_IdCard* p_pList, int p_iKey, bool p_bFollowTest) {
    if (p_iKey == Key::_RESTART) {
        FailureLine("Restart");
        PushRestartCard(p_pList);
    } else if (p_iKey == Key::_VALID) {
        FailureLine("Valid");
        if (p_bFollowTest)
            FollowTestAfterRemote(p_pList);
        else
            GoOnAfterRemote(p_pList);
    } else if (p_iKey == Key::_PREV) {
        FailureLine("Prev");
        MoveBack();
    }
}

// Dispatches the answer of a remote operation by the functionality of its request. Success mostly
// appends the next request, while failure goes by the key pressed. Without an answered card it
// returns 1 and changes nothing.
int Action_React::React_To_Internet(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_Internet");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_ACCES_INTERNET);
    if (!card) return 1;
    const auto* given = dynamic_cast<const ParamInternet*>(card->request);
    // A full copy, because the card is destroyed below while the VIN, the flag and the ECU lists
    // are still needed. A request of another class is replaced by a default one.
    const ParamInternet request = given ? *given : ParamInternet();
    const StatusInternet answer = AnswerOf(*card);
    p_pList->Destroy_Given_Card(IdCard::_ACCES_INTERNET, List_IdCard::_STATUS);

    const int code = request.fonctionnalite;
    const int key = answer.GetHitKey().code;
    // Exactly 1 is success; another value takes the failure path.
    const bool success = answer.ok == 1;
    // Both pointers lead into the current cell's content. They must be used before a call that
    // moves in the tree or loads another one, and each branch below keeps that order.
    TelecodageAuto* coding = CodingOf(Current_Cell);
    TelechargementCalcDistance* download = DownloadOf(Current_Cell);
    int32_t socket = 0;
    const TypeOfCar car = VehicleOf(Context, socket);

    switch (code) {
    case GivenParam::TELECODAGE_AUTO:
    case GivenParam::TELECODAGE_AUTO_MMC:
    case GivenParam::TELECODAGE_AUTO_MMC_SS_NET:
        if (success) {
            // TELECODAGE_AUTO has its own coding request and notification; the two MMC codes share
            // the other branch.
            if (code == GivenParam::TELECODAGE_AUTO) {
                if (coding) {
                    // The VIN noted when the request was built is dropped here, whereas the MMC
                    // branch keeps it. The error code is stored even on success.
                    coding->m_sVIN.clear();
                    coding->m_sErreur = answer.code_erreur;
                }
                auto* coder = new ParamTelecodagePR;
                coder->m_Car = car;
                coder->m_b16Voies = socket;
                coder->m_Calculo = Current_Calculo;
                coder->trame = answer.trame;
                coder->mnemos = answer.mnemos;
                engine::AppendCard(p_pList, coder, IdCard::COMMUNICATION);
                CSentenceExpander expander;
                // The text is built in order: first phrase, two line breaks, second phrase, one
                // line break, third phrase. Moving a call changes the message.
                expander.setTextFormat(2);
                expander.concatCodeStarAndSymbol(PHRASE_DATA_RECEIVED, "QLM", '.', "THESAU");
                expander.goToLine(2);
                expander.concatCodeAndSymbol(PHRASE_CODING_STARTS, '.', "THESAU");
                expander.goToLine(1);
                expander.concatCodeAndSymbol(PHRASE_PLEASE_WAIT, '.', "THESAU");
                engine::AppendNotification(p_pList, expander.getRawData());
            } else {
                if (coding) {
                    coding->m_sVIN = request.vin;
                    coding->m_sErreur = answer.code_erreur;
                }
                auto* coder = new ParamTelecodagePR_MMC;
                coder->m_Car = car;
                // VehicleOf leaves the internal name unset, so it is added here, empty when there
                // is no context.
                coder->m_Car.m_sInternalName = Context ? Context->GetNomInterne() : std::string();
                coder->m_b16Voies = socket;
                coder->m_Calculo = Current_Calculo;
                coder->fichier_kon = answer.infos[0];
                coder->vin = request.vin;
                coder->code_erreur = answer.code_erreur;
                engine::AppendCard(p_pList, coder, IdCard::COMMUNICATION);
            }
            break;
        }
        // Stored before the key is handled, because the reaction may leave this cell.
        if (coding) coding->m_sErreur = answer.code_erreur;
        // RESTART passes ahead of the unknown VIN: with S:MCS801 and VALID the cell stays, with
        // S:MCS801 and RESTART the restart card is pushed.
        if (key != Key::_RESTART && answer.code_erreur == UNKNOWN_VIN) {
            // The service does not know the VIN: the cell stays and its coding starts again.
            engine::DebugText("VIN inconnu du service : " + answer.code_erreur);
        } else {
            // With false, VALID goes on to the next cell and no test branch is taken.
            ReactToRemoteFailure(p_pList, key, false);
        }
        // Reached on failure only, the unknown VIN included; the success path has already left the
        // switch.
        engine::ReleaseRemoteLink();
        break;

    case GivenParam::MAJ_DISTANCE:
        if (success) {
            // The step back comes before the end of the program is asked.
            MoveBack();
            // The tool was updated: the program ends at once.
            engine::EndProgram();
            break;
        }
        // VALID and PREV both step back here. ReactToRemoteFailure is not used because its VALID
        // would walk on instead.
        if (key == Key::_VALID || key == Key::_PREV) {
            FailureLine(key == Key::_VALID ? "Valid" : "Prev");
            MoveBack();
        } else if (key == Key::_RESTART) {
            FailureLine("Restart");
            PushRestartCard(p_pList);
        }
        break;

    case GivenParam::TCHGT_CALC_DISTANCE:
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE:
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_SS_NET:
        // The path is stored before success is tested, so that the failure path below can delete
        // the file through the payload.
        if (download) download->m_sFichier = answer.fichier_ulp;
        if (success) {
            auto* launch = new ParamTelechargementCalc;
            launch->m_Car = car;
            // The VIN is the context's, not the one sent with the request.
            launch->vin = Context ? Context->GetVIN() : std::string();
            launch->m_b16Voies = 0;
            launch->m_Calculo = Current_Calculo;
            launch->FamillyCalculo = Current_Calculo.Familly;
            launch->balise = DownloadFunction(Current_Cell);
            launch->m_sRefHard = coding ? coding->m_sRefHard : std::string();
            launch->type_tchgt = answer.type_tchgt;
            // The code of the request is passed on unchanged, so the launch still tells the three
            // download variants apart.
            launch->fonctionnalite = code;
            engine::AppendCard(p_pList, launch, IdCard::COMMUNICATION);
            break;
        }
        if (download) {
            // The file is deleted first and the path cleared next, so the payload does not keep
            // the name of a deleted file.
            engine::DeleteFetchedFile(download->m_sFichier);
            download->m_sFichier.clear();
        }
        // With true, VALID on a test cell takes its NO branch; on another cell it steps back.
        ReactToRemoteFailure(p_pList, key, true);
        engine::ReleaseRemoteLink();
        break;

    case GivenParam::GESTION_COMP:
    case GivenParam::GESTION_COMP_SS_NET:
        if (success) {
            auto* management = new ParamGestionComp;
            management->m_bSTCErrorCode = answer.code_erreur;
            // 1 for GESTION_COMP, 0 for GESTION_COMP_SS_NET, the other code of this branch.
            management->avec_internet = code == GivenParam::GESTION_COMP ? 1 : 0;
            management->m_iNbFamilles = answer.nb_familles;
            management->vin = request.vin;
            management->m_Car = car;
            management->m_Calculo = Current_Calculo;
            management->m_b16Voies = 0;
            // Only the families the answer holds, however many it counts.
            const size_t count = std::min(answer.familles.size(), static_cast<size_t>(std::max(answer.nb_familles, 0)));
            management->familles.assign(answer.familles.begin(), answer.familles.begin() + static_cast<long>(count));
            engine::AppendCard(p_pList, management, IdCard::COMMUNICATION);
            break;
        }
        ReactToRemoteFailure(p_pList, key, true);
        engine::ReleaseRemoteLink();
        break;

    case GivenParam::GESTION_COMP_PART2:
    case GivenParam::GESTION_COMP_PART2_SS_NET: {
        const int multiple = request.gdc_flag;
        // Flag 1 launches the multiple download for both codes. Flag 0 does so only for the
        // _SS_NET code; with GESTION_COMP_PART2 it goes on to the single download below.
        if (success && (multiple == 1 || (multiple == 0 && code == GivenParam::GESTION_COMP_PART2_SS_NET))) {
            auto* launch = new ParamTelechargementCalcMultiple;
            launch->balise = DownloadFunction(Current_Cell);
            launch->nb_familles = answer.nb_familles;
            launch->chemins = answer.chemins;
            launch->familles = answer.familles;
            // States, names and hardware references come from the request, while paths, families
            // and labels come from the answer. The lists go together by position, so none may be
            // reordered alone.
            launch->etats = request.CalcStatusListe;
            launch->noms = request.CalcNameListe;
            launch->refs_hard = request.RHListe;
            launch->telechargeables = answer.telechargeables;
            launch->libelles = answer.libelles;
            launch->m_Car = car;
            launch->m_b16Voies = socket;
            launch->vin = Context ? Context->GetVIN() : std::string();
            engine::AppendCard(p_pList, launch, IdCard::COMMUNICATION);
            break;
        }
        if (success && code == GivenParam::GESTION_COMP_PART2) {
            // One ECU: the first whose state is 0 or 1 is downloaded on its own.
            const auto& states = request.CalcStatusListe;
            // States {2, 1, 0} give index 1. If no state matches, the index equals the size of the
            // list, and At then yields empty values for lists that are no longer than it.
            const size_t index = static_cast<size_t>(
                std::find_if(states.begin(), states.end(), [](int16_t s) { return s == 0 || s == 1; }) -
                states.begin());
            // Filled by hand instead of through NewInternetRequest, since the values belong to the
            // chosen entry of the lists and not to the current cell or ECU.
            auto* access = new ParamInternet;
            // The functionality changes here, so the answer to this new request is handled by the
            // TCHGT_CALC_DISTANCE case.
            access->fonctionnalite = GivenParam::TCHGT_CALC_DISTANCE;
            access->vin = request.vin;
            access->famille_calculo = At(answer.familles, index);
            access->type_calculo = At(request.CalcNameListe, index);
            access->m_sRefHard = At(request.RHListe, index);
            access->m_sFour = At(request.FourListe, index);
            access->m_sSyst = At(request.SystListe, index);
            access->m_sApli = At(request.ApliListe, index);
            access->m_sVers = At(request.VersListe, index);
            access->m_sEdit = At(request.EditListe, index);
            engine::AppendCard(p_pList, access, IdCard::SCREEN);
            break;
        }
        // Success that met neither condition, such as the _SS_NET code with flag 2, appends
        // nothing and must not reach the deletion of files below.
        if (success) break;
        // On failure, the file behind each path of the answer is deleted before the key is looked
        // at, whatever the key is.
        for (const std::string& path : answer.chemins)
            engine::DeleteFetchedFile(path);
        // ReactToRemoteFailure knows neither YES nor NO, so YES is handled apart and NO is turned
        // into VALID.
        if (key != Key::_YES) {
            // NO walks on as VALID does.
            ReactToRemoteFailure(p_pList, key == Key::_NO ? Key::_VALID : key, true);
        } else {
            // Compatibility management again from its first step.
            if (ParamInternet* access = NewInternetRequest(GivenParam::GESTION_COMP, request.vin))
                engine::AppendCard(p_pList, access, IdCard::SCREEN);
        }
        // The link is released after YES as well, once the new request has been appended.
        engine::ReleaseRemoteLink();
        break;
    }

    case GivenParam::SUREQUIPEMENT:
        // The walk steps back whatever the result and the key.
        MoveBack();
        break;

    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC:
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC_SS_NET:
        // The raw result is passed on, and the callee tests it against 1 itself. Variant 2 selects
        // the MMC request.
        React_To_InternetVeh(2, p_pList, answer.ok, key, answer.type_tchgt, code);
        break;
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT:
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT_SS_NET:
        // Variant 1 selects the FIAT request; the rest is the same path as for variant 2.
        React_To_InternetVeh(1, p_pList, answer.ok, key, answer.type_tchgt, code);
        break;
    default:
        // With an unknown code the cell stays, but the card has already been destroyed above.
        break;
    }
    return 1;
}

// Common end of the MMC and FIAT downloads: success appends a launch request of the variant's
// class, failure follows the key as for the other downloads.
void Action_React::React_To_InternetVeh(int p_iVariant, List_IdCard* p_pList, int p_iResult, int p_iKey,
                                        int p_iDownloadType, int p_iCode) {
    ENGINE_SCOPE("Action_React::React_To_InternetVeh");
    if (p_iResult == 1) {
        // The smart pointer holds the base type so that one block fills both variants, and it
        // frees the request if the function leaves early.
        std::unique_ptr<ParamTelechargementCalc> launch;
        if (p_iVariant == 1)
            launch = std::make_unique<ParamTelechargementCalcFIAT>();
        else if (p_iVariant == 2)
            launch = std::make_unique<ParamTelechargementCalcMMC>();
        // A variant other than 1 or 2 is logged and dropped without a card.
        if (!launch) {
            engine::DebugText("pParam != NULL");
            return;
        }
        int32_t socket = 0;
        launch->m_Car = VehicleOf(Context, socket);
        launch->m_Car.m_sInternalName = Context ? Context->GetNomInterne() : std::string();
        launch->vin = Context ? Context->GetVIN() : std::string();
        launch->m_b16Voies = 0;
        launch->m_Calculo = Current_Calculo;
        launch->FamillyCalculo = Current_Calculo.Familly;
        launch->balise = DownloadFunction(Current_Cell);
        launch->type_tchgt = p_iDownloadType;
        launch->fonctionnalite = p_iCode;
        // release() gives up ownership at the moment the request is handed to the card list;
        // without it the request would be deleted on return.
        engine::AppendCard(p_pList, launch.release(), IdCard::COMMUNICATION);
        return;
    }
    ReactToRemoteFailure(p_pList, p_iKey, true);
    // As in React_To_Internet, the link is released only after a failure, once the key has been
    // handled.
    engine::ReleaseRemoteLink();
}
