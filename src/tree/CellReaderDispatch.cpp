// The dispatch of a cell body: each line is matched against the tags a body may hold, in a fixed
// order (a tag that begins another is tested first), and handed to its reader. The small one-line
// elements are read here; "<partdiag" sections are kept or skipped by their applicability.
#include "tree/ExecTextualMethods.h"

#include "base/Applic.h"
#include "base/DebugPrintf.h"
#include "base/StringTripperParams.h"
#include "cards/LectPar.h"
#include "cards/TestAct.h"
#include "cards/UsualDisplay.h"
#include "runtime/text.h"
#include "tree/ApplicLoader.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/DtdVersion.h"
#include "tree/Exec.h"
#include "tree/MesureAutonome.h"

#include <memory>
#include <string>

namespace {
void Trace(const std::string& text) { DebugPrintf("%s\n", text.c_str()); }

// Reading the body one tag at a time; the collected sheet receives the paragraphs and lists.
class BodyReader {
public:
    // The reader, the content and the context are borrowed. The line index stays in the reader, so
    // the element readers called on it and this class advance the same position.
    BodyReader(Exec_Textual_Methods& reader, TCellContent& content, Contexte* context, TDictionnaire** dico, int isRES)
        : r(reader), c(content), m_pContexte(context), m_ppDico(dico), m_iIsRES(isRES) {}

    // Paragraphs and lists gather here in reading order. Load hands the sheet to the content after
    // the last line, so a body that fails leaves the content's text as it was, although other
    // parts may already be set.
    TFormatSheet Sheet;
    // The number of "<partdiag" sections now open. PartDiag raises it and the "</partdiag" line of
    // a kept section lowers it.
    int Depth = 0;

    // Reads the element on the current line: 1 handled, 0 not a tag of a body, -1 failed.
    int Element();

private:
    int Starts(const char* prefix) const {
        SGMLTextMultiLine* block = r.GetBlock();
        return block && block->LineStartsWith(r.GetIndex(), prefix);
    }
    // Gives an empty string instead of null, so the attribute readers can take the result as it
    // is.
    const char* Line() const {
        SGMLTextMultiLine* block = r.GetBlock();
        const char* line = block ? block->GetLine(r.GetIndex()) : nullptr;
        return line ? line : "";
    }
    int Count() const { return r.GetBlock() ? r.GetBlock()->GetNbLines() : 0; }
    // The attributes read between quotes take their value from the second character after their
    // "=": one written without its quotes is read cut short, which the debug trace tells.
    void CheckQuoted(const char* name) const {
        // This only reports: the element is still read and the body does not fail for it. With
        // link="abc" the character after "=" is a quote and nothing is traced; with link=abc it is
        // "a" and the line is traced.
        const std::string line = Line();
        const size_t at = line.find(name);
        if (at == std::string::npos) return;
        // The search starts after the name, so blanks between the name and its "=" are accepted.
        const size_t equal = line.find('=', at + std::char_traits<char>::length(name));
        if (equal == std::string::npos || (equal + 1 < line.size() && line[equal + 1] == '"')) return;
        Trace(std::string("Attribut ") + name + " sans guillemets, valeur mal lue : " + line);
    }
    void Next() { r.SetIndex(r.GetIndex() + 1); }
    // Past the opening line, the closing line must follow; then past it.
    int Closing(const char* end) {
        // Called with the index still on the opening line, so it suits elements of exactly two
        // lines. Attributes must be read before the call, because Line() gives another line
        // afterwards.
        if (r.GetIndex() >= Count()) return -1;
        Next();
        if (!r.CheckTag(*r.GetBlock(), r.GetIndex(), end)) return -1;
        Next();
        return 1;
    }
    // A tag refused under the configured version: the box, and the body fails.
    static bool Refused(const char* tag, int refusedUnder) {
        // The test is an equality: a tag is refused under one version and accepted under the
        // others. "<telecodage>" is refused under 1 and "<confpvn>" under 0, though both go to the
        // same reader.
        const int version = GetDtdVersion();
        if (version != refusedUnder) return false;
        ShowDtdTagError(tag, version);
        return true;
    }
    void ManyWarning(const char* what) {
        r.Write(std::string("SGML PART MANY ") + what + " WITH CORRECT APPL");
        r.Write(std::string("THE FORMER ") + what + " AVAILABLE IS DESTROYED");
        r.Write("WARNING THE DOCUMENTATION IS FALSE");
    }

