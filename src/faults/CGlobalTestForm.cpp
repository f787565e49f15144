/*
 * Runs the global test of a vehicle: for each ECU family it reads the identification zone, then
 * the faults, and turns the answers into the texts that the screen, the print and the trace show.
 * loadItems drives the loop and updateItem does one family, while the two postLecture methods
 * write the outcome into the family's result and into the status given back to the caller. m_iStop
 * is shared by the key handler, the loop and the evaluation: once it is 1, no further family is
 * read. After the reading, pushPrint prints the listed families, and pushLectZI reads the faulty
 * ones again and builds an XML and HTML report. That report is built once, shown again on later
 * calls, and its files are removed by pushValid or the destructor.
 */
#include "faults/CGlobalTestForm.h"

#include "base/DebugPrintf.h"
#include "base/Key.h"
#include "base/SetOfKeyWithTools.h"
#include "cards/Answers.h"
#include "cards/CalculoFlaws.h"
#include "cards/CodeDefault.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/TestGlobal.h"
#include "cards/VehicleRequests.h"
#include "com/COM_Manager.h"
#include "db/firebird.h"
#include "faults/CGlobalTestLectureZI.h"
#include "faults/CGlobalTestList.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/print.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/filename.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "win/modal_wait.h"

#include <cassert>
#include <cstdio>
#include <ctime>

