// Automatic coding: the coding cell asks for the PR-code entry or reads the ECU's references
// first; the answered coding (server-driven, MMC) pushes its result word, reports the items that
// were not coded, acknowledges the coding to the remote services and moves in the tree.
#include "base/CGestionSTC.h"
#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/TestAct.h"
#include "db/engine_db.h"
#include "db/engine_db_stcapi.h"
#include "db/fault_tchgt.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "remote/farlink.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <string>

namespace {
constexpr long PHRASE_PLEASE_WAIT = 82504;
constexpr long PHRASE_NOT_SUCCEEDED = 109739;
constexpr long PHRASE_WRONG_CODE = 116124;
constexpr long PHRASE_CODING_FAILED = 116127;
constexpr long PHRASE_SERVICE_ANSWERED = 119508;
constexpr long PHRASE_NOTE_MESSAGE = 119509;
constexpr long PHRASE_NOT_CODED = 116132;
constexpr long PHRASE_CONTACT = 116133;
constexpr long PHRASE_LIST = 116125;
constexpr long PHRASE_UNKNOWN_LABEL = 116135;
constexpr long PHRASE_ERROR_MARK = 116141;
constexpr long PHRASE_CODED = 105573;
constexpr long PHRASE_END = 78759;
// The acknowledgement comment holds at most this many characters.
constexpr size_t ACK_COMMENT_MAX = 100;

TelecodageAuto* CodingOf(TreeCell* cell) {
    return cell && cell->Content ? cell->Content->ExecDatas.TelecodageAuto.get() : nullptr;
}

// The reference reading of an ECU (code 63 or 73) for the vehicle of the context.
template <class Request> Request* ReferenceRequest(const Contexte* context, const TypeOfCalculo& ecu) {
    auto* request = new Request;
    // GetTypeCommercial fills socket while returning the name, so it must run before m_b16Voies is
    // set. Without a context the name is empty and both numbers are 0.
    int32_t socket = 0;
    request->m_Car.NameOf = context ? context->GetTypeCommercial(socket) : std::string();
    request->m_b16Voies = socket;
    request->m_Car.SerialNumber = context ? context->GetSerialNumber() : 0;
    request->m_Calculo = ecu;
    return request;
}

// The label of an ECU family for the report: the engine database's, expanded, else the family.
std::string FamilyLabel(const std::string& family) {
    std::string label;
    BdD_Famille families;
    int found = 0;
    if (families.open("")) {
        found = families.getLibelleFamille(family, label,
                                           ZORVANE_GlobalExternalData::gObj()->getContext()->GetNomInterne());
        families.close();
    }
    // Only a result of exactly 1 is accepted. A database that does not open leaves found at 0, so
    // the report shows the family code itself.
    if (found != 1) return family;
    CSentenceExpander expander;
    expander << label;
    std::string expanded;
    expander >> expanded;
    return expanded;
}
} // namespace

// The kind of coding decides the card: 1 asks the screen for the PR codes, 3 reads the references
// by the MMC request, and other values use the ordinary reading. A cell without coding data gives
// -1 and queues nothing.
int Action_Do::Exec_TreatTelecodagePR(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatTelecodagePR");
    TelecodageAuto* coding = CodingOf(Current_Cell);
    if (!coding) return -1;
    // The references are emptied before the kind is known, so those of an earlier pass on this
    // cell cannot be taken for the new ones.
    coding->m_sRefHard.clear();
    coding->m_sRefSoft.clear();
    const std::string internalName = Context ? Context->GetNomInterne() : std::string();
    FDB_TLCDG codings;
    const int kind = codings.getTypeTelecodage(Current_Calculo.AccurateType, Current_Calculo.Familly, internalName);

    if (kind == 1) {
        auto* entry = new ParamSaisieCodesPR;
        entry->message = engine::PrPrompt();
        // HasVIN must answer exactly 1 for the context's VIN to be proposed; otherwise the entry
        // starts with the two letters VF.
        entry->vin = Context && Context->HasVIN() == 1 ? Context->GetVIN() : std::string("VF");
        entry->fonctionnalite = GivenParam::TELECODAGE_AUTO;
        engine::AppendCard(p_pList, entry, IdCard::SCREEN);
        return 1;
    }
    if (kind == 3) {
        engine::AppendCard(p_pList, ReferenceRequest<ParamGetRefHard_Soft_MMC>(Context, Current_Calculo),
                           IdCard::COMMUNICATION);
    } else {
        auto* request = ReferenceRequest<ParamGetRefHard_Soft>(Context, Current_Calculo);
        BdD_Stcapi query;
        query.open("");
        // The extended mode is looked up by the vehicle's internal name and is set only on the
        // ordinary request, not on the MMC one.
        request->mode_etendu = query.isPerimetreEtendu(internalName);
        query.close();
        engine::AppendCard(p_pList, request, IdCard::COMMUNICATION);
    }
    // Both readings reach this waiting message. The PR-code entry has already returned, as it puts
    // its own screen up.
    engine::AppendNotification(p_pList, engine::PhraseAndSymbol(PHRASE_PLEASE_WAIT, '.'));
    return 1;
}

