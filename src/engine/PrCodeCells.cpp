// PR-code entry, ECU references and coding configuration: the VIN confirmed before a remote
// operation leads to the connection screen, straight to the Internet access without network, or
// to the over-equipment record; the ECU's references read for automatic coding; the coding
// configuration screen and its key.
#include "cards/DownloadRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/TestAct.h"
#include "cards/VehicleAnswers.h"
#include "db/engine_db_stcapi.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "phrases/phrases.h"
#include "remote/Surequipement.h"
#include "tracelib/vinkm.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"
#include "winlib/textwindow.h"

#include <string>

namespace {
// Turns answered cards into the next card or a move of the current cell. The reference reactions
// copy what was read into the cell's ExecDatas and append a PR-code entry; its fonctionnalite
// comes back with the answer, and React_To_SaisieInfosPR uses it to choose the route. A confirmed
// VIN then leads to an access card, a connection screen or RecordOverEquipment. The reactions
// leave the list alone and return 1 while their card has no answer; otherwise they destroy the
// answered card before returning 1.
constexpr long PHRASE_SERVER_ERROR = 105575;
constexpr long PHRASE_OPERATION = 105571;
constexpr long PHRASE_NOTE = 16976;
constexpr long PHRASE_CONTACT = 41841;
constexpr long PHRASE_REFERENCES_NOT_READ = 117169;

// Null when there is no cell, no content or no coding data, so callers test it before use. The
// cell's content keeps ownership.
TelecodageAuto* CodingOf(TreeCell* cell) {
    return cell && cell->Content ? cell->Content->ExecDatas.TelecodageAuto.get() : nullptr;
}
// Same rule as CodingOf, for the download data of the cell.
TelechargementCalcDistance* DownloadOf(TreeCell* cell) {
    return cell && cell->Content ? cell->Content->ExecDatas.TchgtCalcDistance.get() : nullptr;
}

// The explanation of a server error, by its code or by its number, from the engine database.
template <class Code> std::string ErrorText(const Code& code) {
    // Stays empty when the table does not open, so the refusal message is still built, only
    // without its explanation. Code is the server's error code or the numeric iDefErrorCode.
    std::string text;
    BdD_Stcapi table;
    if (table.open("")) {
        table.getPhraseCodeErreur(code, text);
        table.close();
    }
    return text;
}

// The message of a refused over-equipment record: the operation, the error and its explanation,
// then what the technician does.
std::string RefusalMessage(const std::string& operation, const std::string& error, const std::string& explanation) {
    // The error arrives either as "S:" followed by the server's code or as a bare number; in the
    // second case the operation is empty.
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.clearText();
    expander.concatCodeAndSymbol(PHRASE_SERVER_ERROR, ':', "THESAU");
    expander.goToLine(1);
    expander.concatCodeStarAndSymbol(PHRASE_OPERATION, operation, ':', "THESAU");
    expander.concatFreeText(error);
    expander.concatFreeText(explanation);
    expander.concatFreeText(".");
    expander.goToLine(2);
    expander.concatCode(PHRASE_NOTE, "THESAU");
    expander.replaceStar("");
    expander.concatCodeAndSymbol(PHRASE_CONTACT, '.', "THESAU");
    std::string message;
    expander >> message;
    return message;
}

// The PR-code entry of automatic coding, pre-filled with that VIN.
ParamSaisieCodesPR* CodingEntry(const std::string& vin, int code) {
    auto* entry = new ParamSaisieCodesPR;
    entry->message = engine::PrPrompt();
    entry->vin = vin;
    // React_To_SaisieInfosPR reads this value back from the card's request to choose what follows
    // the entry, so it must name the operation under way.
    entry->fonctionnalite = code;
    return entry;
}

// The ECU's references could not be read: the technician goes on or starts again.
ParamIfcNotification* ReferencesNotRead() {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCodeAndSymbol(PHRASE_REFERENCES_NOT_READ, '.', "THESAU");
    auto* notification = new ParamIfcNotification;
    notification->message = expander.getRawData();
    notification->keys.Add(Key::_VALID);
    notification->keys.Add(Key::_RESTART);
    return notification;
}
} // namespace

