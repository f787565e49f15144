// What the answers write to the debug output and the session trace.
#include "cards/Answers.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/MDiagAnswers.h"
#include "cards/ScreenAnswers.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Print is called through the base reference, so the text is that of the answer's own class only
// while Print stays virtual; the tables below hold derived answers as plain Status.
std::string PrintOf(const Status& answer) {
    std::ostringstream os;
    answer.Print(os);
    return os.str();
}

// One row of a print table. make is a factory, so the answer is built only when its row is
// reached, and the caller owns the pointer it returns. expected is the whole text, final newline
// included.
struct PrintCase {
    const char* name;
    std::function<Status*()> make;
    std::string expected;
};

// Runs the rows in order. EXPECT_EQ doesn't end the test, so one wrong text still lets the later
// rows run, and the trace puts the row's name in the failure message.
void ExpectPrints(const std::vector<PrintCase>& cases) {
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is deleted as a Status, which needs a virtual destructor in the base class.
        std::unique_ptr<Status> answer(c.make());
        EXPECT_EQ(PrintOf(*answer), c.expected);
    }
}

// Builds a T with nothing set, so the row pins the class's own defaults. `new T` adds no zeroing,
// so a number in the expected text, such as m_jdd_present = 0, has to come from the class.
template <class T> std::function<Status*()> New() {
    return [] { return new T; };
}

// Builds a T and lets fill set its fields while the concrete type is still known, before the
// pointer becomes a Status*. T has to be spelled out at the call, because it can't be deduced from
// a lambda passed as a std::function.
template <class T> std::function<Status*()> With(std::function<void(T&)> fill) {
    // fill is captured by copy because the factory runs later, in ExpectPrints, when the parameter
    // of With is gone.
    return [fill] {
        auto* answer = new T;
        fill(*answer);
        return answer;
    };
}

// The line of the base class. Most expected texts start with it or contain it, so a change to it
// shows up in nearly every table.
const std::string kOk = "OK Status\n";
// The line a key prints while no code has been set. It ends with its own newline, so text placed
// after it starts on a new line.
const std::string kUndefined = "Type Key UNDEFINED\n";

// The heading shared by the answers that announce their class. For "StatusMemoTEP" it gives "Objet
// StatusMemoTEP", "Contenu Status de la fiche" and "OK Status", each on its own line.
std::string Opening(const char* name) { return std::string("Objet ") + name + "\nContenu Status de la fiche\n" + kOk; }

// Several rows set a field that must stay out of the text: StatusFloat is given 3.0 and
// StatusChoixPays a VALID key, yet both are expected to print the base line alone.
TEST(AnswerPrints, GenericAnswersAndTheKeyCarryingBase) {
    ExpectPrints({
        {"Status", New<Status>(), kOk},
        {"StatusStatus", New<StatusStatus>(), kOk},
        {"StatusListe", With<StatusListe>([](StatusListe& a) {
             auto* ecu = new TypeOfCalculo;
             // The family follows its label without a space while the type has one before it, so
             // INJ and NRC16 print as "FamillyINJAccurate NRC16".
             ecu->Familly = "INJ";
             ecu->AccurateType = "NRC16";
             a.calculos.Add(ecu);
         }),
         kOk + "FamillyINJAccurate NRC16\n"},
        {"StatusDoubleListe", New<StatusDoubleListe>(), kOk + "LISTE DE DEFAUTS \nPUBLICm_jdd_present = 0\n"},
        {"StatusFloat", With<StatusFloat>([](StatusFloat& a) { a.value = 3.0f; }), kOk},
        {"StatusStrings", With<StatusStrings>([](StatusStrings& a) { a.strings.Add("ERREUR"); }), kOk + "ERREUR\n"},
        // The screen answers of the base form print the key after the base line.
        {"new StatusHTMLFile", New<StatusHTMLFile>(), kOk + kUndefined},
        {"StatusPVN", With<StatusPVN>([](StatusPVN& a) { a.SetHitKey(Key(Key::_PREV)); }), kOk + "Type Key PREV\n"},
        {"StatusTestBatterie", New<StatusTestBatterie>(), kOk + kUndefined},
        {"StatusMPMGraphiques", New<StatusMPMGraphiques>(), kOk + kUndefined},
        {"StatusTchgtCalcMultiple", New<StatusTchgtCalcMultiple>(), kOk + kUndefined},
        {"StatusEcranBranchement", New<StatusEcranBranchement>(), kOk + kUndefined},
        {"StatusInternet", New<StatusInternet>(), kOk + kUndefined},
        {"StatusTchgtFileDownload", New<StatusTchgtFileDownload>(), kOk + kUndefined},
        // ... except the country choice.
        {"StatusChoixPays", With<StatusChoixPays>([](StatusChoixPays& a) { a.SetHitKey(Key(Key::_VALID)); }), kOk},
    });
}

