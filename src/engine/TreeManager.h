#pragma once
// The action engine's parts, from its context to its step. One engine is one MoteurSGML
// (engine/MoteurSGML.h): MContexte and Action_Do are virtual bases, so every builder and every
// reaction of an engine sees the same current cell, context, dictionary and trace.
//
//   MContexte     the engine context: the current cell (head of the walk's history), the
//                 diagnosis context, the vehicle's ECUs, the dictionary, TRACE.TXT, the ECU
//   Action_Do     the request builders of every kind of cell and the common cell actions
//   Action_React  the reactions to the answered cards, one per request code
//   TreeManager   the two dispatch tables: answered code -> reaction, cell content -> builder
//
// Builders and reactions return 1 when done and -1 on failure. Each writes its name and
// " => Begin" (and " => End") to the debug stream. Every kind of cell has its builder: a cell
// whose exec record names no request builds nothing (-1), and a content of no other kind is
// shown as a usual cell. A reaction runs only for a card of its code that holds an answer.
//
// A malformed tree (a move that needs an owner tree, a next or a previous cell that is not
// there) never stops the program: the engine keeps its current cell, writes the broken rule
// ("RefTree", "CelluleSuivante", "CellulePrecedente") to the debug stream and goes on.
#include "base/Dictionnaire.h"
#include "base/ListString.h"
#include "base/VehicleTypes.h"

#include <functional>
#include <string>
#include <vector>

class CHtmlFile;
class Contexte;
class IdCard;
class JDD_Data;
class List_IdCard;
class ListInformationZi;
class ParamInternet;
class ParamTraceEvoluee;
class ParamTestGlobal;
class SetOfKeyWithTools;
class SetOfResultatsTestGlobal;
class StatusTestGlobal;
class TestGlobal;
class Trace;
class Tree;
class TreeCell;

class MContexte {
public:
    // The flag of the engine's constructors: 0 for the most derived object (it builds the
    // virtual bases), anything else when they are built already. C++ builds a virtual base once
    // whatever the flag says; it is kept so that callers read as everywhere in the engine.
    explicit MContexte(int p_iFlag = 0);
    // A copy shares the four pointers (and the root tree) and copies the ECUs and the ECU type.
    MContexte(const MContexte& other) = default;
    MContexte& operator=(const MContexte& other) = default;
    // Destroys the two value members only: the pointed objects belong to the engine that loaded
    // them (MoteurSGML::LoadTree).
    virtual ~MContexte();

    // Steps back along the whole history, then deletes the root tree. The current cell is null
    // afterwards: the caller sets a new one.
    void PopAllTrees();

    TreeCell* Current_Cell = nullptr;  // the cell the engine stands on
    class Contexte* Context = nullptr; // the diagnosis context
    SetOfCalculo Calculos;             // the vehicle's ECUs
    TDictionnaire* Dico = nullptr;     // the phrase dictionary
    class Trace* Trace = nullptr;      // TRACE.TXT
    TypeOfCalculo Current_Calculo;     // the ECU the cells work on
    // The tree at the bottom of the stack; every other loaded tree belongs to one of its cells
    // (or to a cell of a tree that does). Null when the engine loaded nothing.
    Tree* Root_Tree = nullptr;

protected:
    // Moves that keep the current cell when the tree does not allow them; each writes the
    // broken rule to the debug stream. The cell reached becomes the current cell.
    //   forward with the answer given ("Not used" when the cell asks none)
    TreeCell* MoveNext(const std::string& p_sAnswer);
    //   one step back (over the cells passed unseen); null when the cell has no previous cell
    TreeCell* MoveBack();
    // Writes a line and an empty line to TRACE.TXT.
    void TraceLine(const std::string& p_sLine);

