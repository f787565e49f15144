#pragma once
// The attachments of an assistance request: one record per attached file and the list of them
// that goes with the request's e-mail.
#include <string>
#include <vector>

enum eTypeFichAssistance {
    eTraceMemorisee = 0,    // a memorised session trace
    eTexteGenere = 1,       // a text generated at sending time (never shown in the list)
    eEnregistrementRZM = 2, // a measurement record
    eFichierQuelconque = 3, // any file chosen in the file chooser
};

class InfoFichAssistance {
public:
    void setTypeFichier(int type) { m_iType = type; }
    void setFullName(const std::string& name) { m_sFullName = name; }
    void setDate(const std::string& date) { m_sDate = date; }
    void setVehicule(const std::string& vehicle) { m_sVehicule = vehicle; }
    void setVIN(const std::string& vin) { m_sVIN = vin; }
    void setCalc(const std::string& ecu) { m_sCalc = ecu; }

    int getTypeFichier() const { return m_iType; }
    const std::string& getFullName() const { return m_sFullName; }
    const std::string& getDate() const { return m_sDate; }
    const std::string& getVehicule() const { return m_sVehicule; }
    const std::string& getVIN() const { return m_sVIN; }
    const std::string& getCalc() const { return m_sCalc; }

private:
    int m_iType = eFichierQuelconque;
    std::string m_sFullName;
    std::string m_sDate;
    std::string m_sVehicule;
    std::string m_sVIN;
    std::string m_sCalc;
};

class Tab_InfoFichAssistance {
public:
    // Appends a copy of the record.
    void Add(const InfoFichAssistance& record) { m_Items.push_back(record); }
    // Removes the record at that index (nothing outside the list).
    void RemoveEntry(int index);
    int GetItemsInContainer() const { return static_cast<int>(m_Items.size()); }
    // The record at that index; an empty record outside the list.
    const InfoFichAssistance& operator[](int index) const;

    int getTypeFichier(int index) const { return (*this)[index].getTypeFichier(); }
    const std::string& getFullName(int index) const { return (*this)[index].getFullName(); }
    const std::string& getVehicule(int index) const { return (*this)[index].getVehicule(); }
    const std::string& getVIN(int index) const { return (*this)[index].getVIN(); }
    const std::string& getDate(int index) const { return (*this)[index].getDate(); }
    const std::string& getCalc(int index) const { return (*this)[index].getCalc(); }

    // Non-zero when the attached session trace is the running session's (slot 0's file).
    int IsTraceCourante() const;
    // The full name of the attached session trace; empty when none is attached.
    std::string getFullNameTraceXML() const;
    // The memorisation slot of the attached session trace (the number in its file name "traces<n>.xml");
    // 0 when none is attached.
    int getIndiceTraceXML() const;

private:
    std::vector<InfoFichAssistance> m_Items;
};
