// Global-test cells: the vehicle's ECU families read one after the other by the global-test
// screen, their results and states recorded in the diagnosis context, and the tree of the family
// the technician chooses entered with its zone descriptors; the PVN variant pushes one "PVN_"
// name per family and goes on.
#include "base/SetOfKeyWithTools.h"
#include "base/StringTripperParams.h"
#include "cards/Answers.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/GlobalTestRequests.h"
#include "cards/ImagesFamilles.h"
#include "cards/LectureZi.h"
#include "cards/MDiagRequests.h"
#include "cards/TestGlobal.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "faults/GlobalTestClearing.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <cstdio>
#include <string>

namespace {
constexpr long PHRASE_TITLE = 31610;
constexpr long PHRASE_ZAVUZEV = 104529;
constexpr long PHRASE_ERREUR_COM = 46484; // "Erreur de communication avec le calculateur"
// Serves twice: IsDegradedZi looks for it in a family's description, and EvaluateTestGlobal
// records it as that family's state.
constexpr const char* NEW_VERSION = "NEW_VERSION";
// Tree name used when neither the chosen family nor the function supplies one; it goes through the
// same loading and failure path as a real name.
constexpr const char* NO_TREE = "sansnom";

TestGlobal* GlobalTestOf(TreeCell* cell) {
    if (!cell || !cell->Content) return nullptr;
    return cell->Content->ExecDatas.TestGlobal.get();
}

TestGlobal* PvnTestOf(TreeCell* cell) {
    if (!cell || !cell->Content) return nullptr;
    return cell->Content->ExecDatas.TestGlobalPVN.get();
}

// A null entry reads as an empty string, so callers can join or copy lists without testing each
// entry.
std::string Line(const ListString& lines, int i) {
    const std::string* line = lines[i];
    return line ? *line : std::string();
}

// The lines joined with one blank between two of them.
std::string JoinWithBlank(const ListString& lines) {
    // Null entries still take their separator: "A", null, "B" gives "A", two blanks, "B".
    std::string text;
    for (int i = 0; i < lines.GetItemsInContainer(); ++i)
        text += (i ? " " : "") + Line(lines, i);
    return text;
}

// The comparison is exact, upper and lower case included, unlike the family lookup of
// DynamicFamily.
bool Holds(const ListString& names, const std::string& name) {
    for (int i = 0; i < names.GetItemsInContainer(); ++i)
        if (const std::string* n = names[i]; n && *n == name) return true;
    return false;
}

// The names of a text where blanks and "|" separate them, empty ones dropped.
std::vector<std::string> Names(const std::string& text) {
    // A name is stored when a separator ends it, and the last one after the loop. "A |B" gives A
    // at the blank, nothing at the bar because name is empty again, then B at the end.
    std::vector<std::string> names;
    std::string name;
    for (char c : text) {
        if (c == ' ' || c == '|') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.empty()) names.push_back(name);
    return names;
}

// Returns the first entry whose family matches, ignoring case, or null. The entry still belongs to
// the test, so the pointer must not outlive it.
const DynaFamille* DynamicFamily(const TestGlobal& test, const std::string& family) {
    for (int i = 0; i < test.familles.GetItemsInContainer(); ++i)
        if (const DynaFamille* d = test.familles[i]; d && rt::EqualNoCase(d->famille, family)) return d;
    return nullptr;
}

TypeOfCalculo Ecu(const ResultatTestGlobal& result) {
    TypeOfCalculo ecu;
    ecu.Familly = result.famille;
    ecu.AccurateType = result.calculateur;
    return ecu;
}

// Null entries are copied as empty lines, so the target grows by exactly the length of the source.
void AppendLines(ListString& to, const ListString& from) {
    for (int i = 0; i < from.GetItemsInContainer(); ++i)
        to.Add(Line(from, i));
}

// The vehicle fields of a global-test request, from the context.
template <class Request> void SetVehicle(Request& request, Contexte& context) {
    int32_t socket16 = 0;
    request.m_Car.SerialNumber = context.GetSerialNumber();
    // GetTypeCommercial also fills socket16, so it has to run before the flag is copied into the
    // request.
    request.m_Car.NameOf = context.GetTypeCommercial(socket16);
    request.m_b16Voies = socket16;
    request.m_Car.m_sInternalName = context.GetNomInterne();
    // Besides filling the request, this publishes the commercial type in the shared context; each
    // call of SetVehicle therefore has an effect outside its argument.
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetVehiculeType(request.m_Car.NameOf);
    request.moteur = context.GetIdentificationMoteur();
    if (!request.moteur.empty()) request.moteur = rt::Trim(request.moteur);
}

std::string Debug(const char* format, const std::string& a) {
    // The format must hold a single %s, as one argument is passed. Text beyond 511 characters is
    // cut.
    char text[512];
    std::snprintf(text, sizeof text, format, a.c_str());
    return text;
}
} // namespace