    // A walk back that the engine carries on forward, unseen (a fault list whose faults were all
    // opened, a cell passed unseen): set while the back pass of a cell runs, and while the forward
    // pass of the cell it carried on to runs; a move forward meanwhile notes the cell it reached.
    bool m_bCarryingBack = false;
    TreeCell* m_pCarriedTo = nullptr;
    // The last step back reached its cell from a later cell of the same tree (the road past it),
    // not out of a tree that cell loaded; a move forward clears it.
    bool m_bBackWithinTree = false;
    // The writing cell a carried walk stopped on: its question is shown, the write not yet made.
    TreeCell* m_pWriteAsked = nullptr;
};

class Action_Do : public virtual MContexte {
public:
    explicit Action_Do(int p_iFlag = 0);
    ~Action_Do() override;

    // ------------------------------------------------------------ common cell actions

    // Appends a tree-title card with a copy of the lines: 1, -1 without current cell.
    // Also notes the lines as the titles shown from now on (m_ShownTitles).
    int PushTitleCard(List_IdCard* p_pList, const ListString& p_Titles);
    // Whether an answer of the current cell leads straight to a cell of this tree whose content
    // writes into the vehicle; the history and the cells are left as they are.
    bool AnswerWrites();
    // The question shown instead of the write when a walk back carried on to a cell whose content
    // writes into the vehicle: F3 makes the write, F4 goes on without it, F1 steps back. 1, -1
    // without current cell or content.
    int AskBeforeWrite(List_IdCard* p_pList);
    // The type and the answer of the last question cell of the history: 1 found, 0 none.
    int GetPreviousAnswer(std::string& p_sType, std::string& p_sAnswer);
    // 1 when the name is a menu tree already open further back in the history.
    int IsMenuCell(const std::string& p_sTreeName, const TreeCell* p_pCell);
    // Unwinds every tree; the given cell (first cell of a new root tree) becomes the current cell.
    void ReplaceTreeStack(TreeCell* p_pFirst);
    // Loads the tree as the only tree; without applicable first cell the stack stays.
    void LoadSubTree(const std::string& p_sName, int p_iOpenFlag);
    // Loads the tree under the current cell and enters it: 1, -1 on failure.
    int LoadTreeFile(const std::string& p_sName, int p_iKind);

    // The name of the last tree loaded by the engine (root tree, menu trees, tree files).
    std::string Last_Tree_Name;

    // ------------------------------------------------------------ usual, title and menu cells
    int Usual_TreatFirst(List_IdCard* p_pList, int p_bWithKeys, int p_bKeepAnswerKeys);
    int Usual_TreatSecond();
    int Menu_TreatFirst(List_IdCard* p_pList);
    int Menu_TreatSecond(List_IdCard* p_pList);

    // ------------------------------------------------------------ fault cells
    // The text of the previous significant cell of the history, appended to the list.
    void FormerComments(ListString* p_pLines);

    // ------------------------------------------------------------ builders of the other cells
    int Exec_Treat_LectureZiFirst(List_IdCard* p_pList);
    int Exec_TreatDefFirst(List_IdCard* p_pList);
    int Exec_TreatEffDefFirst(List_IdCard* p_pList);
    int Exec_Treat_LectureZiFlashFirst(List_IdCard* p_pList);
    int Exec_Treat_LectureParamFirst(List_IdCard* p_pList);
    int Exec_Treat_TestActFirst(List_IdCard* p_pList);
    int Exec_Treat_ExecFuncAppliFirst(List_IdCard* p_pList);
    int Exec_Treat_TelecodageFirst(List_IdCard* p_pList);
    int Exec_Treat_TestGlobalFirst(List_IdCard* p_pList);
    int Exec_Treat_TestGlobalPVNFirst(List_IdCard* p_pList);
    int Exec_Treat_IdentificationFirst(List_IdCard* p_pList);
    int Exec_Treat_MesureAutonomeFirst(List_IdCard* p_pList);
    int Exec_TreatTelecodagePR(List_IdCard* p_pList);
    int Exec_Treat_TchgtCalcDistance(List_IdCard* p_pList);