// The database label wins when exactly one is found; otherwise the transcoder supplies the text.
// The result can be empty, and the caller must provide for that.
std::string Action_React::GetLibelleMnemo(std::string p_sMnemo) {
    std::string label;
    BdD_LibelleMnemo labels;
    int found = 0;
    if (labels.open("")) {
        found = labels.getLibelleFromMnemo(p_sMnemo, label);
        labels.close();
    }
    if (found == 1) return label;
    transcodMnemo transcoder;
    transcoder.transcodShortMnemo(p_sMnemo);
    return transcoder.getFullMnemo();
}

// Sorts the answered coding into stopped, failed items or coded, and pushes the matching word on
// the context. The outcome is gathered in one notification and, for the extended perimeter, in an
// acknowledgement. No move in the tree is made here; the notification is queued with its keys.
int Action_React::React_To_TelecodagePR(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_TelecodagePR");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_TELECODAGEPR);
    if (!card) return 1;
    CGestionSTC* link = CGestionSTC::getInstance();
    const bool extended = link->isPerimetreEtendu() != 0;
    std::string ackCode = "00000";
    char ackLevel = 'I';
    std::string ackComment;
    if (extended) {
        // The link keeps this record between calls, so the old one is freed before it is replaced.
        // It gets starting values here and is filled again once the outcome is known.
        delete link->m_pAckInfo;
        link->m_pAckInfo = new T_ACK_INFO{};
        RemplirAckInfo(*link->m_pAckInfo, ackCode, ackLevel, ackComment);
    }

    const auto* request = dynamic_cast<const ParamTelecodagePR*>(card->request);
    const Status* answer = card->answer.get();
    const TelecodageAuto* coding = CodingOf(Current_Cell);
    // The text is copied from the cell. Whether it is empty chooses the wording in the failed-item
    // and coded branches; the stopped branch does not use it.
    const std::string returned = coding ? coding->m_sErreur : std::string();
    const std::string familyLabel = FamilyLabel(Current_Calculo.Familly);

    auto* notification = new ParamIfcNotification;
    CSentenceExpander E;
    E.setTextFormat(2);
    // Status 1 is the only one that counts as coded. The flag can become true only with a request
    // present, which is why the branch below may use request->mnemos without testing the pointer.
    bool failedItem = false;
    if (request)
        for (const TlcdAuto_MnemoInfo& item : request->mnemos)
            if (item.getMnemoStatus() != 1) failedItem = true;

    // This case is tested first, so a missing or failed answer gives TLCDG_ARRET even when items
    // have failed too, and the items are then not listed.
    if (!answer || answer->status_1 == Status::_MISFUNCTION) {
        if (Context) Context->PushTlcdgAutoResult("TLCDG_ARRET");
        E.clearText();
        E.concatCodeAndSymbol(PHRASE_NOT_SUCCEEDED, '.', "THESAU");
        notification->lines.Add(new std::string(E.getRawData()));
        ackCode = "TC001";
        ackLevel = 'E';
    } else if (failedItem) {
        if (Context) Context->PushTlcdgAutoResult("TLCDG_ERREUR");
        ackCode = "TC001";
        ackLevel = 'E';
        if (returned.empty()) {
            E.concatCode(PHRASE_WRONG_CODE, "THESAU");
            E.goToLine(1);
            E.concatCode(PHRASE_CODING_FAILED, "THESAU");
        } else {
            E.concatCodeStarAndSymbol(PHRASE_SERVICE_ANSWERED, returned, ',', "THESAU");
            E.concatCode(PHRASE_NOTE_MESSAGE, "THESAU");
            E.goToLine(2);
        }
        E.goToLine(2);
        E.concatCodeAndSymbol(PHRASE_NOT_CODED, '.', "THESAU");
        E.goToLine(1);
        E.concatCodeAndSymbol(PHRASE_CONTACT, '.', "THESAU");
        E.goToLine(1);
        E.concatCodeAndSymbol(PHRASE_LIST, '.', "THESAU");
        E.goToLine(1);
        notification->lines.Add(new std::string(E.getRawData()));
        for (const TlcdAuto_MnemoInfo& item : request->mnemos) {
            E.clearText();
            E.goToLine(1);
            const int status = item.getMnemoStatus();
            if (status == 1) continue;
            // Status 3 is marked E1, status 4 E2, and whatever else is not 1 gets E3; a status of
            // 2, for example, shows E3.
            const char* mark = status == 3 ? "E1" : status == 4 ? "E2" : "E3";
            const std::string& mnemo = item.getServerMnemo();
            // The strict comparison leaves room for the separator. With 90 characters held, a
            // mnemonic of 9 gives 99, passes, and makes 100 with the bar; one of 10 is left out. A
            // shorter one later in the list may still fit, and the screen lists them all.
            if (extended && mnemo.size() + ackComment.size() < ACK_COMMENT_MAX) {
                if (!ackComment.empty()) ackComment += "|";
                ackComment += mnemo;
            }
            E.concatFreeText(mnemo);
            E.concatFreeText(" ");
            const std::string label = GetLibelleMnemo(mnemo);
            if (label.empty())
                E.concatCode(PHRASE_UNKNOWN_LABEL, "THESAU");
            else
                E.concatFreeText(label);
            E.goToLine(1);
            E.concatFreeText("       ");
            E.concatCode(PHRASE_ERROR_MARK, "THESAU");
            // The mark takes the place of the star in the phrase just added, so this must follow
            // concatCode.
            E.replaceStar(mark);
            notification->lines.Add(new std::string(E.getRawData()));
        }
    } else {
        if (Context) Context->PushTlcdgAutoResult("TLCDG_SUITE");
        E.goToLine(2);
        if (!returned.empty()) {
            E.goToLine(1);
            E.concatCodeStarAndSymbol(PHRASE_SERVICE_ANSWERED, returned, ',', "THESAU");
            E.concatCode(PHRASE_NOTE_MESSAGE, "THESAU");
            E.goToLine(2);
        }
        E.concatCodeStarAndSymbol(PHRASE_CODED, familyLabel, '.', "THESAU");
        E.goToLine(2);
        E.concatCodeAndSymbol(PHRASE_END, '.', "THESAU");
        notification->lines.Add(new std::string(E.getRawData()));
    }

    if (extended) {
        // The second filling comes after the branches, when code, level and comment hold the real
        // outcome. AckPhoto is called only if the link has a finder, and it needs the link before
        // freeInstance below.
        RemplirAckInfo(*link->m_pAckInfo, ackCode, ackLevel, ackComment);
        if (link->m_oDistantMnemoFinder) link->m_oDistantMnemoFinder->AckPhoto(link->m_pAckInfo, link->m_pPhotoInfo);
        Basket::execute();
    }
    E.clearText();
    E.goToLine(2);
    notification->lines.Add(new std::string(E.getRawData()));

    // The request and the answer are reached through this card, so it is destroyed only after the
    // report is complete. The link is released next and must not be used past that point.
    p_pList->Destroy_Given_Card(IdCard::_TELECODAGEPR, List_IdCard::_STATUS);
    CGestionSTC::freeInstance();
    notification->keys.Add(Key::_VALID);
    notification->keys.Add(Key::_RESTART);
    notification->keys.Add(Key::_PRINT);
    engine::AppendCard(p_pList, notification, IdCard::SCREEN);
    return 1;
}