// The forms differ by class and have to be kept apart: some print the base line alone, even with
// numero set to 12, some add the key and the two text fields, some start with the class heading,
// and the last six print only their class name. StatusSaisieCodesPR puts "StatusWithHitKey="
// before the base line.
TEST(AnswerPrints, ScreenAnswers) {
    const std::string synoptique = "derouler_descriptif_synoptique=DESC\ntextes_fonction=Texte\n";
    // Unset text fields still print their labels, with nothing after the equals sign.
    const std::string empty = "derouler_descriptif_synoptique=\ntextes_fonction=\n";
    ExpectPrints({
        {"StatusTitleTree", New<StatusTitleTree>(), kOk},
        {"StatusContexteItems without the socket", With<StatusContexteItems>([](StatusContexteItems& a) {
             a.items.Add(new Contexte_Items("ZB9"));
             a.items.Add(new Contexte_Items("ZB9 QDi"));
             // Only the second item is marked, so the text shows that each item prints its own
             // flag: ZB9 keeps its default 0 and ZB9 QDi prints 1. The items come out in the order
             // they were added.
             a.items[1]->selected = 1;
             a.prise_16_voies = 0;
         }),
         kOk + "ZB9 Selected 0\nZB9 QDi Selected 1\nPrise 16 voies non présente\n"},
        {"StatusContexteItems with the socket",
         With<StatusContexteItems>([](StatusContexteItems& a) { a.prise_16_voies = 1; }),
         kOk + "Prise 16 voies présente\n"},
        {"StatusSaisie", With<StatusSaisie>([](StatusSaisie& a) { a.numero = 12; }), kOk},
        {"StatusTraceEvoluee", [] { return new StatusTraceEvoluee(20); }, kOk},
        {"StatusDisplayMenu", With<StatusDisplayMenu>([](StatusDisplayMenu& a) {
             // The key comes right after the base line, then the item number, then the two text
             // fields, whatever order they are set in here.
             a.SetHitKey(Key(Key::_NEXT));
             a.item = 2;
             a.derouler_descriptif_synoptique = "DESC";
             a.textes_fonction = "Texte";
         }),
         kOk + "Type Key NEXT\nitem 2\n" + synoptique},
        {"StatusDisplayUsualCells", New<StatusDisplayUsualCells>(), kOk + kUndefined + empty},
        {"StatusAffLectureDef", With<StatusAffLectureDef>([](StatusAffLectureDef& a) { a.hit_key = Key(Key::_PREV); }),
         Opening("StatusAffLectureDef") + "Contenu hit_key\nType Key PREV\n" + empty},
        {"StatusMemoTEP", New<StatusMemoTEP>(), Opening("StatusMemoTEP") + "Contenu hit_key\n" + kUndefined},
        {"StatusInet", With<StatusInet>([](StatusInet& a) {
             // For this class the two fields follow the base line directly, with no key line
             // between them.
             a.derouler_descriptif_synoptique = "DESC";
             a.textes_fonction = "Texte";
         }),
         kOk + synoptique},
        {"new StatusSaisieCodesPR", New<StatusSaisieCodesPR>(),
         "StatusSaisieCodesPR\nStatusWithHitKey=" + kOk + kUndefined + "m_code_VIN=\nm_bConnexionPresente=1\n"},
        {"StatusTelecodageConfig", New<StatusTelecodageConfig>(), "StatusTelecodageConfig\n"},
        {"StatusInfoIdPdv", New<StatusInfoIdPdv>(), "StatusInfoIdPdv\n"},
        {"StatusInfoIdClient", New<StatusInfoIdClient>(), "StatusInfoIdClient\n"},
        {"StatusFicheQualite", New<StatusFicheQualite>(), "StatusFicheQualite\n"},
        {"StatusAfficherJDD", New<StatusAfficherJDD>(), "StatusAfficherJDD\n"},
        {"StatusDemandeAssistance", New<StatusDemandeAssistance>(), "StatusDemandeAssistance\n"},
    });
}