    int Exec_Treat_LectureZiSecond(List_IdCard* p_pList);
    int Exec_TreatDefSecond(List_IdCard* p_pList);
    int Exec_TreatEffDefSecond(List_IdCard* p_pList);
    int Exec_Treat_TestGlobalSecond(List_IdCard* p_pList);
    int Exec_Treat_TestGlobalPVNSecond(List_IdCard* p_pList);
    int Exec_Treat_IdentificationSecond(List_IdCard* p_pList);
    int Exec_Treat_MesureAutonomeSecond(List_IdCard* p_pList);
    int Exec_Treat_TestActSecond(List_IdCard* p_pList);
    int Exec_Treat_ExecFuncAppliSecond(List_IdCard* p_pList);
    int Exec_Treat_TelecodageSecond(List_IdCard* p_pList);
    int Exec_Treat_LectureParamSecond(List_IdCard* p_pList);
    int Exec_Treat_TchgtCalcDistanceSecond(List_IdCard* p_pList);

    int Exec_TreatAjoutContexte(List_IdCard* p_pList);
    int Exec_TreatTrace(List_IdCard* p_pList);
    int Exec_TreatImprimTrace(List_IdCard* p_pList);
    int Exec_TreatLangueTrace(List_IdCard* p_pList);
    int Exec_TreatVisuMemoTEP(List_IdCard* p_pList);
    int Exec_Treat_LanceZAVUZEVFirst(List_IdCard* p_pList);
    int Exec_Treat_EtatSymptomeZAVUZEVFirst(List_IdCard* p_pList);
    int Exec_Treat_LanceInet(List_IdCard* p_pList);
    int Exec_Treat_LancePVN(List_IdCard* p_pList);
    int Exec_Treat_LanceTestBatterie(List_IdCard* p_pList);
    int Exec_Treat_MAJNomInterneCOM(List_IdCard* p_pList, const std::string& p_sNomInterne);
    int Exec_Treat_Majdistance(List_IdCard* p_pList);
    int Exec_TreatSaisieIdPDV(List_IdCard* p_pList);
    int Exec_TreatSaisieIdClient(List_IdCard* p_pList);
    int Exec_TreatChoixPaysFirst(List_IdCard* p_pList, const StringArray& p_Pays);
    int Exec_TreatHTMLFileFirst(List_IdCard* p_pList, const CHtmlFile* p_pPage);
    int Exec_TreatDemandeAssistance(List_IdCard* p_pList, const std::string& p_sType);
    int Exec_TreatFicheQualiteSaisie(List_IdCard* p_pList);
    int Exec_TreatFicheQualiteAcces(List_IdCard* p_pList);
    int Exec_TreatSurequipement(List_IdCard* p_pList, const std::string& p_sOperation, const std::string& p_sLcdv);
    int Exec_TreatSurequipementSecond(List_IdCard* p_pList, const std::string& p_sOperation,
                                      const std::string& p_sLcdv);
    int Exec_TreatEcranInfo(List_IdCard* p_pList);
    int Exec_TreatTelecodageConfig(List_IdCard* p_pList);
    int Exec_Treat_LanceMPMGraphiques(List_IdCard* p_pList);

    int Exec_Treat_LanceZAVUZEVSecond(List_IdCard* p_pList);
    int Exec_Treat_LanceInetSecond(List_IdCard* p_pList);
    int Exec_Treat_LancePVNSecond(List_IdCard* p_pList);
    int Exec_Treat_LanceMPMGraphiquesSecond(List_IdCard* p_pList);
    int Exec_Treat_LanceTestBatterieSecond(List_IdCard* p_pList);
    int Exec_TreatEcranInfoSecond(List_IdCard* p_pList);
    int Exec_TreatTelecodageConfigSecond(List_IdCard* p_pList);
    int Exec_TreatChoixPaysSecond(List_IdCard* p_pList, const StringArray& p_Pays);
    int Exec_TreatHTMLFileSecond(List_IdCard* p_pList, const CHtmlFile* p_pPage);

