#pragma once
// The server-services library: its two folders and the basket of pending uploads. The maker's
// server is out of reach here: the basket keeps its files and sends nothing.
#include <string>

class StcApiInit {
public:
    // Keeps the two folders for the library's services (the basket lives under the data folder).
    void initStcApi(const std::string& home, const std::string& data);

    static const std::string& Home();
    static const std::string& Data();
};

// The uploads waiting for the server: the files of "Basket\" under the data folder.
class Basket {
public:
    // More than this many files waiting is an overflow.
    static constexpr int kLimite = 100;

    // The basket's folder ("Basket\" under the data folder).
    static std::string Dossier();
    static int Nombre();
    // True when more than kLimite uploads are waiting.
    static bool isOverFlow();
    // Sends the basket: nothing can be sent from here, so the files stay and the answer is false.
    static bool execute();
};

// The local repair of the reworked download (an operation without the server).
class ReparationLocale {
public:
    virtual ~ReparationLocale() = default;
};