// ---------------------------------------------------------------- shared building blocks

void Action_Do::BuildFamilyResults(const std::string& p_sType, int p_iSerial, int p_iSocket16, int p_iRefresh,
                                   const TestGlobal& p_Test, SetOfResultatsTestGlobal& p_Results, int p_bPvn) {
    FamillesCalculateurs families(p_sType, p_iSerial, p_iSocket16, p_iRefresh);
    // A test that names families acts as a filter on those of the vehicle: with A, B and C on the
    // vehicle and only B in the test, only B is kept. A test that names none keeps them all.
    const bool dynamic = p_Test.familles.GetItemsInContainer() > 0;
    const std::string internalName = ZORVANE_GlobalExternalData::gObj()->getContext()->GetNomInterne();
    Calculator_Sentences sentences;
    for (int i = 0; i < families.GetItemsInContainer(); ++i) {
        const std::string family = Line(families, i);
        const DynaFamille* named = dynamic ? DynamicFamily(p_Test, family) : nullptr;
        // The failed exchange ("ERREUR" for the families of a vehicle that could not be asked) stays
        // on the screen, whose read of it fails: it is never taken for a vehicle without ECUs.
        const bool failed = family == "ERREUR" && families.GetItemsInContainer() == 1;
        // The failed exchange passes the filter even though no test names it, so that its message
        // can reach the screen.
        if (dynamic && !named && !failed) continue;
        auto* result = new ResultatTestGlobal;
        result->famille = family;
        if (failed)
            result->libelle = result->libelle_brut = GetDicoPhrase(PHRASE_ERREUR_COM);
        else
            sentences.Calculator_sentence(family, result->libelle, result->libelle_brut, internalName);
        // Stars are removed from both ends of the display label only; libelle_brut keeps them.
        // "**ABS*" has its first other character at 2 and its last at 4, so substr(2, 3) gives
        // "ABS". A label made of stars alone becomes empty.
        if (!result->libelle.empty()) {
            const size_t first = result->libelle.find_first_not_of('*');
            const size_t last = result->libelle.find_last_not_of('*');
            result->libelle = first == std::string::npos ? std::string() : result->libelle.substr(first, last - first + 1);
        }
        if (!p_bPvn) result->image = ImagesFamilles().GetImageFamille(family);
        // A hidden family stays among the results and is only marked 0. EvaluateTestGlobal later
        // gathers the descriptors of such families for the trees that are entered.
        result->affiche = named && named->cachee ? 0 : 1;
        if (p_bPvn) engine::DebugText("Action_Do::Exec_Treat_TestGlobalPVNFirst => Add " + result->libelle_brut);
        // The set takes over the result when Add succeeds; a refused one still belongs to this
        // method and is deleted here.
        if (!p_Results.Add(result)) delete result;
    }
}

void Action_Do::AddTestGlobalKeys(const TestGlobal& p_Test, SetOfKeyWithTools& p_Keys) {
    p_Keys.Add(Key::_PREV);
    p_Keys.Add(Key::_RESTART);
    p_Keys.Add(Key::_PRINT);
    p_Keys.Add(Key::_LECTZI);
    // Choosing a family makes sense only when the test names families, since the tree to enter
    // comes from the matching entry in EnterChosenFamily.
    if (p_Test.familles.GetItemsInContainer() > 0) p_Keys.Add(Key::_VALID);
    // A state of ZAVUZEV_ERREUR_COM, set after a reading that went wrong, still lets the key
    // through; only ZAVUZEV_NON_DISPONIBLE removes it.
    if (p_Test.fonction && p_Test.fonction->etat_zavuzev != TestGlobalFonction::ZAVUZEV_NON_DISPONIBLE) {
        // One commercial type of the setup has no ZAVUZEV; none when the key is empty.
        std::string without;
        LoadSetupVar("TypeSansZAVUZEV=", "", without);
        int32_t socket16 = 0;
        const std::string type = Context ? Context->GetTypeCommercial(socket16) : std::string();
        // The type must equal the setup value exactly to lose the key. Without a Context the type
        // is empty and the key is offered.
        if (without.empty() || type != without) p_Keys.Add(Key::_ZAVUZEV);
    }
}

namespace {
// Undoes one PushZi and clears the ECU and motor types of the shared context. It does not look at
// zi_pushed: callers check and reset the flag themselves, so that no set pushed by another cell is
// popped.
void DropZi(Contexte* context) {
    if (context) context->PopZiDescrs();
    CContext* shared = ZORVANE_GlobalExternalData::gObj()->getContext();
    shared->SetCalculatorType("");
    shared->SetMotorType("");
}
} // namespace