    // The four steps of a measurement-graph cell, each one code-106 card (always 1), their
    // second-pass twins, and the wait display that goes with them.
    int Exec_Treat_SelectionMPMGraphiques(List_IdCard* p_pList);
    int Exec_Treat_AcquisitionMPMGraphiques(List_IdCard* p_pList);
    int Exec_Treat_RestitutionMPMGraphiques(List_IdCard* p_pList);
    int Exec_Treat_ListGraphMPMGraphiques(List_IdCard* p_pList);
    int Exec_Treat_SelectionMPMGraphiquesSecond(List_IdCard* p_pList);
    int Exec_Treat_AcquisitionMPMGraphiquesSecond(List_IdCard* p_pList);
    int Exec_Treat_RestitutionMPMGraphiquesSecond(List_IdCard* p_pList);
    int Exec_Treat_ListGraphMPMGraphiquesSecond(List_IdCard* p_pList);
    void PushMPMWaitCard(List_IdCard* p_pList);

    // ------------------------------------------------------------ global tests
    // The results of the vehicle's families for a global-test screen: the families the
    // communication manager gives (refreshed when asked), kept and hidden by the test's dynamic
    // families, each with its label; the picture path for the global test, a debug line for the
    // PVN one.
    void BuildFamilyResults(const std::string& p_sType, int p_iSerial, int p_iSocket16, int p_iRefresh,
                            const TestGlobal& p_Test, SetOfResultatsTestGlobal& p_Results, int p_bPvn);
    // The keys of a global-test request: PREV, RESTART, PRINT, LECTZI, then VALID with dynamic
    // families and ZAVUZEV when the function part offers it for this vehicle.
    void AddTestGlobalKeys(const TestGlobal& p_Test, SetOfKeyWithTools& p_Keys);
    // The zone element a global test pushed: dropped when it is there (withdraw), or put in
    // place of the one there (replace).
    void WithdrawTestGlobalZi(TestGlobal& p_Test);
    void ReplaceTestGlobalZi(TestGlobal& p_Test, const ListString& p_Descrs, const ListString& p_Distants);

protected:
    // The menu-return check after a move: when the new cell's tree is a menu tree open further
    // back, a title card with no line and that menu loaded afresh as the only tree. 1 when it
    // reloaded, else 0.
    int MenuReturnCheck(List_IdCard* p_pList, int p_iOpenFlag);
    // The menu-return check after a step back: as MenuReturnCheck (open flag 0), the pending
    // step back left out of the test. 1 when it reloaded, else 0.
    int BackMenuReturnCheck(List_IdCard* p_pList);
    // The menu-level open flag: 1 when the current cell's tree is of kind 6 or 7.
    int MenuLevelFlag() const;
    // Copies the title lines of the previous cell's tree into the current cell's tree.
    void CopyPreviousTitles();
    // The titles of the tree that F5 (the complementary menu) or F2 (the Internet tree) opened:
    // the complementary menu is no part of the tree it was opened from and goes by its own title
    // (its menu's, the screen's header holding no tree title), the Internet tree under the
    // previous tree's.
    void KeepTitlesOfOpenedTree(List_IdCard* p_pList, int p_iKey);
    // Reads the current cell's content when it has none: the loader's result, 1 when it had one.
    // A content that fails to read is dropped, so that the next step tries again.
    int ReadCurrentContent();
    // The Internet-access request (code 51) that a validated connection screen of that
    // functionality sends, its texts taken from the VIN, the vehicle, the current ECU and the
    // current cell's coding and download payloads; null for a functionality that sends none.
    ParamInternet* NewInternetRequest(int p_iCode, const std::string& p_sVin);
    // The session-trace request (code 20) of the trace file, with the VIN, mileage, serial number
    // and DAM flag of the context (empty and 0 without one); no end flag set.
    ParamTraceEvoluee* NewMemoTraceRequest() const;
    // The title lines of the last title card pushed: those the screen shows.
    ListString m_ShownTitles;
};

class Action_React : public virtual Action_Do, public virtual MContexte {
public:
    explicit Action_React(int p_iFlag = 0);
    ~Action_React() override;

