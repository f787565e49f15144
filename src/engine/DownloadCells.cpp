// Remote ECU download: the download cell asks for the ECU's identity; the identity answer leads
// to the PR-code entry, the blank-ECU file download or a notification; the download answers
// (single, FIAT, MMC, blank ECU, several ECUs under compatibility management) push their result
// words, acknowledge the download to the remote services, delete the fetched files and move by
// the cell's download-result test.
#include "base/CGestionSTC.h"
#include "base/StringTripperParams.h"
#include "cards/DownloadRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/TestAct.h"
#include "cards/VehicleAnswers.h"
#include "db/engine_db_stcapi.h"
#include "db/fault_tchgt.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "tracelib/vinkm.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
// A download passes through rounds of cards: the cell sends an identity request whose m_Balise
// tells the kind of download, the identity answer fills the cell's TelechargementCalcDistance and
// opens the next screen, and the download answer closes the matter. A single download ends in
// DownloadResultTest, which picks the next cell; several ECUs end in a summary notification
// carrying the status. Acknowledgements use data held by the CGestionSTC link, so they precede
// ReleaseRemoteLink. Moving comes last, because it can change Current_Cell, on which all the
// handlers rely.
constexpr long PHRASE_COMMUNICATION_ERROR = 46484;
constexpr long PHRASE_DOWNLOAD_NOT_DONE = 53945;
constexpr long PHRASE_BLANK_ECU = 53920;
constexpr long PHRASE_DOWNLOAD_RESULTS = 53949;
constexpr long PHRASE_NO_ECU_CHOSEN = 998920;
constexpr long PHRASE_DOWNLOAD_DONE = 67196;

// Null when there is no cell, no content or no download in it, so callers need a single test. The
// content keeps the ownership; the pointer is only borrowed.
TelechargementCalcDistance* DownloadOf(TreeCell* cell) {
    return cell && cell->Content ? cell->Content->ExecDatas.TchgtCalcDistance.get() : nullptr;
}
// Works like DownloadOf, for the coding data that may stand on the same cell; React_To_CalcGetInfo
// fills both from one answer.
TelecodageAuto* CodingOf(TreeCell* cell) {
    return cell && cell->Content ? cell->Content->ExecDatas.TelecodageAuto.get() : nullptr;
}

// Lets parallel lists of unequal length be walked with one index: past the end it gives 0 or an
// empty text. With two results, At(results, 2) is 0, which the download of several ECUs reads as
// failed.
template <class T> T At(const std::vector<T>& list, size_t index) { return index < list.size() ? list[index] : T(); }

// The notification with that text and the keys PREV and RESTART.
ParamIfcNotification* PrevRestartNotification(const std::string& text) {
    // VALID is left out on purpose of the failure cases that use this: the screen offers a step
    // back or a restart, but no way forward. The caller owns the result and hands it to
    // AppendCard.
    auto* notification = new ParamIfcNotification;
    notification->message = text;
    notification->keys.Add(Key::_PREV);
    notification->keys.Add(Key::_RESTART);
    return notification;
}

std::string CommunicationErrorText() {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCodeAndSymbol(PHRASE_COMMUNICATION_ERROR, '.', "THESAU");
    return expander.getRawData();
}

// The road chose no ECU: nothing to download. Enter goes on as the download not done (the "NO"
// way of its test), F1 goes back.
ParamIfcNotification* NoEcuNotification(const TelechargementCalcDistance& download) {
    auto* notification = new ParamIfcNotification;
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCodeAndSymbol(PHRASE_DOWNLOAD_NOT_DONE, '.', "THESAU");
    expander.goToLine(1);
    // OurPhrase gives a ready text and not a phrase code, so it goes in as free text and its full
    // stop is added by hand; concatCodeAndSymbol takes the stop as an argument.
    expander.concatFreeText(OurPhrase(PHRASE_NO_ECU_CHOSEN, "Aucun calculateur n'a été choisi sur ce parcours") + ".");
    notification->message = expander.getRawData();
    notification->keys.Add(Key::_PREV);
    notification->keys.Add(Key::_VALID);
    // A cell without a test has no "NO" way to take, so its outcome is 1 instead of -1.
    notification->outcome = download.has_test ? -1 : 1;
    return notification;
}

// Two sentences on two lines: that the download was not done, then the reason.
std::string BlankEcuText() {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCodeAndSymbol(PHRASE_DOWNLOAD_NOT_DONE, '.', "THESAU");
    expander.goToLine(1);
    expander.concatCodeAndSymbol(PHRASE_BLANK_ECU, '.', "THESAU");
    return expander.getRawData();
}

// The software file fetched for the download: deleted (inside the download folder only), then
// forgotten.
void ForgetFetchedFile(TelechargementCalcDistance& download) {
    // An empty name means that nothing was fetched or that it was already forgotten. Clearing the
    // name after the deletion makes a second call harmless.
    if (download.m_sFichier.empty()) return;
    engine::DeleteFetchedFile(download.m_sFichier);
    download.m_sFichier.clear();
}

