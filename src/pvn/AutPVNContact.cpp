/*
 * Runs the ignition check as a small state machine. Execute hands RunSteps a function that
 * performs the step named by m_eEtat and returns a key code, while UpdateNextStep and
 * UpdatePrevStep choose the state that follows. The normal path is prompt, detection possible,
 * position test, end; the other path leads to the manual confirmation screen or back to a prompt.
 * m_bSansMesure carries the outcome of the position test to UpdatePrevStep, which needs it to tell
 * a missing measurement from a wrong position.
 */
#include "pvn/AutPVNContact.h"

#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/VehicleAnswers.h"
#include "com/COM_Manager.h"
#include "forms/t2kwindow.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/text.h"
#include "win/winsys.h"

#include <array>

namespace {

DebugStream& Flux() { return DebugStream::acqFlux("CAutPVNContact"); }

// The vehicles of the range whose ignition-switched supply cannot be detected.
constexpr std::array<const char*, 10> kVehiculesSansDetection = {"ZJ",  "ZK",  "ZJ1", "ZJ2", "ZJ3",
                                                                 "ZJ5", "ZJ7", "ZJ8", "ZK2", "ZK4"};

std::string Texte(const char* markup) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander << markup;
    return expander.getText();
}

} // namespace

// The screen type is copied, so later changes to the caller's variable have no effect here.
// m_eEtat is declared before m_iTypeEcran and thus initialised first, which is why it is computed
// from the parameter and not from the member.
CAutPVNContact::CAutPVNContact(TWindow* parent, const std::string& title, const std::string& subtitle, int& screenType,
                               const std::string& internalName)
    : CEvAutomatePVN(parent, title, subtitle), m_eEtat(screenType == 0 ? eContact_Couper : eContact_Remettre),
      m_sNomInterne(internalName), m_iTypeEcran(screenType) {
    Flux().Format("%s%ld\n\n", "Type d'écran : ", static_cast<long>(m_iTypeEcran));
}

CAutPVNContact::~CAutPVNContact() = default;

bool CAutPVNContact::IsSansDetectionContact(const std::string& internalName) {
    for (const char* name : kVehiculesSansDetection)
        if (rt::EqualNoCase(internalName, name)) return true;
    return false;
}

int CAutPVNContact::Execute() {
    Flux() << "CAutPVNContact::Execute\n";
    return RunSteps([this]() -> int {
        switch (m_eEtat) {
        case eContact_Couper:
            return CouperContact();
        case eContact_Remettre:
            return RemettreContact();
        case eContact_TestPossibilite:
            return TestPossibiliteDetectContact();
        case eContact_DetectionImpossible:
            return DetectionImpossible();
        case eContact_TestPosition:
            return TestPositionContact();
        default:
            return T2K_KEY_ENTER;
        }
    });
}

// When another step follows, the key is cleared. On reaching eContact_Fin it is left as it was, so
// the key that ended the last step is what remains.
void CAutPVNContact::UpdateNextStep(int& key) {
    switch (m_eEtat) {
    case eContact_Couper:
    case eContact_Remettre:
        m_eEtat = eContact_TestPossibilite;
        break;
    case eContact_TestPossibilite:
        m_eEtat = eContact_TestPosition;
        break;
    default:
        m_eEtat = eContact_Fin;
        return;
    }
    key = T2K_NO_KEY;
}

void CAutPVNContact::UpdatePrevStep(int& key) {
    switch (m_eEtat) {
    // Here 112 is not a key press but the answer "cannot be detected", so "previous" leads on to
    // the confirmation screen.
    case eContact_TestPossibilite:
        m_eEtat = eContact_DetectionImpossible;
        break;
    case eContact_DetectionImpossible:
        m_eEtat = eContact_Couper;
        break;
    case eContact_TestPosition:
        // The position test gives 112 both for no measurement and for a wrong position. The first
        // goes to manual confirmation, the second repeats the prompt that suits the screen type.
        if (m_bSansMesure)
            m_eEtat = eContact_DetectionImpossible;
        else
            m_eEtat = m_iTypeEcran == 0 ? eContact_Couper : eContact_Remettre;
        break;
    default:
        m_eEtat = eContact_Fin;
        return;
    }
    key = T2K_NO_KEY;
}

int CAutPVNContact::CouperContact() { return DisplayWindowEx(Texte("@P2143-THESAU@T."), "", 3, 0x41, true); }

int CAutPVNContact::RemettreContact() { return DisplayWindowEx(Texte("@P17929-THESAU@T."), "", 3, 0x40, true); }

int CAutPVNContact::TestPossibiliteDetectContact() {
    return IsSansDetectionContact(m_sNomInterne) ? 112 : T2K_KEY_ENTER;
}

int CAutPVNContact::DetectionImpossible() {
    return DisplayWindowEx(Texte("@P145470-THESAU@T.@\\n@P145471-THESAU"), "", 3, 0x41, true);
}

// Asks the communication side for the supply state through a request card and turns the answer
// into 13 or 112. The flag is cleared at the start so that a failed earlier attempt does not
// influence this one.
int CAutPVNContact::TestPositionContact() {
    int result = 112;
    m_bSansMesure = false;
    COM_Manager* manager = COM_Manager_Factory::getInstance();
    List_IdCard list;
    auto* request = new ParamPVNContact;
    request->position = m_iTypeEcran == 0 ? 1 : 0;
    auto* card = new IdCard;
    card->caller = IdCard::SCREEN;
    card->addressee = IdCard::COMMUNICATION;
    card->request = request;
    list.Add(card);
    if (manager) manager->Run(&list);

    // Without a measurement the position is not known: the technician confirms it by hand.
    const auto* answer = AnswerAs<StatusPVNContact>(list.Get_Card(IdCard::_PVN_CONTACT));
    // One misfunction among the two statuses is enough to discard the reading. result then keeps
    // its initial 112.
    if (!answer || answer->status_1 == Status::_MISFUNCTION || answer->status_2 == Status::_MISFUNCTION) {
        Flux() << "Pas de mesure du +APC\n";
        m_bSansMesure = true;
    } else {
        const long present = answer->contact;
        Flux().Format("%s%ld\n\n", "+APC présent? : ", present);
        // The same reading means opposite things: supply present fails the switch-off check with
        // 112 and passes the switch-on check with 13.
        if (m_iTypeEcran == 0) {
            Flux() << (present ? "Contact encore enclenché" : "Contact coupé") << "\n";
            result = present ? 112 : T2K_KEY_ENTER;
        } else {
            Flux() << (present ? "Contact enclenché" : "Contact encore coupé") << "\n";
            result = present ? T2K_KEY_ENTER : 112;
        }
    }
    // Done last because answer comes from a card in this list; nothing reads it after this call.
    list.Destroy_Given_Card(IdCard::_PVN_CONTACT, List_IdCard::_STATUS);
    return result;
}
