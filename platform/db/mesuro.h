#pragma once
// The measurement library's context: the measurement database and the communication mode that
// the start-up hands to it. Opening and closing succeed or fail silently; a close without an
// open is harmless.
#include <string>

class ContexteMpm {
public:
    static void SetPathBase(const std::string& folder) { PathBase = folder; }
    static void SetNomBase(const std::string& file) { NomBase = file; }
    static void SetLoginBase(const std::string& login) { LoginBase = login; }
    static void SetMdpBase(const std::string& password) { MdpBase = password; }
    static void SetModeCommunicationSimulee(int simulated) { ModeCommunicationSimulee = simulated != 0; }
    static void CtxOpen() { Ouvert = true; }
    static void CtxClose() { Ouvert = false; }

    static inline std::string PathBase;
    static inline std::string NomBase;
    static inline std::string LoginBase;
    static inline std::string MdpBase;
    static inline bool ModeCommunicationSimulee = false;
    static inline bool Ouvert = false;
};
