#pragma once
// What the real and the simulated communication managers share to serve a graph acquisition
// (request 106 "acquisition"): the recording of the chosen parameters in the HTML parameter
// window, and the answer with its failure message.
#include "cards/ServiceAnswers.h"

#include <memory>
#include <string>

// Prepares the measurement of the parameters chosen for recording, runs the recording window on
// them and answers with its closing key; none when the measurement could not be prepared or its
// parameters loaded. The measurement context's vehicle is reset after a recording.
std::unique_ptr<StatusMPMGraphiques> AcquerirGraphique(const std::string& commande, int ecuHandle,
                                                       const std::string& typeCalculateur);
// Makes the failure answer when there is none, and tells the technician of a failure: after more
// than 4 recorded cycles Enter keeps the recording (key _VALID, status 1), otherwise key _PREV.
void ConclureGraphique(std::unique_ptr<StatusMPMGraphiques>& reponse, const std::string& commande);