void Action_Do::WithdrawTestGlobalZi(TestGlobal& p_Test) {
    // The flag allows one pop per push, which makes a second call do nothing.
    if (p_Test.zi_pushed != 1) return;
    p_Test.zi_pushed = 0;
    DropZi(Context);
}

void Action_Do::ReplaceTestGlobalZi(TestGlobal& p_Test, const ListString& p_Descrs, const ListString& p_Distants) {
    // The test's former set is popped before the new one goes in, so this test has at most one set
    // on the Context however often a family is entered.
    if (p_Test.zi_pushed == 1) DropZi(Context);
    if (Context) Context->PushZi(p_Descrs, p_Distants);
    p_Test.zi_pushed = 1;
}

// Finds the family's line, written as name, blank, colon, blank, values, and splits the values at
// each blank. In "ABS : X1 Y2" the colon is at 4, so the name is the first 3 characters, "ABS",
// and the values start at 6: "X1" and "Y2". The result is empty when no line carries the family,
// which IsDegradedZi then reports as degraded.
ListInformationZi Action_React::FamilyZiDescription(const std::string& p_sFamily, const ListString& p_Lines,
                                                    int p_bTrace) {
    ListInformationZi items;
    // The search ends with the first line that yields items; later lines of the same family are
    // not merged.
    for (int i = 0; i < p_Lines.GetItemsInContainer() && items.GetItemsInContainer() == 0; ++i) {
        const std::string* line = p_Lines[i];
        if (!line) continue;
        if (p_bTrace) {
            char text[96];
            std::snprintf(text, sizeof text, "   Traitement descripteur %d : %p", i, static_cast<const void*>(line));
            engine::DebugText(text);
            engine::DebugText("   React_To_TestGlobalPvn : Valeur descripteur: " + *line);
        }
        const size_t colon = line->find(':');
        if (colon == std::string::npos) continue;
        // The blank before ":" is not part of the name.
        const std::string name = colon > 0 ? line->substr(0, colon - 1) : std::string();
        if (p_bTrace) {
            engine::DebugText("   Traitement famille " + name);
            engine::DebugText("   Famille à comparer " + p_sFamily);
        }
        // Here the family name must match exactly, case included.
        if (name != p_sFamily) continue;
        if (p_bTrace) engine::DebugText("   Correspondance trouvée : " + name);
        // The length check keeps substr within the line: "ABS :" has 5 characters and the values
        // would start at 6, so the text is taken as empty.
        const std::string text = colon + 2 <= line->size() ? line->substr(colon + 2) : std::string();
        size_t start = 0;
        while (true) {
            const size_t blank = text.find(' ', start);
            // Every blank ends an item, so two blanks in a row produce an empty item between them,
            // and an empty text produces one empty item.
            items.Add(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
            if (blank == std::string::npos) break;
            start = blank + 1;
        }
    }
    return items;
}

int Action_React::IsDegradedZi(const ListInformationZi& p_Description) {
    // The new-version mark alone is enough. Otherwise both the PV and the PD list must be empty: a
    // description with one PD item and no PV item is not degraded.
    if (p_Description.ContainsC(NEW_VERSION)) return 1;
    return p_Description.GetListePV().GetItemsInContainer() == 0 && p_Description.GetListePD().GetItemsInContainer() == 0
               ? 1
               : 0;
}

// Collects the options of all lines that carry the tag. What follows the tag is cut at the first
// blank, then split at the bars: "A||B x" is cut to "A||B" and gives A and B, the empty part being
// dropped. Only the first tag of a line is read.
ListString Action_React::TestGlobalOptions(const ListString& p_Lines) {
    static const std::string tag = ListInformationZi::TAG_PO;
    ListString options;
    for (int i = 0; i < p_Lines.GetItemsInContainer(); ++i) {
        const std::string* line = p_Lines[i];
        const size_t at = line ? line->find(tag) : std::string::npos;
        if (at == std::string::npos) continue;
        const size_t start = at + tag.size();
        const size_t blank = line->find(' ', start);
        const std::string text = line->substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        size_t from = 0;
        while (true) {
            const size_t bar = text.find('|', from);
            const std::string option =
                rt::Trim(std::string_view(text).substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (!option.empty()) options.Add(option);
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
    }
    return options;
}

// Builds the text kept in the test, one line per displayed family: label, " : ", then zone, local
// fault and distant fault results separated by blanks. p_iChosen is an index into the results,
// hidden ones included, not into the lines returned: with result 0 hidden and 1 chosen, the first
// line gets the "> " mark.
ListString Action_React::TestGlobalSynthesis(const TestGlobal& p_Test, int p_iKey, int p_iChosen) {
    ListString lines;
    for (int i = 0; i < p_Test.resultats.GetItemsInContainer(); ++i) {
        const ResultatTestGlobal* r = p_Test.resultats[i];
        if (!r || r->affiche != 1) continue;
        std::string line = r->libelle + " : " + r->zi + " " + r->defaut_local + " " + r->defaut_distant;
        if (p_iKey == Key::_VALID && p_iChosen == i) line = "> " + line;
        lines.Add(line);
    }
    return lines;
}

// Moves the outcome of the screen's reading into the test and the Context, and gathers the zone
// descriptors of hidden families in p_Hidden. It returns 1 when nothing went wrong and 0 after any
// failed, degraded or mismatched family; one bad family does not stop the others from being
// recorded.
int Action_React::EvaluateTestGlobal(const StatusTestGlobal& p_Answer, TestGlobal& p_Test,
                                     const ParamTestGlobal& p_Request, ListString& p_Hidden) {
    int good = 1;
    if (Context) {
        SetOfDescrs& systems = Context->GetIdentificationSystemes();
        if (systems.GetItemsInContainer() > 0 && systems[0] && *systems[0] == "BSI_ERREUR") good = 0;
        // Installs a fresh, empty set on the Context; it is filled after the loop, once the
        // results are in the test.
        Context->SetResultatsTestGlobal(new SetOfResultatsTestGlobal);
    }
    // The results come from the request and not from the answer, so the card must still exist
    // while this method runs.
    p_Test.resultats = p_Request.resultats;

    std::string type;
    int32_t socket16 = 0;
    int serial = 0;
    if (Context) {
        // These options and the names from InfosVehicule are added to the Context before the
        // families are judged.
        const ListString options = TestGlobalOptions(p_Answer.DescripteursZI);
        for (int i = 0; i < options.GetItemsInContainer(); ++i)
            Context->AddDescrTestGlobal(Line(options, i));
        type = Context->GetTypeCommercial(socket16);
        serial = Context->GetSerialNumber();
        const FamillesCalculateurs declared(type, serial, socket16, 0);
        for (const std::string& name : Names(declared.InfosVehicule))
            Context->AddFamilleTestGlobal(name);
    }

    // Each family passes the same checks in order: zone read error, degraded description, version
    // of another vehicle. The first that applies sets good to 0 and ends its turn, so a state
    // built from the description is recorded only for a family that passes all three.
    const int count = p_Test.resultats.GetItemsInContainer();
    for (int i = 0; i < count; ++i) {
        const ResultatTestGlobal* r = p_Test.resultats[i];
        if (!r) continue;
        const std::string& family = r->famille;
        if (Holds(p_Answer.FamillesErreurZI, family)) {
            good = 0;
            continue;
        }
        const ListInformationZi description = FamilyZiDescription(family, p_Answer.DescripteursZI, 0);
        if (IsDegradedZi(description)) {
            good = 0;
            // A degraded family normally leaves no state; a new version is the exception, and its
            // mark is the state.
            if (description.ContainsC(NEW_VERSION) && Context) Context->SetEtatFamilleTestGlobal(family, NEW_VERSION);
            continue;
        }
        const ListString versions = description.GetListePV();
        // A description without any PV item is accepted as it is. With PV items, one of them has
        // to match the commercial type of the vehicle.
        if (versions.GetItemsInContainer() > 0 && !description.ContainsPV(type)) {
            good = 0;
            continue;
        }
        // ECU names are followed by a blank while the other items are preceded by one. ECUs A and
        // B, engine M and descriptor D therefore give "A B  M D", with two blanks before M.
        std::string state;
        const ListString ecus = description.GetListeC();
        const ListString engines = description.GetListeM();
        const ListString descriptors = description.GetListePD();
        for (int j = 0; j < ecus.GetItemsInContainer(); ++j)
            state += Line(ecus, j) + " ";
        for (int j = 0; j < engines.GetItemsInContainer(); ++j)
            state += " " + Line(engines, j);
        for (int j = 0; j < descriptors.GetItemsInContainer(); ++j)
            state += " " + Line(descriptors, j);
        if (Context) Context->SetEtatFamilleTestGlobal(family, state);
        // A fault read error lowers the overall verdict but, coming after the state is stored,
        // leaves the family's state in place.
        if (Holds(p_Answer.FamillesErreurDef, family)) good = 0;
    }

    // Exec_Treat_TestGlobalSecond later compares this copy with the test's own results to show
    // faults cleared in the meantime.
    if (Context && Context->GetResultatsTestGlobal()) *Context->GetResultatsTestGlobal() = p_Test.resultats;
    // Only an available function is downgraded. One that is not available stays so, and a later
    // good reading does not restore the former state.
    if (p_Test.fonction && good == 0 && p_Test.fonction->etat_zavuzev == TestGlobalFonction::ZAVUZEV_DISPONIBLE)
        p_Test.fonction->etat_zavuzev = TestGlobalFonction::ZAVUZEV_ERREUR_COM;

    // Hidden families cannot be chosen on the screen, so their descriptors are collected here for
    // whichever tree is entered next. Their distant descriptors are not kept.
    for (int i = 0; i < p_Test.resultats.GetItemsInContainer(); ++i) {
        ResultatTestGlobal* r = p_Test.resultats[i];
        if (!r || r->affiche != 0) continue;
        // Current_Calculo is borrowed for the extraction and is left on the last hidden family;
        // EnterChosenFamily sets it again for the family it enters.
        Current_Calculo = Ecu(*r);
        ListString descrs, distants;
        std::string info;
        int motor = 0, ecu = 1, vehicle = 0;
        ExtractZiInfo(r->config_zi, descrs, distants, info, motor, ecu, vehicle);
        AppendLines(p_Hidden, descrs);
    }
    return good;
}

// Makes the chosen family current, gives back its tree and label, and pushes the zones the tree
// needs. The caller must have checked that p_iChosen designates a result that is not null. For a
// family the test does not name, p_sTree stays empty and no zones are pushed.
void Action_React::EnterChosenFamily(TestGlobal& p_Test, int p_iChosen, const ListString& p_Hidden,
                                     std::string& p_sTree, std::string& p_sLabel) {
    // Remembered so that Exec_Treat_TestGlobalSecond can hand the same choice to the screen when
    // the technician comes back.
    p_Test.valeur_test = p_iChosen;
    ResultatTestGlobal& chosen = *p_Test.resultats[p_iChosen];
    Current_Calculo = Ecu(chosen);
    if (Context) Context->SetCalculo(Current_Calculo);
    p_sLabel = rt::Trim(chosen.libelle);
    // Trimming may leave nothing, hence the check before the first character is touched.
    if (!p_sLabel.empty()) p_sLabel[0] = rt::ToUpper(p_sLabel[0]);

    ListString descrs, distants;
    std::string info;
    int motor = 0, ecu = 1, vehicle = 0;
    ExtractZiInfo(chosen.config_zi, descrs, distants, info, motor, ecu, vehicle);
    if (Trace) Trace->AddLigne("$PH$61109$FES$2$TL$" + chosen.famille);

    if (const DynaFamille* dynamic = DynamicFamily(p_Test, chosen.famille)) {
        p_sTree = dynamic->fichier;
        // Each context family adds its descriptors behind those of the chosen one. The first
        // displayed result with that name is used; the chosen family is skipped because its
        // descriptors are already in the list, and hidden ones because p_Hidden brings them.
        for (const std::string& context : dynamic->contextes) {
            for (int i = 0; i < p_Test.resultats.GetItemsInContainer(); ++i) {
                ResultatTestGlobal* r = p_Test.resultats[i];
                if (i == p_iChosen || !r || r->affiche != 1 || !rt::EqualNoCase(r->famille, context)) continue;
                Current_Calculo = Ecu(*r);
                ListString more, unused;
                int m = 0, e = 1, v = 0;
                ExtractZiInfo(r->config_zi, more, unused, info, m, e, v);
                AppendLines(descrs, more);
                break;
            }
        }
        AppendLines(descrs, p_Hidden);
        // Pushed in one go, once all three sources are joined: chosen family, context families,
        // hidden families. The distant descriptors are those of the chosen family alone.
        ReplaceTestGlobalZi(p_Test, descrs, distants);
    }
    // The loop above may have left Current_Calculo on a context family, so it is put back on the
    // chosen one before the tree is loaded.
    Current_Calculo = Ecu(chosen);
}

// ---------------------------------------------------------------- global test

namespace {
// The commercial type, its 16-way socket flag and the serial number of the context; empty and 0
// without one.
struct VehicleIds {
    std::string type;
    int32_t socket16 = 0;
    int serial = 0;
};

VehicleIds VehicleIdsOf(const Contexte* context) {
    VehicleIds ids;
    if (context) {
        ids.type = context->GetTypeCommercial(ids.socket16);
        ids.serial = context->GetSerialNumber();
    }
    return ids;
}
} // namespace

int Action_Do::Exec_Treat_TestGlobalFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_TestGlobalFirst");
    TestGlobal* test = GlobalTestOf(Current_Cell);
    if (!test) return -1;
    // The reset card is queued ahead of the screen card.
    engine::AppendCard(p_pList, new ParamResetMDiag, IdCard::MDIAG);

    std::string title;
    if (test->fonction) {
        title = JoinWithBlank(test->fonction->titre);
        if (!title.empty()) title = rt::Trim(title);
    } else {
        title = GetDicoPhrase(PHRASE_TITLE);
    }
    const VehicleIds vehicle = VehicleIdsOf(Context);
    // Emptied for a new run. The request receives the address of this list, not a copy, and
    // Exec_Treat_TestGlobalSecond reads the list again, so the test must outlive the request.
    test->familles_test = ListString();

    auto* request = new ParamTestGlobal(&test->familles_test);
    request->m_load_elements = 1;
    BuildFamilyResults(vehicle.type, vehicle.serial, vehicle.socket16, 1, *test, request->resultats, 0);
    if (Context) SetVehicle(*request, *Context);
    // The descriptors of the function go onto the Context here, on the first pass only; coming
    // back through Exec_Treat_TestGlobalSecond does not push them again.
    if (test->fonction && Context) Context->PushFonction(test->fonction->descripteurs);
    AddTestGlobalKeys(*test, request->keys);
    // Holds the synthesis written by an earlier React_To_TestGlobal if the cell has kept one;
    // Exec_Treat_TestGlobalSecond empties it.
    request->lignes = test->texte;
    request->etat = test->etat;
    request->descripteurs = title;
    request->valeur_test = 0;
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_Treat_TestGlobalSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_TestGlobalSecond");
    TestGlobal* test = GlobalTestOf(Current_Cell);
    if (!test) return -1;
    // The zones of the tree just left, and the PVN names in a PVN mode, must go first: the
    // descriptor list read from the Context below would otherwise still contain them.
    WithdrawTestGlobalZi(*test);
    if (CFacadePVN().getModePVN() && Context) Context->PopPvnDescrs();
    test->texte = ListString();

    auto* request = new ParamTestGlobal(&test->familles_test);
    std::vector<std::string>& shared = ZORVANE_GlobalExternalData::gObj()->getContextDescriptors();
    // A reference to the global list: it is emptied and rebuilt from the descriptors of the
    // Context, followed by the families kept in the test.
    shared.clear();
    if (Context) {
        SetOfDescrs descrs;
        Context->GetListDescrs(descrs);
        for (int i = 0; i < descrs.GetItemsInContainer(); ++i)
            if (descrs[i]) shared.push_back(*descrs[i]);
    }
    for (int i = 0; i < test->familles_test.GetItemsInContainer(); ++i)
        shared.push_back(Line(test->familles_test, i));

    AddTestGlobalKeys(*test, request->keys);
    request->descripteurs = test->fonction ? JoinWithBlank(test->fonction->titre) : GetDicoPhrase(PHRASE_TITLE);
    // A family whose faults were cleared since the test read them shows it.
    if (Context && Context->GetResultatsTestGlobal())
        CarryFaultClearings(*Context->GetResultatsTestGlobal(), test->resultats);
    // Copied after the cleared faults have been carried over, otherwise the screen would show the
    // old readings.
    request->resultats = test->resultats;
    if (Context) {
        SetVehicle(*request, *Context);
        SetOfDescrs& families = Context->GetListeFamilles();
        if (families.GetItemsInContainer() > 0) {
            // One flag per result, in the same order as the results. With results ABS, BSI and
            // CLIM and a family list holding "bsi", the flags become 0, 1, 0. An empty family list
            // leaves the flags unassigned.
            request->m_famille_trouvee.assign(static_cast<size_t>(request->resultats.GetItemsInContainer()), 0);
            for (int f = 0; f < families.GetItemsInContainer(); ++f) {
                if (!families[f]) continue;
                for (int i = 0; i < request->resultats.GetItemsInContainer(); ++i) {
                    const ResultatTestGlobal* r = request->resultats[i];
                    if (r && rt::EqualNoCase(r->famille, *families[f])) {
                        request->m_famille_trouvee[static_cast<size_t>(i)] = 1;
                        break;
                    }
                }
            }
        }
    }
    request->valeur_test = test->valeur_test;
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    // Counterpart of the Push with the same first argument, 2, that React_To_TestGlobal makes when
    // it enters a tree with a label.
    FacadeClientHistoric().Pop(2);
    return 1;
}

int Action_React::React_To_TestGlobal(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_TestGlobal");
    engine::DebugText("Action_React::React_To_TestGlobal");
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_TESTGLOBAL);
    TestGlobal* test = GlobalTestOf(Current_Cell);
    // The request is needed as well as the answer, because EvaluateTestGlobal takes the family
    // results from it.
    const auto* request = card ? dynamic_cast<const ParamTestGlobal*>(card->request) : nullptr;
    if (card && (!test || !request)) engine::DebugText("React_To_TestGlobal : pas de test global sur la cellule");
    if (card && test && request && !Current_Cell->Owner_Tree) engine::DebugText("RefTree");
    if (card && test && request && Current_Cell->Owner_Tree) {
        // Another answer class carries no key and no reading.
        const StatusTestGlobal empty;
        const StatusTestGlobal* found = AnswerAs<StatusTestGlobal>(*card);
        const StatusTestGlobal& answer = found ? *found : empty;
        const int key = answer.GetHitKey().code;

        if (key == Key::_PREV) {
            // The step back deletes the cell's content, the test with it.
            MoveBack();
            if (Context) Context->SetResultatsTestGlobal(nullptr);
        } else if (key == Key::_NO) {
            // The flag is saved and cleared before the move, while DropZi waits until after it:
            // NextCellReturn is thus given the Context with the zones still on it.
            const bool pushed = test->zi_pushed == 1;
            if (pushed) {
                test->valeur_test = 0;
                test->zi_pushed = 0;
            }
            if (TreeCell* next = Current_Cell->Owner_Tree->NextCellReturn(Current_Cell, Context))
                Current_Cell = next;
            else
                engine::DebugText("CellulePrecedente");
            if (pushed) DropZi(Context);
            if (Context) Context->SetResultatsTestGlobal(nullptr);
        } else {
            ListString hidden;
            // Runs before any of the remaining keys is handled, since the synthesis, the choice
            // and the zones below all rely on the results and hidden descriptors it fills in. Its
            // verdict is not used here.
            EvaluateTestGlobal(answer, *test, *request, hidden);
            // A synoptic named in the answer goes before the key: neither the restart nor the
            // family choice is looked at in that case.
            if (!answer.derouler_descriptif_synoptique.empty()) {
                const std::string& name = answer.derouler_descriptif_synoptique;
                engine::DebugText(Debug("Descriptif synoptique : %s", name));
                test->valeur_test = answer.item_choisi;
                if (IsMenuCell(name, nullptr) == 1) {
                    PushTitleCard(p_pList, ListString());
                    LoadSubTree(name, 0);
                } else if (LoadTreeFile(name, 5) > 0) {
                    // After a load, 0 stands for a tree that was entered and 1 for one that could
                    // not be; the branches below set it the same way.
                    Tree::RetourArriere = 0;
                    // Only the descriptors of hidden families apply, as no family has been chosen.
                    // They are pushed after the load, so a failed one has nothing new to undo.
                    ReplaceTestGlobalZi(*test, hidden, ListString());
                    ListString lines;
                    lines.Add(answer.textes_fonction);
                    PushTitleCard(p_pList, lines);
                } else {
                    Tree::RetourArriere = 1;
                    WithdrawTestGlobalZi(*test);
                }
            } else if (key == Key::_RESTART) {
                PushRestartCard(p_pList);
            } else {
                // Replaced before the key is told apart, so going on and entering a tree both
                // leave the synthesis in the cell.
                test->texte = TestGlobalSynthesis(*test, key, answer.item_choisi);
                if (key == Key::_NEXT) {
                    // Cleared when the walk simply goes on, and set to 1 below when a tree is
                    // about to be entered from this cell.
                    Current_Cell->Menu_Cell = 0;
                    // Zones still in place come from a family entered earlier; that choice is
                    // forgotten before they are replaced.
                    if (test->zi_pushed == 1) test->valeur_test = 0;
                    ReplaceTestGlobalZi(*test, hidden, ListString());
                    if (!MoveNext("Not used")) Tree::RetourArriere = 1;
                } else {
                    Current_Cell->Menu_Cell = 1;
                    std::string tree, label;
                    if (key == Key::_VALID) {
                        const int chosen = answer.item_choisi;
                        // No family chosen: the screen asks again with this card.
                        if (chosen < 0 || chosen >= test->resultats.GetItemsInContainer() || !test->resultats[chosen])
                            return 0;
                        // The zones are already pushed when the tree is loaded below, which is why
                        // the failure branch at the end has to withdraw them.
                        EnterChosenFamily(*test, chosen, hidden, tree, label);
                    } else if (key == Key::_ZAVUZEV && test->fonction) {
                        tree = test->fonction->fichier;
                        label = GetDicoPhrase(PHRASE_ZAVUZEV);
                        if (Trace) Trace->AddLigne("$PH$61109$FES$2$TL$ZAVUZEV");
                        ReplaceTestGlobalZi(*test, hidden, ListString());
                    }
                    // Also covers a key that is neither a validation nor ZAVUZEV, and a chosen
                    // family the test does not name.
                    if (tree.empty()) tree = NO_TREE;
                    if (IsMenuCell(tree, nullptr) == 1) {
                        PushTitleCard(p_pList, ListString());
                        LoadSubTree(tree, 0);
                    } else if (LoadTreeFile(tree, Current_Cell->Owner_Tree->Kind) > 0) {
                        Tree::RetourArriere = 0;
                        if (!label.empty()) {
                            ListString lines;
                            lines.Add(label);
                            PushTitleCard(p_pList, lines);
                            // The owner tree is tested again because this follows the load: the
                            // title is meant for the tree of the cell that is current now.
                            if (Current_Cell->Owner_Tree) Current_Cell->Owner_Tree->Titles = lines;
                            FacadeClientHistoric().Push(2, label, 0);
                        }
                    } else {
                        Tree::RetourArriere = 1;
                        WithdrawTestGlobalZi(*test);
                    }
                }
            }
        }
    }
    // Reached by every path but the unanswered choice, even when there was no card or no usable
    // test, so a treated card does not stay in the list.
    p_pList->Destroy_Given_Card(IdCard::_TESTGLOBAL, List_IdCard::_STATUS);
    return 1;
}

// ---------------------------------------------------------------- PVN global test

int Action_Do::Exec_Treat_TestGlobalPVNFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_TestGlobalPVNFirst");
    TestGlobal* test = PvnTestOf(Current_Cell);
    if (!test) return -1;
    engine::AppendCard(p_pList, new ParamResetMDiag, IdCard::MDIAG);
    const VehicleIds vehicle = VehicleIdsOf(Context);
    auto* request = new ParamTestGlobalPVN;
    // The last argument, 1, leaves out the family images and adds a debug line per family. The
    // families named by the test still act as a filter.
    BuildFamilyResults(vehicle.type, vehicle.serial, vehicle.socket16, 1, *test, request->resultats, 1);
    if (Context) SetVehicle(*request, *Context);
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_Treat_TestGlobalPVNSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_TestGlobalPVNSecond");
    engine::DebugText("Action_Do::Exec_Treat_TestGlobalPVNSecond");
    // Coming back does not read the families again: the cell is then treated as a test-act cell,
    // and no PVN request is built.
    Exec_Treat_TestActFirst(p_pList);
    return 1;
}

