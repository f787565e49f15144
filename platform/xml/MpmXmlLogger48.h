#pragma once
// The measurement-recording logger: a log of channels (one per measured parameter, numbered from
// 0 in creation order), each with the discrete intervals of its axis and its samples (a time and
// a value text), a duration, and extra nodes given when the log is written. The log is written
// as one XML file (UTF-8) whose xml-stylesheet instruction names the style sheet of its page.
//
// Texts given to the logger are Windows-1252; the writer escapes them. The extra text of
// FinalizeLogEx is UTF-8 XML (as BuildNode4XSL and BuildNode4SaveAndPrint make it) and is parsed,
// never copied as bytes.
#include <string>
#include <vector>

class MpmXmlLogger48 {
public:
    // Error codes: 1 is success.
    enum : int {
        kOk = 1,
        kNotStarted = 2, // no log started
        kBadName = 3,    // empty log name or channel identifier
        kUnknownChannel = 4,
        kBadExtra = 5, // extra nodes that are not well-formed XML
        kWriteFailed = 6,
    };
    // Style sheets of the pages, by the type of the file (20 live page, 21 graph page).
    static constexpr const char* kSheetLive = "MPM_ACQUISITION.xsl";
    static constexpr const char* kSheetGraph = "MPM_GRAPHE.xsl";

    // The code of the last operation.
    int m_nErrorCode = kOk;

    // Starts a new log (what the former held is dropped); 1 when started, 0 for an empty name.
    int InitializeLog(const std::string& name, const std::string& mode, long periodMs);
    // The folder of the log's work files (made when missing).
    int SetTempDirectory(const std::string& folder);
    // Gives the log started another name; 1 when renamed, 0 for an empty name.
    int RenameLog(const std::string& name);
    // Adds a channel; its number (from 0) goes to `channelId`. 1 when added.
    int AddChannel(const std::string& identifier, const std::string& label, const std::string& type,
                   const std::string& unit, int& channelId);
    // Declares a text for the interval between two numbers of a channel's axis (in either order).
    int AddAxisDiscreteIntervalStr(int channel, const std::string& text, const std::string& bound1,
                                   const std::string& bound2);
    // Adds one sample of a channel: its time and its value as text (empty: no value).
    int AddFloatStr(int channel, long time, const std::string& value);
    int UpdateDuration(long duration);
    // Writes the log to `file` (through a temporary file), with the extra nodes first; the log
    // stays open. 1 when written.
    int FinalizeLogEx(const std::string& file, const std::string& extra);
    // Forgets the log.
    void ResetLog();

    // The general-information node of the tool's XML reports.
    std::string BuildNode4XSL(const std::string& application, const std::string& format, const std::string& type,
                              const std::string& version) const;
    // The identity node of a recording (its name, date, time, vehicle type, ECU type and VIN).
    std::string BuildNode4SaveAndPrint(const std::string& name, const std::string& date, const std::string& time,
                                       const std::string& vehicle, const std::string& ecu,
                                       const std::string& vin) const;
    // The message of an error code, copied into `buffer` (`size` bytes with the final zero).
    void GetErrorMessage(int code, char* buffer, int size) const;

    // What the log holds (tests).
    struct Interval {
        std::string text, bound1, bound2;
    };
    struct Sample {
        long time = 0;
        std::string value;
    };
    struct Channel {
        std::string identifier, label, type, unit;
        std::vector<Interval> axis;
        std::vector<Sample> samples;
    };
    const std::vector<Channel>& Channels() const { return m_Channels; }
    bool Started() const { return m_bStarted; }
    long Duration() const { return m_lDuration; }

private:
    int Done(int code) {
        m_nErrorCode = code;
        return code == kOk ? 1 : 0;
    }
    bool m_bStarted = false;
    std::string m_sName;
    std::string m_sMode;
    long m_lPeriod = 0;
    long m_lDuration = 0;
    std::string m_sTempFolder;
    std::vector<Channel> m_Channels;
};