// choisies holds one flag per option, while the text lists the zero-based positions of the flags
// that are set: {0, 1, 1} prints "1, 2". Three options with no flag set and no options at all give
// different texts.
TEST(AnswerPrints, AuxiliaryOptionsListTheChosenIndexes) {
    // The count and the flags are passed separately so that a row can make them disagree. With a
    // count of 3 and the single flag {1}, the expected text is "0", so printing has to stop at the
    // end of the vector and not rely on nb_options alone.
    auto options = [](int n, std::vector<int> choisies) {
        return [n, choisies] {
            auto* a = new StatusOptionsAuxiliaires;
            a->nb_options = n;
            a->choisies = choisies;
            return a;
        };
    };
    const std::string opening = Opening("StatusOptionsAuxiliaires");
    ExpectPrints({
        {"two of three", options(3, {0, 1, 1}), opening + "options choisies = 1, 2\n"},
        {"none of three", options(3, {0, 0, 0}), opening + "options choisies = (rien choisi)\n"},
        {"no option", options(0, {}), opening + "Liste d'options vide\n"},
        {"a list shorter than its count", options(3, {1}), opening + "options choisies = 0\n"},
    });
}

// The key's line brings its own newline, which is why no "\n" stands between kUndefined and the
// field that follows it. Selections that were not set still print, as 0.
TEST(AnswerPrints, SystemDiagnosisAnswers) {
    const std::string zavuzev = Opening("StatusZAVUZEV");
    ExpectPrints({
        {"no symptom tree", New<StatusZAVUZEV>(),
         zavuzev +
             "pas de déroulement demandé d'un arbre de symptôme\nZAVUZEV_disponible=1\n"
             "touche_appuyee=" +
             kUndefined + "aller_cellule_suivante=0\n"},
        {"a symptom tree", With<StatusZAVUZEV>([](StatusZAVUZEV& a) {
             // With the tree filled in, the first line names it and the title and type lines
             // appear; the row without a tree has neither of the two. ZAVUZEV_disponible prints 1
             // in both rows without being set, so it is a default.
             a.arbre_symptome = "DIAFREIN00";
             a.titre_arbre = "Freinage";
             a.type_arbre = 6;
             a.touche_appuyee = Key(Key::_PREV);
         }),
         zavuzev + "déroulement demandé de l'arbre de symptôme DIAFREIN00\ntitre_arbre=Freinage\ntype_arbre=6\n"
                   "ZAVUZEV_disponible=1\ntouche_appuyee=Type Key PREV\naller_cellule_suivante=0\n"},
        {"StatusIfcAttente", With<StatusIfcAttente>([](StatusIfcAttente& a) { a.is_timeout = 1; }),
         Opening("StatusIfcAttente") + "touche_appuyee = " + kUndefined + "is_timeout = 1\n"},
        {"StatusIfcNotification", New<StatusIfcNotification>(),
         Opening("StatusIfcNotification") + "touche_appuyee = " + kUndefined},
        {"StatusIfcFonctions", New<StatusIfcFonctions>(),
         Opening("StatusIfcFonctions") + "touche_appuyee = " + kUndefined + "item_selectionne = 0\n"},
        {"StatusIfcSymptomes", With<StatusIfcSymptomes>([](StatusIfcSymptomes& a) { a.item_selectionne = 3; }),
         Opening("StatusIfcSymptomes") + "touche_appuyee = " + kUndefined + "item_selectionne = 3\n"},
        {"StatusIfcFamilleTrouvee", New<StatusIfcFamilleTrouvee>(),
         Opening("StatusIfcFamilleTrouvee") + "touche_appuyee = " + kUndefined + "item_selectionne = 0\n"},
    });
}