int Action_React::React_To_TestGlobalPvn(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_TestGlobalPvn");
    engine::DebugText("Action_React::React_To_TestGlobalPvn");
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_TESTGLOBALPVN);
    if (!card) return 1;
    const auto* request = dynamic_cast<const ParamTestGlobalPVN*>(card->request);
    // Stands in when the answer is of another class. It brings no descriptors, so every family is
    // then found degraded and gets a name built from its own.
    const StatusTestGlobalPVN empty;
    const StatusTestGlobalPVN* found = AnswerAs<StatusTestGlobalPVN>(*card);
    const StatusTestGlobalPVN& answer = found ? *found : empty;
    if (!Current_Cell || !Current_Cell->Owner_Tree) {
        engine::DebugText("RefTree");
        p_pList->Destroy_Given_Card(IdCard::_TESTGLOBALPVN, List_IdCard::_STATUS);
        return 1;
    }
    TestGlobal* test = PvnTestOf(Current_Cell);
    // The results are kept in the test, since the request goes away with its card at the end.
    if (test && request) test->resultats = request->resultats;

    ListString names;
    const int count = request ? request->resultats.GetItemsInContainer() : 0;
    for (int i = 0; i < count; ++i) {
        const ResultatTestGlobal* r = request->resultats[i];
        if (!r) continue;
        char text[96];
        std::snprintf(text, sizeof text, "React_To_TestGlobalPvn : Traitement famille %d", i);
        engine::DebugText(text);
        const ListInformationZi description = FamilyZiDescription(r->famille, answer.DescripteursZI, 1);
        std::string name;
        // A degraded family ABS gives "PVN_ABS". Otherwise the name is made of the ECUs read: X1
        // and X2 give "X1 X2 ", trimmed and prefixed to "PVN_X1 X2". A description that is not
        // degraded but lists no ECU leaves the bare prefix.
        if (IsDegradedZi(description)) {
            name = "PVN_" + (r->famille.empty() ? r->famille : rt::Trim(r->famille));
            engine::DebugText(Debug("Mode dégradé, famille ajoutée dans le contexte : (%s)", name));
        } else {
            const ListString ecus = description.GetListeC();
            for (int j = 0; j < ecus.GetItemsInContainer(); ++j)
                name += Line(ecus, j) + " ";
            if (!name.empty()) name = rt::Trim(name);
            name = "PVN_" + name;
            engine::DebugText("Ajout nom du calculateur dans le contexte : (" + r->famille + ", " + name + ")");
        }
        names.Add(name);
    }
    // All names are pushed as one set before the walk goes on, so the next cell already finds
    // them. Exec_Treat_TestGlobalSecond pops PVN descriptors when it is come back to in a PVN
    // mode.
    if (Context) Context->PushPvn(names);
    // A tree without a cell after this one keeps the current cell.
    MoveNext("Not used");
    p_pList->Destroy_Given_Card(IdCard::_TESTGLOBALPVN, List_IdCard::_STATUS);
    return 1;
}