// The downloadability of a download type of the fault database.
void SetDownloadability(CCalcData& data, bool known, const std::string& type) {
    // A type missing from the database counts as ULP. A type that is found but matches none of the
    // names below leaves the value of data as it was, so a new type needs its own branch here.
    if (!known) {
        data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_ULP);
        return;
    }
    if (type == "ULP")
        data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_ULP);
    else if (type == "CAL")
        data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_CAL);
    else if (type == "ULP_CAL")
        data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_ULP_CAL);
    else if (type == "FIAT")
        data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_FIAT);
    else if (type == "MMC")
        data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_MMC);
}

// The PR-code entry of a download of that kind.
ParamSaisieCodesPR* DownloadEntry(int kind, const std::string& vin) {
    // kind is the m_Balise of the identity request, passed on unchanged so that the entry belongs
    // to the same kind of download. The caller owns the entry until it is appended.
    auto* entry = new ParamSaisieCodesPR;
    entry->fonctionnalite = kind;
    entry->message = engine::PrPrompt();
    entry->vin = vin;
    return entry;
}
} // namespace

// ---------------------------------------------------------------- the download cell

int Action_Do::Exec_Treat_TchgtCalcDistance(List_IdCard* p_pList) {
    // Collects the ECU, its family and the vehicle, completes them from the databases and sends
    // one identity request. The function text of the cell and the download type decide its class
    // and m_Balise, and the reactions later read that m_Balise back to know which download is
    // under way.
    ENGINE_SCOPE("Action_Do::Exec_Treat_TchgtCalcDistance");
    TelechargementCalcDistance* download = DownloadOf(Current_Cell);
    if (!download) return -1;
    const std::string accurateType = Current_Calculo.AccurateType;
    const std::string family = Current_Calculo.Familly;
    const std::string internalName = Context ? Context->GetNomInterne() : std::string();

    // The IEA table knows the download families without their "TELE_".
    const std::string ieaFamily = family.rfind("TELE_", 0) == 0 ? family.substr(5) : family;
    // "TELE_ABC" is looked up as "ABC", while "ABC" and "ABC_TELE_" go in unchanged, since only a
    // prefix at position 0 is cut. The full family is still what the request and the download-type
    // lookup below receive.
    FDB_IEA iea;
    iea.CorrespondanceIEA(accurateType, ieaFamily, internalName);
    const std::string ieaCode = iea.getIEA();
    // Put in capitals so that the comparisons with "VIERGE" and "TELECH_ECU_VIERGE" do not depend
    // on how the cell writes it.
    const std::string function = rt::Upper(download->fonction.text);

    auto request = std::make_unique<ParamCalcGetInfo>();
    {
        BdD_Stcapi query;
        query.open("");
        request->mode_etendu = query.isPerimetreEtendu(internalName);
        query.close();
    }
    // A reference into the request: everything set through it, the downloadability included,
    // travels with the card. The FIAT and MMC requests are built from the plain one, so it has to
    // be filled before they are made.
    CCalcData& data = request->m_oCalcInfo;
    data.setNom(accurateType);
    data.setNomFamille(family);
    data.setIEA(ieaCode);
    std::string type;
    FDB_TCHGT downloads;
    const bool known = downloads.getTypeTelechargement(internalName, accurateType, family, type);
    SetDownloadability(data, known, type);

    request->m_Calculo = Current_Calculo;
    request->m_b16Voies = 0;
    int32_t socket = 0;
    // GetTypeCommercial returns the type and fills socket by reference, so socket can only be read
    // after this call. Without a context it stays 0.
    request->m_Car.NameOf = Context ? Context->GetTypeCommercial(socket) : std::string();
    request->m_b16Voies = socket;
    request->m_Car.m_sInternalName = internalName;
    request->m_Car.SerialNumber = Context ? Context->GetSerialNumber() : 0;

    BdD_Dependance dependencies;
    dependencies.open("");
    std::unique_ptr<ParamCalcGetInfo> sent;
    // The order of the tests counts. The function asked for by the cell comes first; compatibility
    // management is looked up only for a cell with neither of the two blank-ECU functions, and the
    // plain download takes what is left.
    if (function == "VIERGE") {
        request->m_Balise = GivenParam::TCHGT_CALC_VIERGE;
    } else if (function == "TELECH_ECU_VIERGE") {
        // FIAT and MMC get a request class of their own only under this function; elsewhere the
        // type is merely carried in data.
        const CCalcData::eCalcTypeTchgt how = data.getTelechargeabilite();
        if (how == CCalcData::CALC_TCHGEABLE_FIAT) {
            // The derived request takes over the filled data, and the kind is set on it because it
            // is the one sent. The plain request is then freed at the end of the method.
            sent = std::make_unique<ParamCalcGetInfoFIAT>(*request);
            sent->m_Balise = GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT;
        } else if (how == CCalcData::CALC_TCHGEABLE_MMC) {
            sent = std::make_unique<ParamCalcGetInfoMMC>(*request);
            sent->m_Balise = GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC;
        } else {
            request->m_Balise = GivenParam::TCHGT_CALC_DISTANCE_REFONTE;
        }
    } else if (dependencies.isSystemUsingGdC(internalName, ieaCode) == 1) {
        // Set before the request is sent, so that the ECU side learns from the card itself that
        // compatibility management applies.
        data.SetCalcGdC(1);
        request->m_Balise = GivenParam::GESTION_COMP;
    } else {
        request->m_Balise = GivenParam::TCHGT_CALC_DISTANCE;
    }
    dependencies.close();
    // Only the FIAT and MMC branches have filled sent. After the move request is empty and must
    // not be used again.
    if (!sent) sent = std::move(request);
    // release() gives up the ownership, so nothing in this method frees the request after it has
    // been appended.
    engine::AppendCard(p_pList, sent.release(), IdCard::COMMUNICATION);
    return 1;
}

