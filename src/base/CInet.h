#pragma once
// A web service of the setup opened in the workshop's browser: the caller names the setup key of
// its address, may add the launcher's vehicle parameters of the wiring-diagram service, and
// calls Execute. The browser ("NAVIGATEUR=") is started with the address as its one argument.
#include <string>

class CInet {
public:
    static constexpr const char* CLEF_URLKELMONIX = "URLKELMONIX";

    CInet();
    virtual ~CInet();

    void setURLKelmonix();
    void setURLVesk();
    void setUrlPvnMarlobe();
    void setUrlPvnTrivo();
    void getClefURLKelmonix(std::string& clef);

    // "shtLangue=<language>&shtNoVehicule=<vehicle>&shtNoVin=<VIN>" from the launcher's values
    // (each percent-encoded), when all three are known; the VIN of the tool context stands in
    // for an empty one.
    void SetKelmonixParametres();
    // Chooses the address and starts the browser with it; a browser that cannot be started is
    // reported in a message box.
    void Execute();

    // The address Execute opens.
    std::string BuildAddress();

    const std::string& GetURL() const { return m_sURL; }
    const std::string& GetParametresOptionnels() const { return m_sParametresOptionnels; }

private:
    std::string m_sURL;
    std::string m_sParametresOptionnels;
};

// The bytes of a text (Windows-1252) as UTF-8, percent-encoded but for the unreserved characters
// of URIs (letters, digits, "-", ".", "_", "~").
std::string PercentEncode(const std::string& text);