// Several of these classes are expected to print the base line alone, so what they carry doesn't
// show in the output.
TEST(AnswerPrints, CommunicationAnswers) {
    const std::string identification = Opening("StatusIdentificationVehicule");
    const std::string variables = Opening("StatusVariableAssociee") + "Variables associées :\n";
    // Makes answers with the same two variables and a chosen number of phrases, so the two rows
    // using it differ only in the phrase lines.
    auto withVariables = [](int phrases) {
        return [phrases] {
            auto* a = new StatusVariableAssociee;
            // The arguments are name, value and unit, all text, and they print on one line with
            // two spaces between them.
            a->variables.emplace_back("Régime", "850", "tr/min");
            a->variables.emplace_back("Tension", "12.5", "V");
            // A count of 3 adds P0, P1 and P2, each printed on its own "phrase : " line; a count
            // of 0 adds nothing, and no label is printed either.
            for (int i = 0; i < phrases; ++i)
                a->phrases.Add("P" + std::to_string(i));
            return a;
        };
    };
    const std::string twoVariables = variables + "Régime  850  tr/min\nTension  12.5  V\n";
    ExpectPrints({
        {"StatusTestActionneurs", New<StatusTestActionneurs>(), kOk},
        {"StatusExecFuncAppli", New<StatusExecFuncAppli>(), kOk},
        {"StatusTelecodage", New<StatusTelecodage>(), kOk},
        {"empty identification", New<StatusIdentificationVehicule>(),
         identification + "systemes = \noptions = \nmoteur = \nNomInterne = \nSilhouette = \nn° VIN = \n"
                          "Kilometrage = \n"},
        {"identification", With<StatusIdentificationVehicule>([](StatusIdentificationVehicule& a) {
             // A list prints its label and then one entry per line, so two systems give "systemes
             // = ", "BSI" and "INJ" on three lines. Single values such as moteur stay on the line
             // of their label, and fields left unset keep an empty one.
             a.systemes.Add("BSI");
             a.systemes.Add("INJ");
             a.options.Add("CLIM");
             a.moteur = "QV10";
             a.vin = "VF3ABCDEFGH123456";
         }),
         identification + "systemes = \nBSI\nINJ\noptions = \nCLIM\nmoteur = QV10\nNomInterne = \nSilhouette = \n"
                          "n° VIN = VF3ABCDEFGH123456\nKilometrage = \n"},
        {"two variables", withVariables(0), twoVariables},
        {"two variables, three phrases", withVariables(3), twoVariables + "phrase : P0\nphrase : P1\nphrase : P2\n"},
        {"StatusLireJDD", New<StatusLireJDD>(),
         "StatusLireJDD\nm_journal=\n" +
             [] {
                 std::ostringstream os;
                 // The expected text is produced by streaming a default JDD_Data, so this row
                 // checks only what StatusLireJDD puts around it. A change in how JDD_Data prints
                 // moves both sides together and isn't caught here.
                 os << JDD_Data();
                 return os.str();
             }() +
             "\n"},
        {"StatusCalcGetInfoFIAT", New<StatusCalcGetInfoFIAT>(), kOk},
        {"StatusGetRefHard_Soft_MMC", New<StatusGetRefHard_Soft_MMC>(), kOk},
        {"StatusGestionComp", New<StatusGestionComp>(), kOk},
        {"StatusTchgtCalc", New<StatusTchgtCalc>(), kOk},
        {"StatusPVNContact", New<StatusPVNContact>(), kOk},
    });
}

TEST(AnswerPrints, GlobalTestAnswers) {
    // Takes the common base, so both global-test answers get the same contents and the two
    // expected texts show what each class leaves out: StatusTestGlobalPVN prints neither the
    // descriptors nor item_choisi.
    auto fillBase = [](StatusTestGlobalBase& a) {
        a.SetHitKey(Key(Key::_NEXT));
        a.DescripteursZI.Add("BSI : $PV$V1");
        // A new configuration is allocated on every call because the answer takes it over and
        // deletes it; sharing one between two answers would delete it twice.
        auto* config = new ConfigZi;
        auto* ecu = new TypeOfCalculo;
        ecu->Familly = "BSI";
        ecu->AccurateType = "BSIQ210";
        config->Add(ecu);
        a.AddConfigZi(config);
        a.item_choisi = 0;
    };
    // The base line appears again inside the key section, so these answers print "OK Status"
    // twice: once in the opening and once here.
    const std::string hitKey = "Contenu hit_key\n" + kOk + "Type Key NEXT\n";
    const std::string configs = "Contenu configs_zi\nFamillyBSIAccurate BSIQ210\n";
    ExpectPrints({
        {"StatusTestGlobal", With<StatusTestGlobal>([fillBase](StatusTestGlobal& a) {
             fillBase(a);
             a.FamillesErreurZI.Add("ABS");
             DefautsTestGlobal defauts;
             defauts.famille = "INJ";
             // This fault counts as global, hence "local:0 ; global:1". The text gives the family
             // and the two counts, not the fault itself.
             defauts.AjouteDefaut("D1", "A");
             a.Defauts.Add(defauts);
             a.FamillesErreurDef.Add("CLIM");
             a.derouler_descriptif_synoptique = "DESC";
         }),
         Opening("StatusTestGlobal") + hitKey +
             "Contenu DescripteursZI\nBSI : $PV$V1\nContenu FamillesErreurZI\nABS\n" +
             "Contenu Defauts\nINJ ; local:0 ; global:1\nContenu FamillesErreurDef\nCLIM\nitem_choisi=0\n" + configs +
             "derouler_descriptif_synoptique=DESC\ntextes_fonction=\n"},
        {"StatusTestGlobalPVN", With<StatusTestGlobalPVN>([fillBase](StatusTestGlobalPVN& a) {
             fillBase(a);
             // The context is stored in the answer but isn't part of the printed text.
             a.AjouteContexte("BSI");
         }),
         Opening("StatusTestGlobalPVN") + hitKey + configs},
    });
}

} // namespace