int Action_Do::Exec_Treat_TchgtCalcDistanceSecond(List_IdCard*) {
    // No request is sent, so coming back over the cell does not start another download. The result
    // is 1 whether or not MoveBack found a cell.
    ENGINE_SCOPE("Action_Do::Exec_Treat_TchgtCalcDistanceSecond");
    if (!DownloadOf(Current_Cell)) return -1;
    // Walking back passes the download over.
    MoveBack();
    return 1;
}

// ---------------------------------------------------------------- the download-result test

void Action_React::DownloadResultTest(List_IdCard* p_pList, int p_iStatus, float p_fValue) {
    // Three ways out: a cell with a test leaves by YES or NO, a failure without a usable test
    // keeps the technician on the cell, and a success without a test goes straight on. Without
    // download data nothing happens at all.
    const TelechargementCalcDistance* download = DownloadOf(Current_Cell);
    if (!download) return;
    if (download->has_test) {
        // Any other status skips the test, even on a cell that has one, and is handled below as a
        // plain failure.
        if (p_iStatus == Status::_NO_ERROR || p_iStatus == Status::_MISFUNCTION) {
            bool passed = false;
            // A misfunction takes the "NO" way without looking at the value, which means nothing
            // in that case.
            if (p_iStatus == Status::_NO_ERROR) {
                const TestFromDoc test = download->test;
                // The handlers pass 1 for a download done and 0 for one that failed. With a test
                // that holds for 1 and not for 0, the first leaves by YES and the second by NO.
                passed = test.test.Test(p_fValue, test.Ref1.value, test.Ref2.value) == 1;
            }
            if (MoveNext(passed ? StringYES : StringNO)) MenuReturnCheck(p_pList, MenuLevelFlag());
            return;
        }
    }
    if (p_iStatus != Status::_NO_ERROR) {
        // Only PREV and RESTART are left to the technician.
        Usual_TreatFirst(p_pList, 1, 0);
        return;
    }
    // With no next cell to go to, the step-back flag is raised, the same one that
    // BackMenuReturnCheck lowers for its menu test.
    if (MoveNext("Not used"))
        MenuReturnCheck(p_pList, 0);
    else
        Tree::RetourArriere = 1;
}

// ---------------------------------------------------------------- blank ECU