    int LectureParam(const char* tag, int refusedUnder, int kind);
    int FuncAppli(const char* tag, int refusedUnder, int kind);
    int Telecodage(const char* tag, int refusedUnder);
    int TestActionneur(const char* tag, int refusedUnder);
    int TraceMarker();
    int PartDiag();

    Exec_Textual_Methods& r;
    TCellContent& c;
    Contexte* m_pContexte;
    TDictionnaire** m_ppDico;
    int m_iIsRES;
};

// Serves three tags that share one slot of the content; kind tells them apart: 1 for
// "<lectureparam", 2 for "<mpm", 3 for "<tchgtcalclocal".
int BodyReader::LectureParam(const char* tag, int refusedUnder, int kind) {
    Trace(std::string("IN  : Balise ") + tag);
    if (Refused(tag, refusedUnder)) return -1;
    Exec& exec = c.ExecDatas;
    if (!exec.LectPar) {
        exec.LectPar = std::make_unique<LectPar>();
        exec.LectPar->m_eTypeOperation = kind;
    } else {
        r.Write("SGML PART MANY LECT PAR WITH CORRECT APPL");
        r.Write("THE FORMER LECT PAR AVAILABLE IS DESTROYED");
        r.Write("WARNING THE DOCUMENTATION IS FALSE");
    }
    // The loader's 0 counts as a failure too. The slot was filled beforehand, so after a failure
    // the content still owns a partly read object.
    if (r.LoadLectureParam(exec.LectPar.get()) <= 0) return -1;
    Trace(std::string("OUT  : Balise ") + tag);
    return 1;
}

int BodyReader::FuncAppli(const char* tag, int refusedUnder, int kind) {
    Trace(std::string("IN  : Balise ") + tag);
    if (Refused(tag, refusedUnder)) return -1;
    Exec& exec = c.ExecDatas;
    // The three function tags share this slot, so a second one in the same body fails it, whatever
    // its kind.
    if (exec.ExecFuncAppli) return -1;
    exec.ExecFuncAppli = std::make_unique<ExecFuncAppli>(kind);
    if (r.LoadExecFuncAppli(exec.ExecFuncAppli.get(), m_ppDico, m_iIsRES) <= 0) return -1;
    Trace(std::string("OUT : Balise ") + tag);
    return 1;
}

int BodyReader::Telecodage(const char* tag, int refusedUnder) {
    Trace(std::string("IN  : Balise ") + tag);
    if (Refused(tag, refusedUnder)) return -1;
    Exec& exec = c.ExecDatas;
    // A repeated element gives a warning and is then read into the object already held; the body
    // goes on.
    if (!exec.EnvTelecodage)
        exec.EnvTelecodage = std::make_unique<EnvTelecodage>();
    else
        ManyWarning("TELECODAGE");
    if (r.LoadTelecodage(exec.EnvTelecodage.get(), m_ppDico, m_iIsRES) <= 0) return -1;
    Trace(std::string("OUT : Balise ") + tag);
    return 1;
}

int BodyReader::TestActionneur(const char* tag, int refusedUnder) {
    Trace(std::string("IN  : Balise ") + tag);
    if (Refused(tag, refusedUnder)) return -1;
    Exec& exec = c.ExecDatas;
    if (!exec.TestAct)
        exec.TestAct = std::make_unique<TestAct>();
    else
        ManyWarning("TEST ACT");
    if (r.LoadTestActionneur(exec.TestAct.get(), m_ppDico, m_iIsRES) <= 0) return -1;
    // Comes after the load because it looks at the parameter text the load has just read.
    WarnTestActionneurDtd(exec.TestAct->param.text);
    Trace(std::string("OUT : Balise ") + tag);
    return 1;
}

int BodyReader::TraceMarker() {
    c.m_bTrace = 1;
    std::string type;
    pStringTripperParams->ExtractParam(Line(), "type", type, " >");
    // The error flag belongs to the shared parser object, so it is tested right after the
    // extraction it reports on.
    if (pStringTripperParams->m_iErreur) return -1;
    if (type == "DEBUT")
        c.m_nEtat = 1;
    else if (type == "FIN")
        c.m_nEtat = 0;
    else
        return -1;
    return Closing("</trace");
}

// Decides whether a section is read or skipped. A section that applies is not read here: the
// method returns after the "</appl" line and the main loop reads what follows as ordinary elements
// until it meets "</partdiag".
int BodyReader::PartDiag() {
    Next();
    ++Depth;
    // The applicability block is compulsory and must be the first thing in the section.
    if (!Starts("<appl")) return -1;
    Applic applic;
    ApplicLoader loader;
    // The loader has a line index of its own, so the position is handed over before the load and
    // taken back after it. Without the second step the block's lines would be read again as
    // elements.
    loader.SetIndex(r.GetIndex());
    if (loader.Load(r.GetBlock(), &applic) < 0) return -1;
    r.SetIndex(loader.GetIndex());
    // Without a context only a section without conditions applies.
    const int applies = m_pContexte ? applic.IsSatisfiedBy(m_pContexte) : applic.IsEmpty();
    if (applies) {
        // An autonomous measure must be the last element of its section: anything but the closing
        // line after it fails the body. That line is left in place so that Element lowers Depth.
        if (!Starts("<mesuautonome")) return 1;
        c.ExecDatas.MesuAutonome = std::make_unique<MesureAutonome>();
        if (r.LoadMesuAutonome(c.ExecDatas.MesuAutonome.get()) <= 0) return -1;
        // The section's closing line is read next, as any other.
        return Starts("</partdiag") ? 1 : -1;
    }
    // Skip the whole section, the sections nested in it included.
    const int target = Depth - 1;
    do {
        if (r.GetIndex() >= Count()) return -1;
        if (Starts("<partdiag"))
            ++Depth;
        else if (Starts("</partdiag"))
            --Depth;
        Next();
    } while (Depth != target);
    return 1;
}

// Since tags are matched by their beginning, the longer of two similar tags has to come first:
// "<testactionneurs" before "<testactionneur", "<telecodagemanuel" before "<telecodage",
// "<mpmgraphiques" before "<mpm". "<par>" is matched with its ">" and so does not catch
// "<partdiag".
int BodyReader::Element() {
    Exec_Textual_Methods& m = r;
    // A loader's 0 becomes -1 here and in the similar lines below, because 0 from this method
    // means an unknown tag, which the caller skips without failing.
    if (Starts("<ajoutcontexte")) return m.LoadAjoutContexte(&c.AjoutContexte, m_ppDico) < 1 ? -1 : 1;
    if (Starts("<par>")) return m.LoadParSheet(Sheet, m_ppDico) < 1 ? -1 : 1;
    if (Starts("<exec")) return m.LoadExec(&c.ExecDatas, m_ppDico) < 1 ? -1 : 1;
    if (Starts("<lectureparam")) return LectureParam("<lectureparam>", 1, 1);
    if (Starts("<tchgtcalclocal")) return LectureParam("<tchgtcalclocal>", 0, 3);
    if (Starts("<vide>")) {
        c.Vide = 1;
        return Closing("</vide");
    }
    if (Starts("<lance")) return m.LoadLance(c) < 1 ? -1 : 1;
    if (Starts("<visumemotep")) {
        c.VisuMemoTep = 1;
        return Closing("</visumemotep");
    }
    if (Starts("<telecodagemanuel")) return FuncAppli("<telecodagemanuel>", 0, 1);
    if (Starts("<apprentissage")) return FuncAppli("<apprentissage>", 0, 2);
    if (Starts("<operationspecifique")) return FuncAppli("<operationspecifique>", 0, 3);
    if (Starts("<telecodage")) return Telecodage("<telecodage>", 1);
    if (Starts("<confpvn")) return Telecodage("<confpvn>", 0);
    if (Starts("<testactionneurs")) return TestActionneur("<testactionneurs>", 1);
    if (Starts("<testactionneur")) return TestActionneur("<testactionneur>", 0);
    if (Starts("<zavuzev")) {
        // A later element replaces the one read before it; the new object is in place before its
        // text is read.
        c.LanceZavuzev = std::make_unique<LanceZAVUZEV>();
        return m.LoadZavuzev(c.LanceZavuzev.get(), m_ppDico) < 1 ? -1 : 1;
    }
    if (Starts("<etatsymptome")) {
        c.EtatSymptome = std::make_unique<EtatSymptomeZAVUZEV>();
        return m.LoadEtatSymptome(c.EtatSymptome.get(), m_ppDico) < 1 ? -1 : 1;
    }
    if (Starts("<trace")) return TraceMarker();
    if (Starts("<inet")) {
        CheckQuoted("link");
        pStringTripperParams->GetLink(Line(), c.LienInet);
        return Closing("</inet");
    }
    if (Starts("<pvn")) {
        CheckQuoted("action");
        pStringTripperParams->GetActionPVN(Line(), c.ActionPVN);
        return Closing("</pvn");
    }
    if (Starts("<test_batterie")) {
        // The flag is set once the closing line is found, so a faulty element leaves it at 0.
        if (Closing("</test_batterie") < 1) return -1;
        c.TestBatterie = 1;
        return 1;
    }
    if (Starts("<majdistance")) {
        c.MajDistance = 1;
        return Closing("</majdistance");
    }
    if (Starts("<aide")) {
        // The text goes through a local string, so a failed read leaves an earlier help untouched.
        // A second help element replaces the text of the first.
        std::string help;
        const int result = m.LoadAide(help);
        if (result < 1) return -1;
        if (!c.Aide) c.Aide = std::make_unique<Help>();
        c.Aide->texte = help;
        return 1;
    }
    if (Starts("<memoris")) {
        c.m_bMemoris = 1;
        return Closing("</memoris");
    }
    if (Starts("<imprim")) {
        c.m_bImprim = 1;
        return Closing("</imprim");
    }
    if (Starts("<langue")) {
        c.m_bLangue = 1;
        return Closing("</langue");
    }
    if (Starts("<desactiv")) {
        c.m_bDesactiv = 1;
        return Closing("</desactiv");
    }
    if (Starts("<configtelecodageauto")) {
        if (Closing("</configtelecodageauto") < 1) return -1;
        c.ConfigTelecodageAuto = 1;
        return 1;
    }
    if (Starts("<lis")) return m.LoadLis(Sheet, m_ppDico) < 1 ? -1 : 1;
    if (Starts("<img")) {
        Image* image = m.LoadImg(m_ppDico);
        if (!image) return -1;
        // The set owns the image only when Add succeeds; otherwise it has to be deleted here or it
        // would leak.
        if (!c.Images.Add(image)) {
            delete image;
            return -1;
        }
        return 1;
    }
    // Reached for the sections that were kept; PartDiag consumes the closing line of those it
    // skips.
    if (Starts("</partdiag")) {
        --Depth;
        Next();
        return 1;
    }
    if (Starts("<partdiag")) return PartDiag();
    if (Starts("<SaisieIdPDV")) {
        c.SaisieIdPDV = 1;
        return Closing("</SaisieIdPDV");
    }
    if (Starts("<demandeassistance")) {
        CheckQuoted("type");
        // A missing type is no fault here: "DA" takes its place.
        if (pStringTripperParams->GetTypeDemande(Line(), c.TypeDemandeAssistance) == -1) c.TypeDemandeAssistance = "DA";
        return Closing("</demandeassistance");
    }
    if (Starts("<fichequalite")) {
        std::string type;
        CheckQuoted("type");
        if (pStringTripperParams->GetType(Line(), type) == -1) type = "saisie";
        const int saisie = type == "saisie" ? 1 : 0;
        // Exactly one of the two flags is 1 after this, and a later element overwrites both.
        c.FicheQualiteSaisie = saisie;
        c.FicheQualiteAutre = 1 - saisie;
        return Closing("</fichequalite");
    }
    if (Starts("<surequipement")) {
        DebugPrintf("Exec_Textual_Methods::LoadSurequipement\n");
        std::string operation, lcdv;
        CheckQuoted("operation");
        CheckQuoted("lcdv");
        // Unlike the types above, these attributes have no default. Both are read into locals
        // first, so the content receives the pair or nothing.
        if (pStringTripperParams->GetOperation(Line(), operation, lcdv) == -1) return -1;
        c.OperationSurequipement = operation;
        c.LcdvSurequipement = lcdv;
        return Closing("</surequipement");
    }
    if (Starts("<ecraninfo")) {
        DebugPrintf("Exec_Textual_Methods::LoadEcranInfo\n");
        c.EcranInfo = 1;
        return Closing("</ecraninfo");
    }
    if (Starts("<SaisieIdClient")) {
        c.SaisieIdClient = 1;
        return Closing("</SaisieIdClient");
    }
    if (Starts("<choixpays")) return m.LoadChoixPays(&c) < 1 ? -1 : 1;
    if (Starts("<htm")) return m.LoadHTMLFile(&c) < 1 ? -1 : 1;
    if (Starts("<vehinterne")) {
        c.VehInterne = 1;
        pStringTripperParams->ExtractParam(Line(), "veh", c.Veh, " ");
        std::string prise;
        pStringTripperParams->ExtractParam(Line(), "prise16v", prise, ">");
        // Anything but the exact text "oui", a missing attribute included, gives 0 and does not
        // fail the element.
        c.Prise16V = !pStringTripperParams->m_iErreur && prise == "oui" ? 1 : 0;
        return Closing("</vehinterne");
    }
    if (Starts("<mpmgraphiques")) {
        CheckQuoted("action");
        pStringTripperParams->GetActionMPM(Line(), c.ActionMPM);
        return Closing("</mpmgraphiques");
    }
    if (Starts("<mpm")) return LectureParam("<mpm>", 0, 2);
    // The index has not moved, so the caller can still print the unknown line before stepping over
    // it.
    return 0;
}
} // namespace