// ---------------------------------------------------------------- PR-code entry

int Action_React::React_To_SaisieInfosPR(List_IdCard* p_pList) {
    // The key is tested first, then the connection and the operation code. Only a valid key uses
    // the VIN; restart pushes its card, and any other key steps back.
    ENGINE_SCOPE("Action_React::React_To_SaisieInfosPR");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_SAISIECODESPR);
    if (!card) return 1;
    // An answer of another class is a failure without key.
    const StatusSaisieCodesPR* answer = AnswerAs<StatusSaisieCodesPR>(*card);
    // An undefined key matches neither valid nor restart, so an answer of another class ends in
    // MoveBack.
    const int key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
    const std::string vin = answer ? answer->m_code_VIN : std::string();
    // The default of true has no effect on the route: without an answer the key is undefined and
    // the connection is not consulted.
    const bool connected = answer ? answer->m_bConnexionPresente != 0 : true;
    const auto* request = dynamic_cast<const ParamSaisieCodesPR*>(card->request);
    // The code and the lcdv come from the request, where the builder of the entry put them, not
    // from the answer. A request of another class gives code 0 and an empty lcdv.
    const int code = request ? request->fonctionnalite : 0;
    const std::string lcdv = request ? request->lcdv : std::string();

    if (key == Key::_VALID) {
        const bool download = code == GivenParam::TCHGT_CALC_DISTANCE_REFONTE ||
                              code == GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC ||
                              code == GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT;
        // TELECODAGE_AUTO, the code set by React_To_GetRefHard_Soft, is not in this list: without
        // network it still goes to the connection screen.
        if (!connected && (code == GivenParam::GESTION_COMP || download || code == GivenParam::TELECODAGE_AUTO_MMC)) {
            // No network: the variant without network goes straight to the Internet access.
            auto* access = new ParamInternet;
            access->vin = vin;
            access->famille_calculo = Current_Calculo.Familly;
            access->type_calculo = Current_Calculo.AccurateType;
            const std::string internalName = Context ? Context->GetNomInterne() : std::string();
            access->nom_interne = internalName;
            access->designation_vehicule = internalName;
            // Both may be null, as a cell need not carry either kind of data; the cases below then
            // leave the matching fields of the access card as constructed.
            const TelechargementCalcDistance* payload = DownloadOf(Current_Cell);
            const TelecodageAuto* coding = CodingOf(Current_Cell);
            switch (code) {
            case GivenParam::GESTION_COMP: {
                access->fonctionnalite = GivenParam::GESTION_COMP_SS_NET;
                int32_t socket = 0;
                // Replaces the internal name put in the designation above; nom_interne keeps it.
                access->designation_vehicule = Context ? Context->GetTypeCommercial(socket) : std::string();
                break;
            }
            case GivenParam::TCHGT_CALC_DISTANCE_REFONTE:
                access->fonctionnalite = GivenParam::TCHGT_CALC_DISTANCE_REFONTE_SS_NET;
                break;
            case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC:
                access->fonctionnalite = GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC_SS_NET;
                if (payload) access->m_sPartNumber = payload->m_sPartNumber;
                break;
            case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT:
                access->fonctionnalite = GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT_SS_NET;
                if (payload) {
                    access->ident_13 = payload->m_sCodeIso;
                    access->ident_14 = payload->m_sRefHardFiat;
                    access->ident_15 = payload->m_sVersionHard;
                    access->ident_16 = payload->m_sRefSoftFiat;
                    access->ident_17 = payload->m_sVersionSoft;
                    access->ident_18 = payload->m_sRefHomologation;
                }
                break;
            // Only TELECODAGE_AUTO_MMC gets here: the other codes let in by the condition above
            // have their own case. The references sent are those React_To_GetRefHard_Soft_MMC
            // stored in the cell.
            default:
                access->fonctionnalite = GivenParam::TELECODAGE_AUTO_MMC_SS_NET;
                if (coding) {
                    access->m_sRefHard = coding->m_sRefHard;
                    access->m_sRefSoft = coding->m_sRefSoft;
                    access->m_sPartNumber = coding->m_sPartNumber;
                }
                break;
            }
            engine::AppendCard(p_pList, access, IdCard::SCREEN);
        } else if (code == GivenParam::SUREQUIPEMENT) {
            // No card is appended on this route: the record is written at once and the walk moves
            // to the next cell.
            RecordOverEquipment(vin, lcdv);
        } else {
            // The VIN is stored before the screen is made, in the context when there is one and
            // through SetVIN in either case.
            if (Context) Context->SetVIN(vin);
            SetVIN(vin);
            auto* screen = new ParamEcranBranchement;
            screen->vin = vin;
            screen->fonctionnalite = code;
            engine::AppendCard(p_pList, screen, IdCard::SCREEN);
        }
    } else if (key == Key::_RESTART) {
        PushRestartCard(p_pList);
    } else {
        MoveBack();
    }
    p_pList->Destroy_Given_Card(IdCard::_SAISIECODESPR, List_IdCard::_STATUS);
    return 1;
}