int Action_React::React_To_TchgtFileDownload(List_IdCard* p_pList) {
    // The middle step of a blank-ECU download. A fetched file leads to the launch card, answered
    // in React_To_TchgtCalc; a failure deletes the file, obeys the key and releases the link.
    ENGINE_SCOPE("Action_React::React_To_TchgtFileDownload");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_TCHGT_FILEDOWNLOAD);
    if (!card) return 1;
    // An answer of another class is a failure without key.
    const StatusTchgtFileDownload* given = AnswerAs<StatusTchgtFileDownload>(*card);
    // A copy, because the calculation data and the VIN are still read after the card has been
    // destroyed.
    const StatusTchgtFileDownload answer = given ? *given : StatusTchgtFileDownload();
    const int key = answer.GetHitKey().code;
    p_pList->Destroy_Given_Card(IdCard::_TCHGT_FILEDOWNLOAD, List_IdCard::_STATUS);

    TelechargementCalcDistance* download = DownloadOf(Current_Cell);
    // The name is kept on the cell so that the file can be deleted later, either below after a
    // failure or in React_To_TchgtCalc after the download.
    if (download) download->m_sFichier = answer.calc_data.getFileName();
    // A complete VIN has 17 characters. A shorter entry, such as the "VF" that the screen starts
    // with when no VIN is known, is ignored and the former VIN stays. The leading :: below selects
    // the global function, not a member.
    if (answer.vin.size() == 17) {
        if (Context) Context->SetVIN(answer.vin);
        ::SetVIN(answer.vin);
    }
    if (answer.ok == 1) {
        // The fetched file has to stay on the disk on this path, since it has yet to be
        // downloaded; the method returns before the cleaning up below.
        auto* launch = new ParamTchgtCalc;
        launch->balise = download ? download->fonction.text : std::string();
        int32_t socket = 0;
        launch->m_Car.NameOf = Context ? Context->GetTypeCommercial(socket) : std::string();
        launch->m_Car.m_b16Voies = socket;
        launch->m_Car.SerialNumber = Context ? Context->GetSerialNumber() : 0;
        launch->m_Car.m_sInternalName = Context ? Context->GetNomInterne() : std::string();
        launch->calc_data = answer.calc_data;
        engine::AppendCard(p_pList, launch, IdCard::COMMUNICATION);
        // The link stays open for the download.
        return 1;
    }
    // From here on the fetch has failed or was given up, so the file serves no purpose and is
    // removed before any move.
    if (download) ForgetFetchedFile(*download);
    // Another key, or an answer without a key, makes no move; the link is released all the same.
    if (key == Key::_RESTART) {
        PushMemoTraceCard(p_pList);
    } else if (key == Key::_VALID) {
        FollowTestAfterRemote(p_pList);
    } else if (key == Key::_PREV) {
        MoveBack();
    }
    engine::ReleaseRemoteLink();
    return 1;
}

int Action_React::React_To_TchgtCalc(List_IdCard* p_pList) {
    // Closes a blank-ECU download in a fixed order: acknowledge, release the link, delete the
    // file, then move. The download pointer belongs to the present cell, so the move that may
    // leave it comes last.
    ENGINE_SCOPE("Action_React::React_To_TchgtCalc");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_TCHGT_CALC);
    if (!card) return 1;
    const StatusTchgtCalc* answer = AnswerAs<StatusTchgtCalc>(*card);
    // Only a resultat of 1 gives 1, anything else 0. The status travels apart from it, so a
    // missing answer is a misfunction and not just a 0.
    const float value = answer && answer->resultat == 1 ? 1.0f : 0.0f;
    const int status = answer ? answer->status_1 : Status::_MISFUNCTION;
    p_pList->Destroy_Given_Card(IdCard::_TCHGT_CALC, List_IdCard::_STATUS);
    TelechargementCalcDistance* download = DownloadOf(Current_Cell);
    if (!download) return -1;

    CGestionSTC* link = CGestionSTC::getInstance();
    // Only the extended perimeter has something to acknowledge. Basket::execute runs even when
    // there is no display object, and the transfer screen is shown around it for as long as it
    // works.
    if (link->isPerimetreEtendu()) {
        if (link->m_oDisplayCalcVierge) link->m_oDisplayCalcVierge->AckPhoto(link->m_pAckInfo, link->m_pPhotoInfo);
        link->showEcranTransfert();
        Basket::execute();
        link->hideEcranTransfert();
    }
    engine::ReleaseRemoteLink();
    ForgetFetchedFile(*download);
    DownloadResultTest(p_pList, status, value);
    return 1;
}

// ---------------------------------------------------------------- ECU identity