    int React_To_DisplayTreeTitle(List_IdCard* p_pList);
    int React_To_DisplayBigTitle(List_IdCard* p_pList);
    // Also counts the answer taken (m_iUsualAnswersTaken) and tells whether its key moved the road
    // (m_bUsualAnswerMoved): 0 when the same cell stands after it, to be shown again.
    int React_To_DisplayUsualCells(List_IdCard* p_pList);
    // The same for a menu's answer.
    int React_To_DisplayMenu(List_IdCard* p_pList);

    int React_To_Saisie(List_IdCard* p_pList);
    int React_To_ContexteItemsMin(List_IdCard* p_pList);
    int React_To_ContexteItemsType(List_IdCard* p_pList);
    int React_To_LectureZi(List_IdCard* p_pList);
    int React_To_LectureZiFlash(List_IdCard* p_pList);
    int React_To_LectureParam(List_IdCard* p_pList);
    int React_To_TestAct(List_IdCard* p_pList);
    int React_To_ExecFuncAppli(List_IdCard* p_pList);
    int React_To_Telecodage(List_IdCard* p_pList);
    int React_To_ZAVUZEV(List_IdCard* p_pList);
    int React_To_LanceInet(List_IdCard* p_pList);
    int React_To_LancePVN(List_IdCard* p_pList);
    int React_To_LanceTestBatterie(List_IdCard* p_pList);
    int React_To_Branchement(List_IdCard* p_pList);
    int React_To_Internet(List_IdCard* p_pList);
    int React_To_TchgtFileDownload(List_IdCard* p_pList);
    int React_To_TelechargementCalc(List_IdCard* p_pList);
    int React_To_TelechargementCalcFIAT(List_IdCard* p_pList);
    int React_To_TelechargementCalcMMC(List_IdCard* p_pList);
    int React_To_TchgtCalc(List_IdCard* p_pList);
    int React_To_TelechargementCalcMult(List_IdCard* p_pList);
    int React_To_MAJNomInterneCOM(List_IdCard* p_pList);
    int React_To_GestionComp(List_IdCard* p_pList);
    int React_To_CalcGetInfo(List_IdCard* p_pList);
    int React_To_CalcGetInfoMMC(List_IdCard* p_pList);
    int React_To_CalcGetInfoFIAT(List_IdCard* p_pList);
    // The part of the FIAT (variant 1) and MMC (variant 2) identity answers that leads on: the
    // communication-error notification, or the PR-code entry. The caller removes the card.
    int React_To_CalcGetInfoVeh(int p_iVariant, const IdCard* p_pCard, List_IdCard* p_pList);
    // The FIAT (variant 1) and MMC (variant 2) downloads: their result word, the link released.
    int React_To_TelechargementCalcVeh(int p_iVariant, List_IdCard* p_pList);
    // The end of a download: the trace screen on RESTART, else the download-result test.
    int FinTchgtCalc(List_IdCard* p_pList, int p_iKey, int p_iStatus, float p_fValue);
    // The label of a server mnemonic: the engine database's, else its full mnemonic, else empty.
    std::string GetLibelleMnemo(std::string p_sMnemo);
    int React_To_LectDef(List_IdCard* p_pList);
    int React_To_EffDef(List_IdCard* p_pList);
    int React_To_MemoTrace(List_IdCard* p_pList);
    int React_To_EvolPrintTrace(List_IdCard* p_pList);
    int React_To_SaisieInfoIdPdv(List_IdCard* p_pList);
    int React_To_SaisieInfoIdClient(List_IdCard* p_pList);
    int React_To_DemandeAssistance(List_IdCard* p_pList);
    int React_To_FicheQualite(List_IdCard* p_pList);
    int React_To_TraceLangue(List_IdCard* p_pList);
    int React_To_ChoixPays(List_IdCard* p_pList);
    int React_To_HTMLFile(List_IdCard* p_pList);
    int React_To_TestGlobal(List_IdCard* p_pList);
    int React_To_TestGlobalPvn(List_IdCard* p_pList);
    int React_To_AffLectureDef(List_IdCard* p_pList);
    int React_To_AffMemoTEP(List_IdCard* p_pList);
    int React_To_IdentificationVehicule(List_IdCard* p_pList);
    int React_To_OptionsAuxiliaires(List_IdCard* p_pList);
    // The end of a vehicle identification: the IDENTIFICATION element pushed and the walk on.
    int Finalisation_Identification(List_IdCard* p_pList);
    int React_To_SaisieInfosPR(List_IdCard* p_pList);
    int React_To_TelecodagePR(List_IdCard* p_pList);
    int React_To_TelecodagePR_MMC(List_IdCard* p_pList);
    int React_To_GetRefHard_Soft(List_IdCard* p_pList);
    int React_To_GetRefHard_Soft_MMC(List_IdCard* p_pList);
    int React_To_TelecodageConfig(List_IdCard* p_pList);
    int React_To_LireJDD(List_IdCard* p_pList);
    int React_To_AfficherJDD(List_IdCard* p_pList);
    int React_To_Notification(List_IdCard* p_pList);
    int React_To_LanceMPMGraphiques(List_IdCard* p_pList);