// Stores the VIN, writes the record, then shows a message if the error information calls for one.
// The result does not change the path: MoveNext is reached in every case.
void Action_React::RecordOverEquipment(const std::string& p_sVin, const std::string& p_sLcdv) {
    if (Context) Context->SetVIN(p_sVin);
    SetVIN(p_sVin);
    Surequipement writer;
    writer.Ecrire_Enreg(p_sVin, p_sLcdv);
    const ServerError& error = writer.getErrorInfo();
    // "000000" means no error and skips both messages. Another code that is not empty is the
    // server's; an empty one leaves iDefErrorCode to decide.
    if (error.errorCode != "000000") {
        if (!error.errorCode.empty()) {
            const std::string message =
                RefusalMessage(error.idOperation, "S:" + error.errorCode, ErrorText(error.errorCode));
            // The box appears only for levels E and W. A code "000123" of level E is shown as
            // "S:000123" with its explanation; at another level the walk goes on without a box.
            if (error.errorLevel == 'E' || error.errorLevel == 'W')
                MessageBoxT2K(nullptr, "", "", "", message, "", 4, "", -1);
        } else if (error.iDefErrorCode != 2) {
            // Reached with an empty server code and a number other than 2: 5, say, is shown as
            // "5", with the explanation looked up by number.
            const std::string message =
                RefusalMessage("", std::to_string(error.iDefErrorCode), ErrorText(error.iDefErrorCode));
            MessageBoxT2K(nullptr, "", "", "", message, "", 4, "", -1);
        }
    }
    // Recorded or refused, the walk goes on.
    MoveNext("Not used");
}

// ---------------------------------------------------------------- ECU references

int Action_React::React_To_GetRefHard_Soft(List_IdCard* p_pList) {
    // The current cell does not move here: success appends the PR-code entry, failure the
    // notification, and the answer to that card decides the next move.
    ENGINE_SCOPE("Action_React::React_To_GetRefHard_Soft");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_GETREFHARD_SOFT);
    if (!card) return 1;
    const auto* request = dynamic_cast<const ParamGetRefHard_Soft*>(card->request);
    const StatusGetRefHard_Soft* answer = AnswerAs<StatusGetRefHard_Soft>(*card);
    // Success takes a request and an answer of the expected classes and a status of exactly 1;
    // anything else shows that the references were not read.
    if (request && answer && answer->status_1 == 1) {
        if (TelecodageAuto* coding = CodingOf(Current_Cell)) {
            // The references are taken from the card's request, while the software data below
            // comes from its answer, so both must be there.
            coding->m_sRefHard = request->m_sRefHard;
            coding->m_sRefSoft = request->m_sRefSoft;
        }
        // Tested apart from the coding data: a cell may carry one, both or neither, and the entry
        // is appended in each case.
        if (TelechargementCalcDistance* download = DownloadOf(Current_Cell)) {
            const CCalcSoftData& soft = answer->calc_data;
            download->m_sFour = soft.getFournisseur();
            download->m_sSyst = soft.getSysteme();
            download->m_sApli = soft.getApplication();
            download->m_sVers = soft.getVersion();
            download->m_sEdit = soft.getEdition();
        }
        // Without a VIN in the context the entry is pre-filled with "VF" only.
        const std::string vin = Context && Context->HasVIN() == 1 ? Context->GetVIN() : std::string("VF");
        engine::AppendCard(p_pList, CodingEntry(vin, GivenParam::TELECODAGE_AUTO), IdCard::SCREEN);
    } else {
        engine::AppendCard(p_pList, ReferencesNotRead(), IdCard::SCREEN);
    }
    // Destroyed last, because request and answer belong to this card and are read up to this
    // point.
    p_pList->Destroy_Given_Card(IdCard::_GETREFHARD_SOFT, List_IdCard::_STATUS);
    return 1;
}