int Action_React::React_To_CalcGetInfo(List_IdCard* p_pList) {
    // Stores the identity on the cell and picks the next screen: a notification after a failure,
    // the file download for a blank-ECU cell, a refusal when a blank ECU turns up elsewhere,
    // otherwise the PR-code entry.
    ENGINE_SCOPE("Action_React::React_To_CalcGetInfo");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_CALCGETINFO);
    if (!card) return 1;
    // The kind was set by the download cell on its request and has to be read before the card is
    // destroyed. A request of another class gives 0.
    const auto* request = dynamic_cast<const ParamCalcGetInfo*>(card->request);
    const int kind = request ? request->m_Balise : 0;
    const StatusCalcGetInfo* given = AnswerAs<StatusCalcGetInfo>(*card);
    StatusCalcGetInfo answer;
    // An answer of another class is turned into a misfunction here, so the failure branch below
    // covers it and no null test is needed further down.
    if (given)
        answer = *given;
    else
        answer.status_1 = Status::_MISFUNCTION;
    p_pList->Destroy_Given_Card(IdCard::_CALCGETINFO, List_IdCard::_STATUS);

    TelechargementCalcDistance* download = DownloadOf(Current_Cell);
    if (!download) return -1;
    const CCalcData& data = answer.calc_data;
    // The identity is written before the status is looked at, so a failed reading also replaces
    // what the cell held from an earlier one.
    download->m_sFour = data.getFournisseur();
    download->m_sSyst = data.getSysteme();
    download->m_sApli = data.getApplication();
    download->m_sVers = data.getVersion();
    download->m_sEdit = data.getEdition();
    download->m_iNbTelechargements = data.getNbTchgt();
    if (TelecodageAuto* coding = CodingOf(Current_Cell)) {
        coding->m_sRefHard = data.getRefHard();
        coding->m_sRefSoft = data.getRefSoft();
    }
    data.dumpStruct();

    if (answer.status_1 == Status::_MISFUNCTION) {
        // The order sets the priority: a failure of the first phase steps back without a message,
        // even if no ECU was chosen. The notice for no ECU still lets Enter go on, while the
        // communication error offers only PREV and RESTART.
        if (answer.echec_phase1 == 1)
            MoveBack();
        else if (answer.sans_calculateur == 1)
            engine::AppendCard(p_pList, NoEcuNotification(*download), IdCard::SCREEN);
        else
            engine::AppendCard(p_pList, PrevRestartNotification(CommunicationErrorText()), IdCard::SCREEN);
        return 1;
    }
    // "VF" is only the start of an entry, used when the context has no VIN.
    const std::string vin = Context && Context->HasVIN() == 1 ? Context->GetVIN() : std::string("VF");
    // This test must stay ahead of isCalcVierge(): a blank ECU is what this kind expects, while
    // every other kind refuses it.
    if (kind == GivenParam::TCHGT_CALC_VIERGE) {
        auto* screen = new ParamTchgtFileDownload;
        screen->calc_data = data;
        int32_t socket = 0;
        screen->m_Car.NameOf = Context ? Context->GetTypeCommercial(socket) : std::string();
        screen->m_Car.m_sInternalName = Context ? Context->GetNomInterne() : std::string();
        screen->m_Car.SerialNumber = Context ? Context->GetSerialNumber() : 0;
        screen->vin = vin;
        engine::AppendCard(p_pList, screen, IdCard::SCREEN);
    } else if (data.isCalcVierge()) {
        // A blank ECU is only downloaded through the blank-ECU download.
        engine::AppendCard(p_pList, PrevRestartNotification(BlankEcuText()), IdCard::SCREEN);
    } else {
        engine::AppendCard(p_pList, DownloadEntry(kind, vin), IdCard::SCREEN);
    }
    return 1;
}

int Action_React::React_To_CalcGetInfoFIAT(List_IdCard* p_pList) {
    // The card has to outlive the call of React_To_CalcGetInfoVeh, which reads both its answer and
    // its request; it is destroyed only afterwards.
    ENGINE_SCOPE("Action_React::React_To_CalcGetInfoFIAT");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_CALCGETINFO_FIAT);
    if (!card) return 1;
    TelechargementCalcDistance* download = DownloadOf(Current_Cell);
    if (!download) {
        p_pList->Destroy_Given_Card(IdCard::_CALCGETINFO_FIAT, List_IdCard::_STATUS);
        return -1;
    }
    // An answer of another class leaves the FIAT fields of the cell as they were; the shared
    // handler then reports the failure.
    if (const StatusCalcGetInfoFIAT* answer = AnswerAs<StatusCalcGetInfoFIAT>(*card)) {
        const CCalcData& data = answer->calc_data;
        download->m_sCodeIso = data.CODE_ISO;
        download->m_sRefHardFiat = data.REF_FIAT;
        download->m_sVersionHard = data.VERSION_REF_FIAT;
        download->m_sRefSoftFiat = data.LOGICIEL;
        download->m_sVersionSoft = data.VERSION_LOGICIEL;
        download->m_sRefHomologation = data.NUM_HOMOLOG;
    }
    const int result = React_To_CalcGetInfoVeh(1, card, p_pList);
    p_pList->Destroy_Given_Card(IdCard::_CALCGETINFO_FIAT, List_IdCard::_STATUS);
    return result;
}

int Action_React::React_To_CalcGetInfoMMC(List_IdCard* p_pList) {
    // Follows the same course as the FIAT answer, with variant 2 and the part number as the only
    // value kept on the cell.
    ENGINE_SCOPE("Action_React::React_To_CalcGetInfoMMC");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_CALCGETINFO_MMC);
    if (!card) return 1;
    TelechargementCalcDistance* download = DownloadOf(Current_Cell);
    if (!download) {
        p_pList->Destroy_Given_Card(IdCard::_CALCGETINFO_MMC, List_IdCard::_STATUS);
        return -1;
    }
    if (const StatusCalcGetInfoMMC* answer = AnswerAs<StatusCalcGetInfoMMC>(*card))
        download->m_sPartNumber = answer->calc_data.PART_NUMBER;
    const int result = React_To_CalcGetInfoVeh(2, card, p_pList);
    p_pList->Destroy_Given_Card(IdCard::_CALCGETINFO_MMC, List_IdCard::_STATUS);
    return result;
}