    // The usual cells' and menus' answers that the engine took (their cards removed), and whether
    // the key of the last one moved the road: another cell, a tree entered, the start, the system
    // diagnosis.
    int m_iUsualAnswersTaken = 0;
    int m_bUsualAnswerMoved = 0;
    // The answer of the Internet access of an FIAT (variant 1) or MMC (variant 2) download: the
    // download request on success, else the move the key asks and the link released.
    void React_To_InternetVeh(int p_iVariant, List_IdCard* p_pList, int p_iResult, int p_iKey, int p_iDownloadType,
                              int p_iCode);

    // Compares the identification zone of the first ECU of the list with the vehicle and the
    // current ECU: the zone descriptors to push, the remote faults, the information text of a
    // mismatch, and the engine, ECU and vehicle flags (the caller chooses their starting values).
    void ExtractZiInfo(ConfigZi& p_Config, ListString& p_Descrs, ListString& p_Distants, std::string& p_sInfo,
                       int& p_iMotor, int& p_iEcu, int& p_iVehicle);

    // The zone description of a family in a global-test answer's lines ("FAM : $C$A|B $PV$X"):
    // the items of the first line of that family (exact name); empty without one. With the
    // trace flag, the lines examined go to the debug stream as the PVN test writes them.
    static ListInformationZi FamilyZiDescription(const std::string& p_sFamily, const ListString& p_Lines, int p_bTrace);
    // 1 when a description stands for no recognised ECU: "NEW_VERSION" among its ECU names, or
    // neither versions nor descriptors.
    static int IsDegradedZi(const ListInformationZi& p_Description);
    // The options of the answer's lines: after the first "$PO$" of a line up to a blank, cut at
    // "|", trimmed, empty ones dropped.
    static ListString TestGlobalOptions(const ListString& p_Lines);
    // The result line of each shown family: label, zone, local and remote faults; "> " before
    // the family chosen with VALID (its position among all the results).
    static ListString TestGlobalSynthesis(const TestGlobal& p_Test, int p_iKey, int p_iChosen);
    // Records an answer in the cell and the diagnosis context (results, options, families and
    // their states, ZAVUZEV availability) and gives the zone descriptors of the hidden families.
    // 1 when every family was read and recognised, else 0.
    int EvaluateTestGlobal(const StatusTestGlobal& p_Answer, TestGlobal& p_Test, const ParamTestGlobal& p_Request,
                           ListString& p_Hidden);
    // VALID on the family at that position: its zones (and its context families') pushed, the
    // tree of its dynamic family and its label.
    void EnterChosenFamily(TestGlobal& p_Test, int p_iChosen, const ListString& p_Hidden, std::string& p_sTree,
                           std::string& p_sLabel);

