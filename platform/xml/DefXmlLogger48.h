#pragma once
// The fault-report logger: collects the ECUs read and their faults between calls and writes them
// as one XML report (UTF-8), which the report style sheet of the XML folder turns into a page.
// One instance serves the whole process, from the first createInstance to destroyInstance. The
// report names the vehicle of the tool's context (type, VIN, mileage) and the time it was written.
//
// Texts given to newEcu, newDefault and addContext are Windows-1252; the writer escapes them.
// The extra text of toXml is UTF-8 XML (elements and text) and is parsed, never copied as bytes.
#include <cstdint>
#include <string>
#include <vector>

class DefXmlLogger48 {
public:
    // The style sheet the report asks for, in the folder of the XML style sheets.
    static constexpr const char* kStyleSheet = "LECTURE_DEFAUTS.xsl";

    // The process-wide instance, made on the first call.
    static DefXmlLogger48* createInstance();
    // Forgets the instance and what it collected.
    static void destroyInstance();

    // Opens an ECU; what was open and not stored is dropped.
    void newEcu(int32_t id, const std::string& family, const std::string& type, const std::string& codification);
    // Opens a fault of the open ECU.
    void newDefault(const std::string& pcode, int localisation, int status, const std::string& label,
                    const std::string& characterisation, const std::string& labelType, const std::string& labelSource);
    // The open fault's code in the ECU's own terms (its method code), which a fault without a
    // P-code is known by.
    void setMethodCode(const std::string& methodCode);
    // An associated variable of the open fault.
    void addContext(const std::string& label, const std::string& value, const std::string& unit);
    // The open fault joins the open ECU.
    void storeDefault();
    // The open ECU joins the report.
    void storeEcu();

    // Converts a text of a Windows code page to UTF-8 into a buffer of `size` bytes, ending it
    // with a zero; control characters become spaces. 1 on success; 0 when the code page is
    // unknown, the text does not convert or the buffer is too small.
    int toUtf8(int codePage, const std::string& text, char* buffer, int size);

    // Writes the report: the ECUs stored so far, after the nodes of `extra`. 1 when the file was
    // written. An extra text that is not well-formed XML is left out (and traced).
    int toXml(const std::string& file, const std::string& extra);

    // The ECUs stored so far (tests).
    size_t EcuCount() const { return m_Ecus.size(); }

private:
    DefXmlLogger48() = default;

    struct Context {
        std::string label, value, unit;
    };
    struct Fault {
        std::string pcode;
        int localisation = 0;
        int status = 0;
        std::string label, characterisation, labelType, labelSource;
        std::vector<Context> contexts;
        std::string methodCode;
    };
    struct Ecu {
        int32_t id = 0;
        std::string family, type, codification;
        std::vector<Fault> faults;
    };

    std::vector<Ecu> m_Ecus;
    Ecu m_Ecu;
    Fault m_Fault;
    bool m_bEcuOpen = false;
    bool m_bFaultOpen = false;
};