int Action_React::React_To_CalcGetInfoVeh(int p_iVariant, const IdCard* p_pCard, List_IdCard* p_pList) {
    // The common end of the FIAT (1) and MMC (2) identity answers. It only borrows the card: the
    // caller destroys it after the return.
    ENGINE_SCOPE("Action_React::React_To_CalcGetInfoVeh");
    // The FIAT and MMC answers both derive from the standard one; another class is a failure.
    const StatusCalcGetInfo* answer = p_pCard ? AnswerAs<StatusCalcGetInfo>(*p_pCard) : nullptr;
    // The class has to agree with the variant. A plain identity answer under variant 1 passes
    // AnswerAs but is discarded here, and ends as a communication error.
    if (answer && p_iVariant == 1 && !dynamic_cast<const StatusCalcGetInfoFIAT*>(answer)) answer = nullptr;
    if (answer && p_iVariant == 2 && !dynamic_cast<const StatusCalcGetInfoMMC*>(answer)) answer = nullptr;
    if (answer) answer->calc_data.dumpStruct();
    // There is one notification for all failures here; the first-phase and no-ECU cases of the
    // standard answer are not told apart.
    if (!answer || answer->status_1 == Status::_MISFUNCTION) {
        engine::AppendCard(p_pList, PrevRestartNotification(CommunicationErrorText()), IdCard::SCREEN);
        return 1;
    }
    const auto* request = dynamic_cast<const ParamCalcGetInfo*>(p_pCard->request);
    const int kind = request ? request->m_Balise : 0;
    std::string vin;
    // An MMC download takes the VIN read along with the identity, even if the context knows
    // another; a FIAT one takes that of the context, or "VF".
    if (p_iVariant == 2)
        vin = answer->calc_data.VINCOURANT;
    else
        vin = Context && Context->HasVIN() == 1 ? Context->GetVIN() : std::string("VF");
    engine::AppendCard(p_pList, DownloadEntry(kind, vin), IdCard::SCREEN);
    return 1;
}

// ---------------------------------------------------------------- single downloads

int Action_React::React_To_TelechargementCalc(List_IdCard* p_pList) {
    // Closes the standard download: result word, acknowledgement, link, fetched file, and
    // FinTchgtCalc last because it may leave the cell.
    ENGINE_SCOPE("Action_React::React_To_TelechargementCalc");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_LANCER_TCHGTCALC);
    if (!card) return 1;
    TelechargementCalcDistance* download = DownloadOf(Current_Cell);
    if (!download) {
        p_pList->Destroy_Given_Card(IdCard::_LANCER_TCHGTCALC, List_IdCard::_STATUS);
        return -1;
    }
    const auto* request = dynamic_cast<const ParamTelechargementCalc*>(card->request);
    const StatusFloat* answer = AnswerAs<StatusFloat>(*card);
    float value = answer ? answer->value : 0.0f;
    // For a family "ABC" the word becomes "TLCHGT_ABC_PARAM_OK" for value 1, "TLCHGT_ABC_PARAM_KO"
    // for 2 and "TLCHGT_ABC_KO" for anything else, a missing answer included. 1 and 2 are exact in
    // a float, so a plain comparison will do.
    std::string word = "TLCHGT_" + (request ? request->FamillyCalculo : std::string());
    if (value == 1.0f) {
        word += "_PARAM_OK";
    } else if (value == 2.0f) {
        // Downloaded, its parameters refused: the download counts as done.
        word += "_PARAM_KO";
        // Changed only after the word has been chosen: the context keeps the refusal, while the
        // cell's test sees the same 1 as for a full success.
        value = 1.0f;
    } else {
        word += "_KO";
    }
    if (Context) Context->PushTlchgtResult(word);
    // The status and the key are taken out now, because FinTchgtCalc needs them after the card is
    // gone.
    const int status = answer ? answer->status_1 : Status::_MISFUNCTION;
    const int key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
    p_pList->Destroy_Given_Card(IdCard::_LANCER_TCHGTCALC, List_IdCard::_STATUS);

    CGestionSTC* link = CGestionSTC::getInstance();
    if (link->isPerimetreEtendu()) {
        // A local repair goes before a remote distribution, and only one of them is acknowledged.
        // The repair picks its acknowledgement by type, "CAL" or anything else, and shows the
        // transfer screen; the distribution runs the basket without that screen.
        if (ReparationLocale* repair = link->m_oReparationLocale) {
            if (repair->get_typeTelechargement() == "CAL")
                repair->AckPhotoL16(link->m_pAckInfo, link->m_pPhotoInfo);
            else
                repair->AckPhotoL10(link->m_pAckInfo, link->m_pPhotoInfo);
            link->showEcranTransfert();
            Basket::execute();
            link->hideEcranTransfert();
        } else if (CTeledistribution* distribution = link->m_oTeledistribution) {
            distribution->AckPhoto(link->m_pAckInfo, link->m_pPhotoInfo);
            Basket::execute();
        }
    }
    engine::ReleaseRemoteLink();
    ForgetFetchedFile(*download);
    return FinTchgtCalc(p_pList, key, status, value);
}

