// The point-of-sale and customer identification screens of the main window.
#include "assist/TEvSaisieIdClient.h"
#include "base/DebugPrintf.h"
#include "cards/PreparationRequests.h"
#include "runtime/debug.h"
#include "screens/TEvMainWindow.h"
#include "tracelib/saisie_pdv.h"

// The form lives on the stack and is gone on return; only the key that Execute() gives back leaves
// this method.
int TEvMainWindow::DisplaySaisieInfoPdv(const std::string& title, const std::string& subtitle, const std::string&) {
    DebugStream::acqFlux("TEvMainWindow") << "TEvMainWindow::DisplaySaisieInfoPdv" << std::endl;
    TEvSaisieIdPdv form(this, title, subtitle, 1, 0, 0);
    return form.Execute();
}

int TEvMainWindow::DisplaySaisieInfoClient(const std::string& title, const std::string& subtitle,
                                           ParamInfoIdClient* request) {
    DebugStream::acqFlux("TEvMainWindow") << "TEvMainWindow::DisplaySaisieInfoClient" << std::endl;
    TEvSaisieIdClient form(this, title, subtitle);
    // The request serves both ways: known details and labels fill the form before it runs.
    if (request && request->info_client) {
        *form.GetInfoClient() = *request->info_client;
        for (int i = 0; i < TEvSaisieIdClient::kNbLignes; ++i)
            form.SetLibelle(i, request->complements[static_cast<size_t>(i)]);
    } else if (request) {
        // Creates the details when the request has none, so that the copy after the form has
        // somewhere to go.
        request->info_client = std::make_unique<InfoClient>();
    }
    const int key = form.Execute();
    // Copied back whatever key closed the form, so callers must look at the returned key before
    // relying on the entries. Without a request the entries are lost.
    if (request) {
        *request->info_client = *form.GetInfoClient();
        for (int i = 0; i < TEvSaisieIdClient::kNbLignes; ++i)
            request->complements[static_cast<size_t>(i)] = form.GetLibelle(i);
    }
    return key;
}
