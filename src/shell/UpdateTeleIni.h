#pragma once
// The communication defaults file tele.ini (in "PathPreservedFiles="), read by the remote-service
// components: written whole when missing or of the obsolete layout (a backup router), brought to
// version 2 when older. The router's number, password, name servers and domain are settings of
// the installation: "TeleRouteurNumero=", "TeleRouteurPassword=", "TeleRouteurDNS1=",
// "TeleRouteurDNS2=", "TeleRouteurDomaine=" (empty by default).
class mirvanApp;

// Always answers 1; the argument is not used.
int UpdateTeleIni(mirvanApp* app);