int Action_React::React_To_TelechargementCalcFIAT(List_IdCard* p_pList) {
    // The variant numbers are those of React_To_CalcGetInfoVeh: 1 for FIAT, 2 for MMC.
    ENGINE_SCOPE("Action_React::React_To_TelechargementCalcFIAT");
    return React_To_TelechargementCalcVeh(1, p_pList);
}

int Action_React::React_To_TelechargementCalcMMC(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_TelechargementCalcMMC");
    return React_To_TelechargementCalcVeh(2, p_pList);
}

int Action_React::React_To_TelechargementCalcVeh(int p_iVariant, List_IdCard* p_pList) {
    // Shared by FIAT and MMC. Only value 1 gives "_PARAM_OK"; there is no separate word for
    // refused parameters, and the value reaches the test unchanged.
    ENGINE_SCOPE("Action_React::React_To_TelechargementCalcVeh");
    const int code = p_iVariant == 1 ? IdCard::_LANCER_TCHGTCALC_FIAT : IdCard::_LANCER_TCHGTCALC_MMC;
    const IdCard* card = p_pList->Get_Answered_Card(code);
    if (!card) return 1;
    // The card is removed on this path too, otherwise it would stay in the list as answered.
    if (!DownloadOf(Current_Cell)) {
        p_pList->Destroy_Given_Card(code, List_IdCard::_STATUS);
        return -1;
    }
    const auto* request = dynamic_cast<const ParamTelechargementCalc*>(card->request);
    const StatusFloat* answer = AnswerAs<StatusFloat>(*card);
    const float value = answer ? answer->value : 0.0f;
    const std::string word =
        "TLCHGT_" + (request ? request->FamillyCalculo : std::string()) + (value == 1.0f ? "_PARAM_OK" : "_KO");
    if (Context) Context->PushTlchgtResult(word);
    const int status = answer ? answer->status_1 : Status::_MISFUNCTION;
    const int key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
    p_pList->Destroy_Given_Card(code, List_IdCard::_STATUS);
    // Nothing is acknowledged on this path.
    engine::ReleaseRemoteLink();
    return FinTchgtCalc(p_pList, key, status, value);
}

int Action_React::FinTchgtCalc(List_IdCard* p_pList, int p_iKey, int p_iStatus, float p_fValue) {
    // RESTART wins over the result: the trace card is pushed and neither test nor move is made.
    // Every other key, PREV included, leaves the choice to DownloadResultTest.
    ENGINE_SCOPE("Action_React::FinTchgtCalc");
    if (p_iKey == Key::_RESTART) {
        PushMemoTraceCard(p_pList);
        return 1;
    }
    DownloadResultTest(p_pList, p_iStatus, p_fValue);
    return 1;
}

// ---------------------------------------------------------------- compatibility management

int Action_React::React_To_GestionComp(List_IdCard* p_pList) {
    // Turns the answer about several ECUs into the request for the second part, with one list per
    // property, all in the same order.
    ENGINE_SCOPE("Action_React::React_To_GestionComp");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_LANCER_GEST_COMP);
    if (!card) return 1;
    const auto* given = dynamic_cast<const ParamGestionComp*>(card->request);
    // Default objects replace a request or answer of the wrong class, so the code below needs no
    // null tests.
    const ParamGestionComp request = given ? *given : ParamGestionComp();
    const StatusGestionComp* answered = AnswerAs<StatusGestionComp>(*card);
    const StatusGestionComp answer = answered ? *answered : StatusGestionComp();
    // Held at 0 or above because the loop below casts it to size_t, where -1 would become an
    // enormous bound.
    const int count = std::max(request.m_iNbFamilles, 0);

    auto* access = new ParamInternet;
    access->fonctionnalite =
        request.avec_internet == 1 ? GivenParam::GESTION_COMP_PART2 : GivenParam::GESTION_COMP_PART2_SS_NET;
    access->gdc_flag = answer.multiple;
    access->NbFamilles = count;
    access->vin = request.vin;
    // Each list receives exactly count entries, so index i means the same ECU in all of them. With
    // a count of 3 and two suppliers in the answer, the third supplier is an empty text. The
    // families come from the request, the other columns from the answer.
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        access->FourListe.push_back(At(answer.colonnes[StatusGestionComp::FOURNISSEUR], i));
        access->SystListe.push_back(At(answer.colonnes[StatusGestionComp::SYSTEME], i));
        access->ApliListe.push_back(At(answer.colonnes[StatusGestionComp::APPLICATION], i));
        access->VersListe.push_back(At(answer.colonnes[StatusGestionComp::VERSION], i));
        access->EditListe.push_back(At(answer.colonnes[StatusGestionComp::EDITION], i));
        access->RHListe.push_back(At(answer.colonnes[StatusGestionComp::REF_HARD], i));
        access->RSListe.push_back(At(answer.colonnes[StatusGestionComp::REF_SOFT], i));
        access->CalcNameListe.push_back(At(answer.colonnes[StatusGestionComp::NOM_CALCULO], i));
        access->CalcStatusListe.push_back(At(answer.codes, i));
        access->FamilleListe.push_back(At(request.familles, i));
    }
    // Only a failure of the first phase clears this; otherwise the value that ParamInternet starts
    // with stands.
    if (answer.etat == StatusGestionComp::ECHEC_PHASE1) access->gdc_keep_steps = 0;
    engine::AppendCard(p_pList, access, IdCard::SCREEN);
    p_pList->Destroy_Given_Card(IdCard::_LANCER_GEST_COMP, List_IdCard::_STATUS);
    return 1;
}

