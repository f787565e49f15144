#pragma once
// The ignition check of the battery test: the technician is asked to switch the ignition off
// (screen type 0) or on (screen type 1), and the communication manager tells whether the
// ignition-switched supply (+APC) is there. Vehicles on which it cannot be detected get a screen
// saying so, where the technician confirms by hand.
#include "pvn/EvAutPVN.h"

class CAutPVNContact : public CEvAutomatePVN {
public:
    enum {
        eContact_Couper = 0,
        eContact_Remettre,
        eContact_TestPossibilite,
        eContact_DetectionImpossible,
        eContact_TestPosition,
        eContact_Fin
    };

    CAutPVNContact(TWindow* parent, const std::string& title, const std::string& subtitle, int& screenType,
                   const std::string& internalName);
    ~CAutPVNContact() override;

    // 13 when the position is reached or cannot be detected, 112 (F1 on the switch-off prompt) or
    // 118 (F7 on any screen).
    int Execute() override;
    void UpdatePrevStep(int& key) override;
    void UpdateNextStep(int& key) override;

    int CouperContact();
    int RemettreContact();
    // 13 when the vehicle's +APC can be detected, 112 when not.
    int TestPossibiliteDetectContact();
    int DetectionImpossible();
    // 13 when the position asked for is reached, 112 when not (no measurement included).
    int TestPositionContact();

    int GetEtat() const { return m_eEtat; }
    // Whether the vehicle of this internal name has no +APC detection (any case).
    static bool IsSansDetectionContact(const std::string& internalName);

private:
    int m_eEtat;
    std::string m_sNomInterne;
    int m_iTypeEcran;
    // The last test got no measurement of +APC.
    bool m_bSansMesure = false;
};
