#pragma once
// The retrofit of equipment as the remote-services library shows it: the record of the retrofit
// sent to the maker's server. Service "SUREQUIPEMENT" (remote/stcsimu.h).
#include <string>

class TWindow;

class Surequipement_IHM {
public:
    void setEntetes(TWindow* parent, const std::string& title, const std::string& subtitle);
    // Sends the record: 1 when the server took it, 0 otherwise (the error text is then set).
    int Envoi_Enreg(std::string& error);
};