int Action_React::React_To_TelechargementCalcMult(List_IdCard* p_pList) {
    // Deletes the fetched files, pushes one result word for each downloadable ECU and shows a
    // summary. It makes no move itself: the notification takes the status along as its outcome.
    ENGINE_SCOPE("Action_React::React_To_TelechargementCalcMult");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_LANCER_TCHGTCALC_MULTIPLE);
    if (!card) return 1;
    const auto* given = dynamic_cast<const ParamTelechargementCalcMultiple*>(card->request);
    // Copied because the lists are still read after the card has been destroyed; a request of
    // another class gives the lists of a default one.
    const ParamTelechargementCalcMultiple request = given ? *given : ParamTelechargementCalcMultiple();
    const StatusTchgtCalcMultiple* answer = AnswerAs<StatusTchgtCalcMultiple>(*card);
    const std::vector<int16_t> results = answer ? answer->resultats : std::vector<int16_t>();
    const int status = answer ? answer->status_1 : Status::_MISFUNCTION;
    const int key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
    // The file paths set the number of entries; the other lists are read up to that length,
    // whatever their own.
    const size_t count = request.chemins.size();

    // No fetched file is left behind, whatever the outcome.
    for (const std::string& path : request.chemins)
        engine::DeleteFetchedFile(path);
    p_pList->Destroy_Given_Card(IdCard::_LANCER_TCHGTCALC_MULTIPLE, List_IdCard::_STATUS);

    // An entry missing from a shorter list reads as empty, not downloadable, failed.
    if (key == Key::_RESTART) {
        // After a restart every downloadable ECU is written down as failed, whatever its result,
        // and no summary is shown.
        for (size_t i = 0; i < count; ++i)
            if (At(request.telechargeables, i) != 0 && Context)
                Context->PushTlchgtResult("GDC_TELE_" + At(request.familles, i) + "_KO");
        PushMemoTraceCard(p_pList);
        return 1;
    }

    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCodeAndSymbol(PHRASE_DOWNLOAD_RESULTS, ':', "THESAU");
    expander.goToLine(2);
    for (size_t i = 0; i < count; ++i) {
        // An ECU that cannot be downloaded gets neither a line in the summary nor a result word.
        if (At(request.telechargeables, i) == 0) continue;
        const int16_t result = At(results, i);
        expander.concatFreeText(At(request.noms, i));
        expander.concatFreeText("(");
        expander << At(request.libelles, i);
        expander.concatFreeText(")");
        expander.goToLine(1);
        expander.addTabulation(1);
        // 3 plays the part that 2 has in a single download: done, but with its parameters refused.
        // Results 1, 3 and 0 thus read done, done and not done.
        if (result == 1 || result == 3)
            expander.concatCodeAndSymbol(PHRASE_DOWNLOAD_DONE, '.', "THESAU");
        else
            expander.concatCodeAndSymbol(PHRASE_DOWNLOAD_NOT_DONE, '.', "THESAU");
        expander.goToLine(1);
        // The word keeps the difference that the summary hides: for a family "ABC", result 3 gives
        // "GDC_TELE_ABC_PARAM_KO", where result 1 gives "GDC_TELE_ABC_PARAM_OK".
        const char* suffix = result == 1 ? "_PARAM_OK" : result == 3 ? "_PARAM_KO" : "_KO";
        if (Context) Context->PushTlchgtResult("GDC_TELE_" + At(request.familles, i) + suffix);
    }
    auto* notification = new ParamIfcNotification;
    notification->message = expander.getRawData();
    notification->wait_for_key = 1;
    // A missing answer arrives here as a misfunction, so the outcome is a failure even though the
    // summary is shown in the same way.
    notification->outcome = status;
    notification->flag_4 = 0;
    notification->keys.Add(Key::_VALID);
    notification->keys.Add(Key::_RESTART);
    engine::AppendCard(p_pList, notification, IdCard::SCREEN);
    return 1;
}
