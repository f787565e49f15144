#pragma once
// Fault-code transcoding and status extraction: the two-byte ECU code of a fault becomes its
// P-code (P, C, B or U code), and each fault gets its permanent or intermittent status. The
// strategies hold no state; a holder owns one and deletes it.
#include "cards/LibelleAbsolu.h"

#include <string>

class CodeDefault;

class StrategieDeTranscodage {
public:
    virtual ~StrategieDeTranscodage() = default;
    virtual void Transcoder(const std::string& p_sCodeECU, std::string& p_sPCode, std::string& p_sUndecoredPCode) = 0;
};

// The OBD trouble-code notation: the letter and first digit from the first hex digit.
class TranscodageOBD : public StrategieDeTranscodage {
public:
    void Transcoder(const std::string& p_sCodeECU, std::string& p_sPCode, std::string& p_sUndecoredPCode) override;
};

// The ECU code as it is.
class TranscodageQLM : public StrategieDeTranscodage {
public:
    void Transcoder(const std::string& p_sCodeECU, std::string& p_sPCode, std::string& p_sUndecoredPCode) override;
};

class TranscodageHabitacle : public StrategieDeTranscodage {
public:
    void Transcoder(const std::string& p_sCodeECU, std::string& p_sPCode, std::string& p_sUndecoredPCode) override;
};

class Transcodeur_PCode {
public:
    Transcodeur_PCode() = default;
    ~Transcodeur_PCode() { delete m_pStrategie; }
    Transcodeur_PCode(const Transcodeur_PCode&) = delete;
    Transcodeur_PCode& operator=(const Transcodeur_PCode&) = delete;

    void setCodeECU(const std::string& p_sCode) { m_sCodeECU = p_sCode; }
    // Takes the strategy over (the one held before is deleted).
    void setStrategie(StrategieDeTranscodage* p_pStrategie);
    void Transcoder();
    const std::string& getPCode() const { return m_sPCode; }
    const std::string& getUndecoredPCode() const { return m_sUndecoredPCode; }

private:
    std::string m_sCodeECU;
    std::string m_sPCode;
    StrategieDeTranscodage* m_pStrategie = nullptr;
    std::string m_sUndecoredPCode;
};

class StrategieDExtraction {
public:
    virtual ~StrategieDExtraction() = default;
    virtual void ExtraireStatut(CodeDefault& p_Defaut, int p_iStatut) = 0;
};

// Intermittent when the label holds one of the intermittent phrase markers, else permanent.
class Extraction_OBD_QLM : public StrategieDExtraction {
public:
    void ExtraireStatut(CodeDefault& p_Defaut, int p_iStatut) override;
};

// The status given, permanent for the no-fault entry.
class Extraction_OBD_QLM_ECU : public StrategieDExtraction {
public:
    void ExtraireStatut(CodeDefault& p_Defaut, int p_iStatut) override;
};

// Always permanent.
class Extraction_Habitacle : public StrategieDExtraction {
public:
    void ExtraireStatut(CodeDefault& p_Defaut, int p_iStatut) override;
};

// As Extraction_OBD_QLM.
class Extraction_Adressable : public StrategieDExtraction {
public:
    void ExtraireStatut(CodeDefault& p_Defaut, int p_iStatut) override;
};

class ExtracteurStatutDef {
public:
    ExtracteurStatutDef() = default;
    ~ExtracteurStatutDef() { delete m_pStrategie; }
    ExtracteurStatutDef(const ExtracteurStatutDef&) = delete;
    ExtracteurStatutDef& operator=(const ExtracteurStatutDef&) = delete;

    // Takes the strategy over (the one held before is deleted).
    void setStrategie(StrategieDExtraction* p_pStrategie);
    // Nothing happens without a strategy.
    void ExtraireStatut(CodeDefault& p_Defaut, int p_iStatut);

private:
    StrategieDExtraction* m_pStrategie = nullptr;
};