// Pushes the result word whatever key was hit, then lets the key and the status choose between
// staying, going back and going on.
int Action_React::React_To_TelecodagePR_MMC(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_TelecodagePR_MMC");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_TELECODAGEPR_MMC);
    if (!card) return 1;
    const auto* request = dynamic_cast<const ParamTelecodagePR_MMC*>(card->request);
    // An answer of another class is a failure without key.
    const StatusFloat* answer = AnswerAs<StatusFloat>(*card);
    const int status = answer ? answer->status_1 : Status::_MISFUNCTION;
    const int key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
    // A misfunction outweighs the items: I0 is looked at only when the status is another one. With
    // status _NO_ERROR and I0 at 2 the word is TLCDG_ERREUR, yet the move below still goes
    // forward.
    const char* word = status == Status::_MISFUNCTION          ? "TLCDG_ARRET"
                       : request && request->resultats.I0 != 0 ? "TLCDG_ERREUR"
                                                               : "TLCDG_SUITE";
    if (Context) Context->PushTlcdgAutoResult(word);
    // Status and key were copied beforehand, because request and answer must not be read once the
    // card is gone.
    p_pList->Destroy_Given_Card(IdCard::_TELECODAGEPR_MMC, List_IdCard::_STATUS);

    // The restart key is tested before the status, so after a failure it still keeps the current
    // cell instead of walking back.
    if (key == Key::_RESTART) {
        PushMemoTraceCard(p_pList);
        return 1;
    }
    // Any status but _NO_ERROR goes back, which is wider than the misfunction test used for the
    // word.
    if (key == Key::_PREV || status != Status::_NO_ERROR) {
        if (MoveBack()) BackMenuReturnCheck(p_pList);
        return 1;
    }
    if (MoveNext("Not used"))
        MenuReturnCheck(p_pList, 0);
    else
        Tree::RetourArriere = 1;
    // With no next cell the walk is turned backward. While this flag is set, IsMenuCell answers 0,
    // so no menu tree is reloaded.
    return 1;
}