int Exec_Textual_Methods::Load(TCellContent* p_pContent, Contexte* p_pContexte, TDictionnaire** p_ppDico,
                               int p_iIsRES) {
    // Reads the body that starts at the current index. It returns 1 when read and -1 for a missing
    // or faulty body; a menu that cannot be read gives 0.
    if (!p_pContent || !m_pBlock || m_pBlock->GetNbLines() < 1) return -1;
    // A first line without a tag has no closing line: the body is read to the end of its block.
    std::string closing;
    ClosingTagOf(m_pBlock->GetLine(m_iIndex), closing);
    // A menu takes the whole body: its own loader reads it and the element loop below is not
    // entered.
    if (Starts("<mlien")) {
        p_pContent->Menu = std::make_unique<MenuOne>();
        return LoadMultiLien(*p_pContent->Menu, p_ppDico) > 0 ? 1 : 0;
    }
    const int count = m_pBlock->GetNbLines();
    BodyReader body(*this, *p_pContent, p_pContexte, p_ppDico, p_iIsRES);
    ++m_iIndex;
    // The loop stops on the closing line without stepping past it. A body whose closing line is
    // absent ends with its block and still counts as read.
    while (m_iIndex < count && (closing.empty() || !Starts(closing.c_str()))) {
        const int result = body.Element();
        if (result < 0) return -1;
        // One line is skipped at a time, so each unrecognised line inside an unknown element gets
        // its own message, while a known tag inside it is still read.
        if (result == 0) {
            Write(std::string("Marker: ") + Line() + " unknown. \n");
            ++m_iIndex;
        }
    }
    // The content keeps each line of the text once, with its raw twin once.
    p_pContent->Texte = body.Sheet;
    return 1;
}
