#pragma once
// The request dispatcher's session-trace manager, reached as the screens and the shell reach
// it: through the application object (mirvanApp) of a window.
#include <string>

class CTraceManager;
class TWindow;

// Null when the window belongs to no mirvanApp or the application has no dispatcher.
CTraceManager* SessionTraceManager(const TWindow* window);

// The vehicle of the diagnosis context (VIN, mileage, serial number, DAM present), which a
// memorisation of the session trace stamps it with; empty without a dispatcher.
struct SessionVehicle {
    std::string vin;
    std::string km;
    int serial = 0;
    int dam = 0;
};
SessionVehicle SessionTraceVehicle(const TWindow* window);