    // One event of a fault journal as its screen shows it: the index of its record in the journal
    // read, and its text.
    struct JournalEventShown {
        size_t index = 0;
        std::string text;
    };
    // The events of a journal read for the fault-reading cell that its screen shows, in the
    // screen's order: in the first layout those of the current ECU's family whose code the cell
    // documents, each appearance followed by its disappearance; in the second those whose family
    // is known.
    std::vector<JournalEventShown> JournalEventsShown(const JDD_Data& p_Journal);
    // The internal name of the vehicle in hand, which names the texts of its journals' events.
    std::string VehicleInternalName() const;

protected:
    // The restart request of a screen: "$PH$61112" to TRACE.TXT and the session-trace card
    // (code 20) with its restart flag set.
    void PushRestartCard(List_IdCard* p_pList);
    // The session-trace card (code 20) with its restart flag set, nothing written to TRACE.TXT.
    void PushMemoTraceCard(List_IdCard* p_pList);
    // The download-result test of the current download cell with a status and a value: the
    // test's branch, the cell shown again without its answer keys, or the walk on.
    void DownloadResultTest(List_IdCard* p_pList, int p_iStatus, float p_fValue);
    // The key of a new-vehicle preparation or battery-test answer (the code): a restart, a step
    // back (with the menu return), or the walk on.
    int ReactToPreparationKey(List_IdCard* p_pList, int p_iCode);
    // The key that answered a screen card (the code): a restart, a step back (with the menu
    // return), or the walk on, after which `p_AfterNext` runs (when given); the card's answer goes.
    int ReactToScreenKey(List_IdCard* p_pList, int p_iCode, int p_iKey, const std::function<void()>& p_AfterNext = {});
    // The identification zones that an actuator test or a function answered for its session's
    // ECU: the current ECU named when it was not, the zones pushed on the context.
    void PushSessionZones(const std::string& p_sEcu, const SetOfCalculo& p_Ecus);
    // A fault chosen on the fault-result screen: its tree opened, the fault grey and selected.
    void ChooseFault(List_IdCard* p_pList, int p_iItem);
    // The walk on after a remote operation or a coding configuration: forward ("Not used"); a
    // cell of a menu tree open further back reloads that menu, no cell leaves by a step back.
    void GoOnAfterRemote(List_IdCard* p_pList);
    // The test's NO branch on a "TEST" cell (a menu tree open further back reloaded, no cell
    // leaves by a step back), a step back on any other cell.
    void FollowTestAfterRemote(List_IdCard* p_pList);
    // The key of a failed remote operation, with its "Echec Requete QLM" debug line: a restart,
    // the walk on after VALID (the test's NO branch, or GoOnAfterRemote), a step back after PREV;
    // any other key does nothing.
    void ReactToRemoteFailure(List_IdCard* p_pList, int p_iKey, bool p_bFollowTest);
    // A tree named by a screen answer, unrolled: a menu tree reloaded with a title card with no
    // line, else the tree file loaded with the title as its one title line (a step back pending
    // when it cannot be loaded).
    void UnrollTree(List_IdCard* p_pList, const std::string& p_sName, const std::string& p_sTitle);
    // The end of a screen answer after the caller's forward move: a step back after PREV (with
    // the menu return), a restart after RESTART; the answered card of that code removed.
    int EndKeyedAnswer(List_IdCard* p_pList, int p_iCode, int p_iKey);
    // The over-equipment record of the VIN and equipment code written, a refusal told, the walk on.
    void RecordOverEquipment(const std::string& p_sVin, const std::string& p_sLcdv);
};

class TreeManager : public Action_React {
public:
    explicit TreeManager(int p_iFlag = 0);
    // Starts an engine on a copy of another engine's context.
    TreeManager(const MContexte& p_Contexte, int p_iFlag);
    ~TreeManager() override;

    // Runs the reaction of every answered request code, in the table's order: 1, 0 when the
    // content of the (new) current cell cannot be read, -1 without current cell.
    int React_To_Status(List_IdCard* p_pList);
    // Builds the requests of the current cell: the chosen builder's result, or 1 / -1.
    int Do_Cell(List_IdCard* p_pList);
    // Moves on from a cell that builds nothing: forward, else one step back. 1 moved, -1 not.
    int SkipToNextCell();

private:
    int DoCellForward(List_IdCard* p_pList);
    int DoCellBack(List_IdCard* p_pList);
    int Launch(List_IdCard* p_pList);
};