namespace {

// The title of the report of the global test, when the path followed names no test.
constexpr const char* kGlobalTestTitle = "@P31610-THESAU@\\*";

// True when a state text has a line to show.
bool HasText(const ListString& text) {
    // Null and empty entries do not count, so a list holding only "" has no text. postLectureZi
    // relies on this to decide whether a closing full stop is wanted.
    for (int i = 0; i < text.GetItemsInContainer(); ++i)
        if (text[i] && !text[i]->empty()) return true;
    return false;
}

// The raw lines of a state text one after the other: the phrases the trace keeps of it.
std::string Phrases(const ListString& text) {
    std::string phrases;
    const ListRawStrings& raws = text.GetRawStrings();
    for (int i = 0; i < raws.GetItemsInContainer(); ++i)
        if (raws[i]) phrases += *raws[i];
    return phrases;
}

// Appends the lines of a state text to a family's second line ("\n" between them), and its raw
// lines that exist to the raw second line.
void AppendStateText(ResultatTestGlobal& family, const ListString& text) {
    std::string lines;
    for (int i = 0; i < text.GetItemsInContainer(); ++i) {
        if (!text[i]) continue;
        if (i > 0) lines += "\n";
        lines += *text[i];
    }
    // Appended and not assigned: what the family's second line already holds stays in front of the
    // state text.
    family.zi += lines;
    std::string raw;
    // A flag marks the first line written, since null entries are skipped: null, "a", "b" gives
    // "a", a line break, then "b".
    bool first = true;
    const ListRawStrings& raws = text.GetRawStrings();
    for (int i = 0; i < raws.GetItemsInContainer(); ++i) {
        if (!raws[i]) continue;
        if (!first) raw += "\n";
        raw += *raws[i];
        first = false;
    }
    family.code_zi += raw;
}

// The ECU items as a family's second line shows them. An ECU item "UNDEFINED" is the accurate
// type that stands for any ECU of the family: it names no ECU, and the line shows no name for it.
std::string ShownEcuItems(const ListString& ecus) {
    // For the items "UNDEFINED" and "V2" this gives the text for "V2" alone; if "UNDEFINED" is the
    // only item, nothing is shown.
    ListString named;
    for (int i = 0; i < ecus.GetItemsInContainer(); ++i)
        if (ecus[i] && *ecus[i] != TypeOfCalculo::UNDEFINED) named.Add(*ecus[i]);
    return ListInformationZi::JoinWithSpaces(named);
}

void TraceItems(const char* name, const ListString& items) {
    DebugPrintf("%s : %s\n", name, ListInformationZi::JoinWithSpaces(items).c_str());
}

std::string ReportBase() {
    std::string folder;
    LoadSetupPath("PathLectDefXml=", "", folder);
    const std::time_t now = rt::WallTime();
    std::tm local{};
    // localtime returns a pointer to shared storage and may return null. The copy protects the
    // values from later calls, and the zeroed structure serves when there is no result.
    if (const std::tm* t = std::localtime(&now)) local = *t;
    char date[32];
    char time[16];
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. The padding keeps the
    // width fixed, so that names sort by time: 9 hours 5 minutes gives "0905".
    std::snprintf(date, sizeof date, "%d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::snprintf(time, sizeof time, "%02d%02d", local.tm_hour, local.tm_min);
    CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
    // Named to the minute: a second report of the same minute takes a counter.
    return rt::FreeFileStem(folder + "\\" + date + "_" + time + "_" + rt::FileNamePart(context->GetVehicleType()) +
                                "_" + rt::FileNamePart(context->GetVIN()),
                            {".xml", ".htm"});
}

} // namespace

// The descriptor list and the two strings are kept as plain pointers that this form does not
// delete, so the caller has to keep them alive as long as the form. The descriptor list may be
// null, and is tested before each use.
CGlobalTestForm::CGlobalTestForm(TWindow* parent, ListString* descripteurs, const std::string& title,
                                 const std::string& subtitle, std::string* deroulerDescriptifSynoptique,
                                 std::string* textesFonction, int selectionMode, SetOfResultatsTestGlobal* results,
                                 const Etat& etat, SetOfKey* keys)
    : KeysFollowSelection(parent, title, subtitle, results), m_Etat(etat), m_pDescripteurs(descripteurs),
      m_pDerouler(deroulerDescriptifSynoptique), m_pTextesFonction(textesFonction) {
    // Called once for both names, so that the XML and HTML reports share one stem.
    const std::string base = ReportBase();
    m_sXmlReport = base + ".xml";
    m_sHtmlReport = base + ".htm";
    setRequestedKeys(keys);
    setSelectionMode(selectionMode);
}

CGlobalTestForm::~CGlobalTestForm() {
    m_pFaultyFamilies.reset();
    // The flag is set only after pushLectZI has built the reports. pushValid clears it when it
    // removes them itself.
    if (m_bLectZiDone) removeReports();
}

bool CGlobalTestForm::Find(TEventInfo& info) { return FindWithMouse(info); }

void CGlobalTestForm::OtherKeyDownEvent(UINT key, UINT, UINT) { handHiddenKey(key); }

// Null when there is no status or when it is of another class. Callers test it and then evaluate
// the family without recording anything in the status.
StatusTestGlobal* CGlobalTestForm::answer() const { return dynamic_cast<StatusTestGlobal*>(getStatus()); }

// Each file is tested first, so this can be called when no report was built, as pushValid does.
void CGlobalTestForm::removeReports() {
    if (rt::FileExists(m_sXmlReport)) rt::RemoveFile(m_sXmlReport);
    if (rt::FileExists(m_sHtmlReport)) rt::RemoveFile(m_sHtmlReport);
}

void CGlobalTestForm::initKeys() {
    // In a selection mode the keys are left to setKeys. Otherwise they are reset, and the previous
    // key is shown except when the PVN mode is 1.
    if (getSelectionMode()) {
        setKeys();
        return;
    }
    resetKeys();
    if (CFacadePVN().getModePVN() != 1) affichagePrev(1);
    refreshKeys();
}

// ---------------------------------------------------------------- reading

int CGlobalTestForm::loadItems() {
    DEBUG_SCOPE("CGlobalTestForm::loadItems");
    if (!getVehicule()) {
        DebugPrintf("CGlobalTestForm::loadItems => Véhicule non initialisé\n");
        return 0;
    }
    StatusTestGlobalBase* status = getStatus();
    // Saved before the loop because updateItem makes each family active in turn; it is put back
    // once all are read. Without a status it is -1.
    const int remembered = status ? status->item_choisi : -1;
    if (status) status->SetHitKey(Key(Key::_UNDEFINED));
    // The loop pumps messages, and one of them may destroy this form. The token outlives it and
    // tells so, which is why it is tested before members are touched again. Where it reads false
    // the method returns at once, without closing the session through a form that is gone.
    auto life = LifeToken();
    // Each family's reading asks the fault bases: they stay attached from one family to the next.
    const rt::db::AttachmentsKept bases;
    beginReading();
    // One session serves all the families. Both the stop exit and the normal end close it and end
    // the reading, so a new exit taken while the form is alive has to do the same.
    openSessionVCI();
    for (int i = 0; i < getNbFamilles() && *life; ++i) {
        updateItem(i);
        passHeldKeys();
        PumpWaitingMessages();
        if (!*life) return 0;
        if (ResultatTestGlobal* family = getResFamille(i)) family->TraceSynthese();
        // F1, or the program's end, stops the reading: no family is read after it.
        if (getKey() == 112 || m_iStop == 1 || rt::win::Quitting()) {
            // The flag is set here too, as the key or the program's end may be what stopped the
            // loop. The previous key is stored as the hit key and 0 is returned, which tells a
            // stop from a complete reading.
            m_iStop = 1;
            if (status) status->SetHitKey(Key(Key::_PREV));
            closeSessionVCI();
            endReading();
            return 0;
        }
    }
    if (!*life) return 0;
    closeSessionVCI();
    setActiveFamily(remembered);
    endReading();
    return 1;
}

LRESULT CGlobalTestForm::KeyWhileBusy(UINT key) {
    const LRESULT result = CTestGlobalBase::KeyWhileBusy(key);
    // The base class decides first. F1 stops the reading only when its result says that the key
    // leaves, so an F1 it handles otherwise does not set the flag.
    if (key == VK_F1 && result == rt::win::KeyLeavesWhileBusy) m_iStop = 1;
    return result;
}

int CGlobalTestForm::updateItem(int index) {
    ResultatTestGlobal* family = getResFamille(index);
    assert(family != nullptr && "res_famille != NULL");
    // The assertion disappears in a build with NDEBUG; this test then keeps a missing family from
    // being used.
    if (!family) return 0;
    if (family->affiche) UpdateProgressBar(1);
    setActiveFamily(index);
    const int result = lectureZI(*family);
    refreshItem(index);
    // Checked between the two readings so that a stop does not have to wait for the faults.
    // loadItems makes the same test just after and leaves its loop.
    if (getKey() == 112 || m_iStop == 1 || rt::win::Quitting()) {
        m_iStop = 1;
        return 1;
    }
    // A zero result means that the zone gave nothing usable, so the faults of this family are not
    // asked for.
    if (result != 0) {
        setActiveFamily(index);
        lectureDefauts(*family, CFacadePVN().getModePVN() != 0 ? 4 : 3);
        refreshItem(index);
    }
    if (family->affiche) UpdateProgressBar(3);
    return result;
}

// ---------------------------------------------------------------- identification evaluation

int CGlobalTestForm::postLectureZi(Status* status, ResultatTestGlobal& family) {
    // Returns 0 when the family could not be read and 1 as soon as its ECU answered. An ECU that
    // is not recognised or does not fit the vehicle still gives 1; only the texts tell the cases
    // apart.
    DEBUG_SCOPE("CGlobalTestForm::postLectureZi");
    if (!status) {
        DebugPrintf("Probleme lecture Zi famille %s\n", family.famille.c_str());
        return 0;
    }
    StatusTestGlobal* result = answer();
    auto* liste = dynamic_cast<StatusListe*>(status);
    TypeOfCalculo* first = nullptr;
    // Only the first ECU of the answer is evaluated; any others are ignored.
    if (liste && liste->calculos.GetItemsInContainer() > 0) first = liste->calculos[0];
    CFacadePVN pvn;

    // An answer of another class, an error in either status field and an empty or null first ECU
    // are all handled as the same read failure.
    if (!liste || status->status_1 != Status::_NO_ERROR || status->status_2 != Status::_NO_ERROR || !first) {
        if (m_iStop == 1) {
            // The technician left the reading: the family was not read, which says nothing of its
            // ECU.
            DebugPrintf("Lecture Zi famille %s laissee : famille non lue\n", family.famille.c_str());
            family.laisse = 1;
            return 0;
        }
        // Elements 2 and 14 are nested: 2 is opened first and closed last, and the stored values
        // go between them.
        pvn.startTraceElement(2);
        pvn.startTraceElement(14, family.famille);
        CSentenceExpander expander;
        expander.setTextFormat(2);
        expander.clearText();
        if (pvn.getModePVN() == 3)
            expander.concatCodeStarAndSymbol(66207, "", '.', "THESAU");
        else
            expander.concatCodeStarAndSymbol(127877, family.famille, '.', "THESAU");
        pvn.storeTraceElement(34, "NOK");
        pvn.storeTraceElement(15, expander.getRawData());
        pvn.endTraceElement(14);
        pvn.endTraceElement(2);
        // pushValid looks at this list, so a family that failed here counts for the presence flag
        // of a report in mode 1.
        if (result) result->FamillesErreurZI.StringArray::Add(new std::string(family.famille));
        AppendStateText(family, m_Etat.erreur);
        family.zi_phrases = Phrases(m_Etat.erreur);
        family.erreur_zi = 1;
        return 0;
    }

    // The family's ECU answered: it is on the vehicle.
    family.present = 1;
    ListInformationZi zi;
    zi.AssignLines(first->Other_Descrs);
    if (result) result->DescripteursZI.Add(family.famille + " : " + ListInformationZi::JoinWithSpaces(zi));
    const ListString ecus = zi.GetListeC();
    const ListString vehicles = zi.GetListePV();
    const ListString engines = zi.GetListeM();
    const ListString descriptors = zi.GetListePD();
    TraceItems("Liste C", ecus);
    TraceItems("Liste PV", vehicles);
    TraceItems("Liste M", engines);
    TraceItems("Liste PD", descriptors);

    // Having no vehicle item is not enough to be unrecognised: with descriptors present the
    // reading goes on, and the empty vehicle list then matches any vehicle. The family keeps
    // present at 1, since its ECU did answer.
    if (zi.ContainsC("NEW_VERSION") ||
        (vehicles.GetItemsInContainer() == 0 && descriptors.GetItemsInContainer() == 0)) {
        AppendStateText(family, m_Etat.nonreco);
        family.zi_phrases = Phrases(m_Etat.nonreco);
        pvn.startTraceElement(2);
        pvn.startTraceElement(14, family.famille);
        CSentenceExpander expander;
        expander.setTextFormat(2);
        expander.concatCodeAndSymbol(pvn.getModePVN() == 3 ? 123988 : 66206, '.', "THESAU");
        pvn.storeTraceElement(15, expander.getRawData());
        pvn.storeTraceElement(34, "OK");
        pvn.endTraceElement(14);
        pvn.endTraceElement(2);
        return 1;
    }

    const std::string joinedEcus = ListInformationZi::JoinWithSpaces(ecus);
    // Two forms of the same items are needed: the joined one, which may hold "UNDEFINED", goes to
    // calculateur, and this one goes to the texts.
    const std::string shownEcus = ShownEcuItems(ecus);
    const std::string joinedVehicles = ListInformationZi::JoinWithSpaces(vehicles);
    const std::string joinedEngines = ListInformationZi::JoinWithSpaces(engines);
    const std::string typeCom = getVehicule() ? getVehicule()->NameOf : std::string();
    const std::string& engine = getIdentificationMoteur();
    // A list that is empty sets no condition. An engine "E1" fits an empty list or one holding
    // "E1" and fails against "E2" alone; when the vehicle's engine is not known, the engine check
    // passes.
    const bool vehicleMatches = vehicles.GetItemsInContainer() == 0 || zi.ContainsPV(typeCom);
    const bool engineMatches = engine.empty() || engines.GetItemsInContainer() == 0 || zi.ContainsM(engine);

    if (vehicleMatches && engineMatches) {
        // The descriptors and the "_SUITE" line are handed to the caller's list only when the zone
        // names an ECU. They come from matching families alone, as the mismatch path below adds
        // none.
        if (!joinedEcus.empty()) {
            family.calculateur = rt::Trim(joinedEcus);
            if (m_pDescripteurs) {
                m_pDescripteurs->Append(descriptors);
                m_pDescripteurs->StringArray::Add(new std::string(family.famille + "_SUITE"));
            }
        }
        std::string engineText;
        // A known engine is shown instead of the whole list, but only when the zone lists engines.
        // With "E1" known and "E1", "E2" listed the line shows "E1"; with none listed it shows no
        // engine.
        if (engines.GetItemsInContainer() > 0) engineText = engine.empty() ? joinedEngines : engine;
        // Assigned and not appended: a match replaces whatever the second line held, unlike the
        // state texts.
        family.zi = typeCom + " " + shownEcus + " " + engineText;
        family.code_zi = family.zi;
        family.zi_phrases.clear();
        return 1;
    }

    // The stop text ends with the items; a stop text the tree leaves empty leaves them alone,
    // without the blank after the last one nor a full stop that would end nothing.
    const bool stopText = HasText(m_Etat.arret);
    const std::string items = joinedVehicles + shownEcus + joinedEngines;
    AppendStateText(family, m_Etat.arret);
    // Searched after the stop text has been appended, since its final full stop has to make room
    // for the items. A negative result means there is none and nothing is erased.
    const int dot = StrBidi(family.zi).Find_last_bidi(".");
    if (LEXA_GlobalExternalData::gObj()->getBidi() == 0) {
        // Everything from the last full stop on is cut, then the items and a new full stop follow:
        // "Seen : ." with the items "A B " becomes "Seen : A B .".
        if (dot >= 0) family.zi.erase(static_cast<size_t>(dot));
        family.zi += items + (stopText ? "." : "");
        family.code_zi += items;
    } else {
        // Here only the full stop itself is removed, and the parts go in at the front. Each
        // insertion pushes the former ones back, so "A ", "B ", "C " before "text" give "C B A
        // text", and the new full stop then lands in front of it all.
        if (dot >= 0) family.zi.erase(static_cast<size_t>(dot), 1);
        for (const std::string* part : {&joinedVehicles, &shownEcus, &joinedEngines})
            family.zi.insert(0, *part);
        if (stopText) family.zi.insert(0, ".");
        for (const std::string* part : {&joinedVehicles, &shownEcus, &joinedEngines})
            family.code_zi.insert(0, *part);
    }
    if (!stopText) family.zi = rt::Trim(family.zi);
    family.zi_phrases = stopText ? Phrases(m_Etat.arret) + "$TL$" + items + "." : std::string();
    // The ECU is recorded on a mismatch too, but no descriptor goes to the caller's list.
    if (!joinedEcus.empty()) family.calculateur = rt::Trim(joinedEcus);
    return 1;
}

// ---------------------------------------------------------------- fault evaluation

void CGlobalTestForm::countDefauts(AllDef* faults, DefautsTestGlobal& counts) {
    // Reset before the early returns, so an empty or missing fault list yields zero for both. The
    // defauts list is not cleared here: the caller passes a fresh object.
    counts.local = 0;
    counts.global = 0;
    if (!faults || faults->GetItemsInContainer() == 0) return;
    // Only the first fault list is counted; null entries inside it are skipped.
    CalculoFlaws* first = (*faults)[0];
    if (!first || first->GetItemsInContainer() == 0) return;
    // When the first entry has the method "00" and the characterisation "Z", the whole list counts
    // as holding no fault, whatever follows it.
    if (const CodeDefault* head = (*first)[0])
        if (head->GetCodeMethode() == "00" && head->GetCaracterisation() == "Z") return;
    for (int i = 0; i < first->GetItemsInContainer(); ++i) {
        const CodeDefault* fault = (*first)[i];
        if (!fault) continue;
        const std::string& method = fault->GetCodeMethode();
        // The first letter of the method decides: "D" or "E" counts as global, and the rest, an
        // empty method included, as local. A method "D12" with the characterisation "3" adds one
        // to global and stores "D123".
        if (!method.empty() && (method[0] == 'D' || method[0] == 'E'))
            ++counts.global;
        else
            ++counts.local;
        counts.defauts.push_back(method + fault->GetCaracterisation());
    }
}

int CGlobalTestForm::postLectureDefauts(Status* status, ResultatTestGlobal& family) {
    DEBUG_SCOPE("CGlobalTestForm::postLectureDefauts");
    if (!status) {
        DebugPrintf("Probleme lecture defaut famille %s", family.famille.c_str());
        return 0;
    }
    StatusTestGlobal* result = answer();
    CFacadePVN pvn;
    const bool report = pvn.getModePVN() != 0;
    auto* read = dynamic_cast<StatusDoubleListe*>(status);
    // Both status fields and the answer's class have to be right. Otherwise the method goes past
    // this block to the error text and returns 0.
    if (read && status->status_1 == Status::_NO_ERROR && status->status_2 == Status::_NO_ERROR) {
        DefautsTestGlobal counts;
        counts.famille = family.famille;
        countDefauts(&read->defauts, counts);
        // Added even when no fault was found, so the list holds the families whose faults were
        // read and not only the faulty ones.
        if (result) result->Defauts.Add(counts);
        // The phrase differs by outcome and by whether a PVN mode is active. Its text goes to
        // defaut_local and its number to complement: with no fault and mode 0 that is "$PH$11833".
        if (counts.defauts.empty()) {
            const long phrase = report ? 128150 : 11833;
            family.defaut_local = GetDicoPhrase(phrase);
            family.complement = "$PH$" + std::to_string(phrase);
        } else {
            const long phrase = report ? 130448 : 20197;
            family.defaut_local = GetDicoPhrase(phrase);
            family.complement = "$PH$" + std::to_string(phrase);
            // fillDefaults later picks the families to read again by this list, so it has to stay
            // empty when there is no fault.
            for (size_t i = 0; i < counts.defauts.size(); ++i) {
                DebugPrintf("Defaut %d = %s\n", static_cast<int>(i), counts.defauts[i].c_str());
                family.defauts.Add(counts.defauts[i]);
            }
        }
        // The session trace keeps the faults with the labels, status and localisation that the
        // complete report gives them.
        for (int i = 0; i < read->defauts.GetItemsInContainer(); ++i)
            if (CalculoFlaws* faults = read->defauts[i]) labelFaults(*faults, true);
        return 1;
    }
    // The failure is kept in a list of its own, apart from Defauts, so that an unread family is
    // not taken for one without faults.
    if (result) result->FamillesErreurDef.StringArray::Add(new std::string(family.famille));
    family.defaut_local = GetDicoPhrase(127859);
    family.complement = "$PH$127859";
    pvn.startTraceElement(2);
    pvn.startTraceElement(14, family.famille);
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCodeAndSymbol(127859, '.', "THESAU");
    pvn.storeTraceElement(15, expander.getRawData());
    pvn.storeTraceElement(34, "NOK");
    pvn.endTraceElement(14);
    pvn.endTraceElement(2);
    return 0;
}

// ---------------------------------------------------------------- keys

bool CGlobalTestForm::isHiddenFamilyActive() const {
    const ResultatTestGlobal* family = getResFamille(getActiveItem());
    // An active item that matches no family is not hidden, so the valid key is offered as for a
    // listed family.
    return family && family->affiche == 0;
}

void CGlobalTestForm::setKeyValid() { affichageValid(isHiddenFamilyActive() ? 0 : 1); }

void CGlobalTestForm::KeysForSelection() {
    // The valid key follows the selection only in selection mode 1, and only if the caller asked
    // for that key; a negative position means it is not in the set.
    if (getSelectionMode() != 1 || !m_pRequestedKeys || m_pRequestedKeys->Find(Key::_VALID) < 0) return;
    setKeyValid();
    refreshKeys();
}

int CGlobalTestForm::pushValid() {
    StatusTestGlobal* result = answer();
    CFacadePVN pvn;
    const int mode = pvn.getModePVN();
    // Outside the PVN modes the key chooses the active family and leaves; a hidden family cannot
    // be chosen, and 0 is returned with nothing changed. In the other modes it means going on to
    // the next step, whichever family is active.
    if (mode == 0) {
        if (isHiddenFamilyActive()) return 0;
        if (result) {
            result->item_choisi = getActiveItem();
            result->SetHitKey(Key(Key::_VALID));
        }
        // Cleared along with the removal, so that the destructor does not remove the reports a
        // second time.
        m_bLectZiDone = false;
        removeReports();
        return 1;
    }
    // A new-vehicle report notes that faults or unread families were met; every family whose
    // faults were read counts, with or without faults.
    if (mode == 1 &&
        ((result && (result->FamillesErreurZI.GetItemsInContainer() > 0 || result->Defauts.GetItemsInContainer() > 0 ||
                     result->FamillesErreurDef.GetItemsInContainer() > 0)) ||
         pvn.getPresenceDefaut() == 1))
        pvn.setPresenceDefaut(1);
    if (result) result->SetHitKey(Key(Key::_NEXT));
    return 1;
}

int CGlobalTestForm::pushPrint() {
    DEBUG_SCOPE("CGlobalTestForm::pushPrint");
    std::vector<std::string>& descriptors = ZORVANE_GlobalExternalData::gObj()->getContextDescriptors();
    if (m_pDescripteurs)
        for (int i = 0; i < m_pDescripteurs->GetItemsInContainer(); ++i)
            if (const std::string* line = (*m_pDescripteurs)[i]) descriptors.push_back(*line);

    CSetPrintElement set(&FontManager::GetPrinterNormal());
    const TFont* big = &FontManager::GetPrinterBig();
    const TFont* bold = &FontManager::GetPrinterBold();
    const TFont* normal = &FontManager::GetPrinterNormal();
    CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
    set.Add(make_date_time(), big);
    set.Add(context->GetVehicleType(), big);
    // "UNDEFINED" means that no engine is known, and the heading then leaves that line out.
    if (context->GetMotorType() != "UNDEFINED") set.Add(context->GetMotorType(), big);
    set.Add(CPrintElement(" "));
    // The families the screen lists: the print and the screen tell the same.
    for (int i = 0; i < getNbFamilles(); ++i) {
        const ResultatTestGlobal* family = getResFamille(i);
        if (!family || !CGlobalTestList::IsListed(*family)) continue;
        set.Add(CPrintElement(" "));
        set.Add("    " + family->libelle, bold);
        set.Add("        " + family->zi, normal);
        // The fault lines are optional: a family whose faults were not read prints its name and
        // zone line alone.
        if (!family->defaut_local.empty()) set.Add("        " + family->defaut_local, normal);
        if (!family->defaut_distant.empty()) set.Add("        " + family->defaut_distant, normal);
    }
    Print(this, set, GetTitle(), GetSubtitle());
    // Printing may have taken the focus away. It is given back only if this window still has a
    // handle.
    if (GetHandle()) SetFocus();
    return 1;
}

int CGlobalTestForm::pushLectZI() {
    DEBUG_SCOPE("CGlobalTestForm::pushLectZI");
    // The families are read again on the first call only; later calls show the report files
    // already built.
    if (m_bLectZiDone) {
        showHTMLWindow(false);
        return 1;
    }
    // Must come before the second reading, which is given a plain pointer to the set built here.
    // This form keeps owning the set, so it has to outlive that reading.
    fillDefaults();
    // Stopped by the program's end, the second reading builds no screen.
    if (rt::win::Quitting()) return 1;
    {
        CGlobalTestLectureZI reread(this, m_pFaultyFamilies.get());
        // The vehicle, its engine and the socket are passed on before loadItems starts the
        // reading.
        reread.setIdentificationMoteur(getIdentificationMoteur());
        reread.setVehicule(getVehicule());
        reread.setPrise16Voies(getPrise16Voies());
        reread.loadItems();
        // Stopped by the program's end, the reading builds no report.
        if (rt::win::Quitting()) return 1;
        showHTMLWindow(true);
        // Set after the window has been closed, as showHTMLWindow waits for the user. The exits
        // for the program's end come earlier and leave the flag unset.
        m_bLectZiDone = true;
    }
    return 1;
}

void CGlobalTestForm::fillDefaults() {
    // Each call starts from a new set; the former one is released by the assignment.
    m_pFaultyFamilies = std::make_unique<SetOfResultatsTestGlobal>();
    lectureZiBMF();
    for (int i = 0; i < getNbFamilles(); ++i) {
        // The faulty families are copied, so the second reading works on its own objects and
        // leaves the results on the screen untouched.
        const ResultatTestGlobal* family = getResFamille(i);
        if (family && family->defauts.GetItemsInContainer() > 0)
            m_pFaultyFamilies->Add(new ResultatTestGlobal(*family));
    }
}

void CGlobalTestForm::lectureZiBMF() {
    TypeOfCar* vehicle = getVehicule();
    if (!vehicle) {
        DebugPrintf("CTestGlobalBase::lectureZI => véhicule non initialisé");
        return;
    }
    auto* request = new ParamLectureZi;
    request->m_Car.SerialNumber = vehicle->SerialNumber;
    request->m_Car.NameOf = vehicle->NameOf;
    request->m_b16Voies = getPrise16Voies();
    request->m_Calculo.Familly = "BMF";
    // The undefined accurate type addresses any ECU of the family. The reading is sent for the
    // vehicle in progress, and the method gives no result back to fillDefaults.
    request->m_Calculo.AccurateType = TypeOfCalculo::UNDEFINED;
    request->m_Calculo.TypeMoteur = getIdentificationMoteur();
    auto* card = new IdCard;
    card->caller = 1;
    card->addressee = IdCard::COMMUNICATION;
    card->request = request;
    // The list is local and Run gets its address, so the card is only reachable through it until
    // this method ends.
    List_IdCard list;
    list.Add(card);
    COM_Manager_Factory::getInstance()->Run(&list);
}

void CGlobalTestForm::showHTMLWindow(bool build) {
    DEBUG_SCOPE("CGlobalTestForm::showHTMLWindow");
    SetOfKeyWithTools keys;
    keys.Add(Key::_PREV);
    keys.Add(Key::_PRINT);
    // The window is created and shown before the report is built, so it is already on the screen
    // during the conversion.
    auto form = std::make_unique<CLectureDefautsHtmlForm>(this, &keys, "", "", "", "");
    form->Create();
    form->createHTMLControl();
    form->affichageValid(0);
    form->showWindow(1);
    form->refreshData();
    form->setKeepFocus(1);
    // Has to run before openFile, which loads the HTML file written here. With build false the
    // files of the first call are opened again.
    if (build) CLectureDefautsHtmlForm::toXml(m_sXmlReport, m_sHtmlReport, kGlobalTestTitle);
    // A failed opening is only traced: the window stays up and still waits for the user to leave
    // it.
    if (!form->openFile(m_sHtmlReport)) DebugPrintf("Erreur lors de l'ouverture du fichier");
    form->UpdateWindow();
    CacheSablier();
    CLectureDefautsHtmlForm::waitForAction(*form);
    form->setKeepFocus(0);
    // Destroyed here and not at the end of the method, so that the report window is gone before
    // the focus returns to this one.
    form.reset();
    if (GetHandle()) SetFocus();
}