int Action_React::React_To_GetRefHard_Soft_MMC(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_GetRefHard_Soft_MMC");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_GETREFHARD_SOFT_MMC);
    if (!card) return 1;
    const auto* request = dynamic_cast<const ParamGetRefHard_Soft_MMC*>(card->request);
    const StatusGetRefHard_Soft_MMC* answer = AnswerAs<StatusGetRefHard_Soft_MMC>(*card);
    if (request && answer && answer->status_1 == 1) {
        if (TelecodageAuto* coding = CodingOf(Current_Cell)) {
            coding->m_sRefHard = request->m_sRefHard;
            coding->m_sRefSoft = request->m_sRefSoft;
            // Kept in the cell because React_To_SaisieInfosPR later copies it, with the two
            // references, to the access card when there is no network.
            coding->m_sPartNumber = request->part_number;
        }
        // The VIN read from the ECU wins over the context's.
        std::string vin = request->vin_calculo;
        // With an empty vin_calculo and a context whose HasVIN is not 1, the entry starts from
        // "VF".
        if (vin.empty()) vin = Context && Context->HasVIN() == 1 ? Context->GetVIN() : std::string("VF");
        // The MMC code, unlike TELECODAGE_AUTO, lets the entry's answer take the route without
        // network.
        engine::AppendCard(p_pList, CodingEntry(vin, GivenParam::TELECODAGE_AUTO_MMC), IdCard::SCREEN);
    } else {
        engine::AppendCard(p_pList, ReferencesNotRead(), IdCard::SCREEN);
    }
    p_pList->Destroy_Given_Card(IdCard::_GETREFHARD_SOFT_MMC, List_IdCard::_STATUS);
    return 1;
}

// ---------------------------------------------------------------- coding configuration

int Action_Do::Exec_TreatTelecodageConfig(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatTelecodageConfig");
    engine::AppendCard(p_pList, new ParamTelecodageConfig, IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_TreatTelecodageConfigSecond(List_IdCard*) {
    ENGINE_SCOPE("Action_Do::Exec_TreatTelecodageConfigSecond");
    // Only a cell that carries the coding configuration is stepped over; for any other the builder
    // fails with -1 and the walk does not move.
    if (!Current_Cell || !Current_Cell->Content || !Current_Cell->Content->ConfigTelecodageAuto) return -1;
    // The configuration screen is not shown again on the way back.
    MoveBack();
    // The result is 1 even when MoveBack finds no previous cell and leaves the current one in
    // place.
    return 1;
}

int Action_React::React_To_TelecodageConfig(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_TelecodageConfig");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_TELECODAGECONFIG);
    if (!card) return 1;
    // An answer of another class is a failure without key.
    const StatusTelecodageConfig* answer = AnswerAs<StatusTelecodageConfig>(*card);
    // The key is copied out first, since the card that holds the answer is destroyed on the next
    // line, before the key is acted on.
    const int key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
    p_pList->Destroy_Given_Card(IdCard::_TELECODAGECONFIG, List_IdCard::_STATUS);
    if (key == Key::_RESTART)
        PushRestartCard(p_pList);
    else if (key == Key::_VALID)
        GoOnAfterRemote(p_pList);
    else
        MoveBack();
    return 1;
}
