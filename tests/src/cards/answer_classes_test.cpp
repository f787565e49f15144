// Every answer class against the table of answer codes: the code a new answer reports, what
// NewEmpty gives, and copies (Clone and assignment) that carry every field and share nothing with
// their source. Answers are deleted through Status* throughout: under the sanitizers an owned
// member that a class fails to free, or frees twice, fails here.
#include "cards/Answers.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/List_IdCard.h"
#include "cards/MDiagAnswers.h"
#include "cards/ScreenAnswers.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace {

// Prints through the base reference, so the tests can compare two answers as text without knowing
// their class.
std::string PrintOf(const Status& answer) {
    std::ostringstream os;
    answer.Print(os);
    return os.str();
}

// One line of the answer table. The functions work on Status so that rows for different classes
// fit in one vector; the class itself is known only inside the lambdas. A test takes a row, calls
// make and fill, and then check or assign, without naming the answer class.
struct Row {
    // Not a unique key: StatusTestActionneurs and StatusZAVUZEV both use 13, and
    // StatusTraceEvoluee appears under 20, 21 and 23.
    int code;
    const char* name;
    // Gives a new object that belongs to the caller; the tests hand it to an owner at once.
    std::function<Status*()> make;
    int empty_code;                           // the code of what NewEmpty gives
    std::function<void(Status&)> fill;        // sets every field of the class away from its default
    // Pairs with fill: a field set in one and forgotten in the other goes untested, so a new field
    // in an answer class needs a line in both.
    std::function<void(const Status&)> check; // the fields that fill set
    // Stored for each row because the tests hold Status references, through which the compiler
    // would choose the assignment of Status and not that of the derived class.
    std::function<void(Status&, const Status&)> assign;
};

// A new answer as its server makes it: the session-trace dialogs take their code.
template <class T> Status* Make(int code) {
    // Settled at compile time, and the branch not taken is not instantiated. With an ordinary if,
    // "new T" would fail to compile for a class that has no default constructor.
    if constexpr (std::is_default_constructible_v<T>)
        return new T;
    else
        return new T(code);
}

// Builds the row for class T from typed functions, wrapping each in a lambda that casts from
// Status. Both may be left out when there is nothing to set, as for StatusTitleTree; the nullptr
// default then gives an empty std::function.
template <class T>
Row Of(int code, const char* name, std::function<void(T&)> fill = nullptr,
       std::function<void(const T&)> check = nullptr) {
    // The values follow the order of the members of Row, so a member added there needs its value
    // at the same place here. A class that can be made without a code is expected to give its own
    // code from NewEmpty, one that needs a code is expected to give 0: a trace dialog made with 20
    // has 20 as its code and 0 as its empty code.
    return {code,
            name,
            [code] { return Make<T>(code); },
            std::is_default_constructible_v<T> ? code : 0,
            [fill](Status& a) {
                // Calling an empty std::function throws, hence the test. The cast is to a
                // reference, so an object of another class raises bad_cast and is not written to
                // as if it were a T.
                if (fill) fill(dynamic_cast<T&>(a));
            },
            [check](const Status& a) {
                if (check) check(dynamic_cast<const T&>(a));
            },
            [](Status& to, const Status& from) { dynamic_cast<T&>(to) = dynamic_cast<const T&>(from); }};
}

// The descriptor adds a second level of owned memory, so a copy that shares the inner strings is
// caught as well as one that shares the ECU types. The result belongs to the list it is added to.
TypeOfCalculo* Ecu(const char* familly, const char* accurate) {
    auto* ecu = new TypeOfCalculo;
    ecu->Familly = familly;
    ecu->AccurateType = accurate;
    ecu->Other_Descrs.Add(new std::string("$PV$V1"));
    return ecu;
}

// Returns a new list that owns its single ECU type; FillEcuList passes it on to the answer.
SetOfCalculo* OneEcu() {
    auto* list = new SetOfCalculo;
    list->Add(Ecu("INJ", "NRC16"));
    return list;
}

// The ASSERT macros leave this function only, so they protect the indexing below while the calling
// check goes on. Null is tested first because a copy that lost its list must be reported, not
// dereferenced.
void ExpectOneEcu(const SetOfCalculo* list) {
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemsInContainer(), 1);
    EXPECT_EQ((*list)[0]->Familly, "INJ");
    EXPECT_EQ((*list)[0]->AccurateType, "NRC16");
    ASSERT_EQ((*list)[0]->Other_Descrs.GetItemsInContainer(), 1);
    EXPECT_EQ(*(*list)[0]->Other_Descrs[0], "$PV$V1");
}

// Sets a label beside the code, so a copy that carried the code alone would be noticed.
Key Labelled(int code, const char* label) {
    Key key(code);
    key.label = label;
    return key;
}

void ExpectKey(const Key& key, int code, const char* label) {
    EXPECT_EQ(key.code, code);
    EXPECT_EQ(key.label, label);
}

// A template, so that it fits any class with these accessors without asking for a common base. The
// fill and check pairs below work the same way, and the two halves of a pair have to change
// together.
template <class T> void FillVinKm(T& a) {
    a.SetVIN("VF3ABCDEFGH123456");
    a.SetKM("123456");
}

template <class T> void CheckVinKm(const T& a) {
    EXPECT_EQ(a.GetVIN(), "VF3ABCDEFGH123456");
    EXPECT_EQ(a.GetKM(), "123456");
}

template <class T> void FillSynoptique(T& a) {
    a.derouler_descriptif_synoptique = "DESCSYNO";
    a.textes_fonction = "Fonction";
}

template <class T> void CheckSynoptique(const T& a) {
    EXPECT_EQ(a.derouler_descriptif_synoptique, "DESCSYNO");
    EXPECT_EQ(a.textes_fonction, "Fonction");
}

template <class T> void FillEcuList(T& a) {
    // The answer takes over the new list and holds it by pointer, so cloning or assigning has to
    // duplicate the list and not just the pointer.
    a.calculos.reset(OneEcu());
    a.calculo_name = "NRC16";
}

template <class T> void CheckEcuList(const T& a) {
    ExpectOneEcu(a.calculos.get());
    EXPECT_EQ(a.calculo_name, "NRC16");
}

template <class T> void FillListe(T& a) {
    a.touche_appuyee = Labelled(Key::_VALID, "Entrée");
    a.item_selectionne = 2;
}

template <class T> void CheckListe(const T& a) {
    ExpectKey(a.touche_appuyee, Key::_VALID, "Entrée");
    EXPECT_EQ(a.item_selectionne, 2);
}

// Covers what StatusTestGlobal and StatusTestGlobalPVN have in common.
template <class T> void FillTestGlobalBase(T& a) {
    a.DescripteursZI.Add("BSI : $PV$V1");
    auto* config = new ConfigZi;
    config->Add(Ecu("BSI", "BSIQ210"));
    // A result of 1 means that the answer has taken the configuration, which is then no longer
    // this helper's to delete. A failed ASSERT leaves the helper but not the test, so the later
    // checks would fail as well.
    ASSERT_EQ(a.AddConfigZi(config), 1);
    a.item_choisi = 1;
}

// Goes down one level at a time, from the configurations to their ECU types, and asserts each size
// before using an index that relies on it.
template <class T> void CheckTestGlobalBase(const T& a) {
    ASSERT_EQ(a.DescripteursZI.GetItemsInContainer(), 1);
    EXPECT_EQ(*a.DescripteursZI[0], "BSI : $PV$V1");
    ASSERT_EQ(a.configs_zi.GetItemsInContainer(), 1);
    ASSERT_EQ(a.configs_zi[0]->GetItemsInContainer(), 1);
    EXPECT_EQ((*a.configs_zi[0])[0]->AccurateType, "BSIQ210");
    EXPECT_EQ(a.item_choisi, 1);
}

// Three different texts, so a copy that mixed up two of the fields would fail. The helper serves
// the several answers that carry calc_data, which keeps the expected values in one place.
template <class T> void FillCalcData(T& a) {
    a.calc_data.setNom("NRC16C34");
    a.calc_data.setRefHard("9655");
    a.calc_data.setFournisseur("ORVEK");
}

template <class T> void CheckCalcData(const T& a) {
    EXPECT_EQ(a.calc_data.getNom(), "NRC16C34");
    EXPECT_EQ(a.calc_data.getRefHard(), "9655");
    EXPECT_EQ(a.calc_data.getFournisseur(), "ORVEK");
}

// Builds a new table on each call; the answers themselves are made only when a test calls make.
// After the base class the rows run in order of code, with the session-trace rows added at the
// end. The tests below see nothing but this table, so a new answer class is covered only once it
// has a row here.
std::vector<Row> Table() {
    // Status itself comes first, with code -1. Its fill and check do nothing, since its two status
    // fields are handled for every row by FillCommon and CheckCommon in the clone and assignment
    // tests.
    std::vector<Row> rows = {
        {-1, "Status", [] { return new Status; }, -1, [](Status&) {}, [](const Status&) {},
         [](Status& to, const Status& from) { to = from; }},
        Of<StatusTitleTree>(1, "StatusTitleTree"),
        Of<StatusBigTitle>(2, "StatusBigTitle"),
        Of<StatusDisplayMenu>(
            3, "StatusDisplayMenu",
            [](StatusDisplayMenu& a) {
                a.item = 2;
                FillSynoptique(a);
            },
            [](const StatusDisplayMenu& a) {
                EXPECT_EQ(a.item, 2);
                CheckSynoptique(a);
            }),
        Of<StatusDisplayUsualCells>(4, "StatusDisplayUsualCells", FillSynoptique<StatusDisplayUsualCells>,
                                    CheckSynoptique<StatusDisplayUsualCells>),
        Of<StatusEndSoftWare>(5, "StatusEndSoftWare"),
        Of<StatusSaisie>(
            6, "StatusSaisie",
            [](StatusSaisie& a) {
                a.numero = 1234;
                a.numero2 = 5;
                a.texte1 = "un";
                a.texte2 = "deux";
                a.texte3 = "trois";
            },
            [](const StatusSaisie& a) {
                EXPECT_EQ(a.numero, 1234);
                EXPECT_EQ(a.numero2, 5);
                // Joining the three texts checks their contents and their places in one go: a swap
                // of the first two would give "deuxuntrois".
                EXPECT_EQ(a.texte1 + a.texte2 + a.texte3, "undeuxtrois");
            }),
        Of<StatusContexteItems>(
            11, "StatusContexteItems",
            [](StatusContexteItems& a) {
                // The list takes the new item. The second constructor argument is what the check
                // reads back as category.
                a.items.Add(new Contexte_Items("ZB9 QDi", 1));
                a.items[0]->selected = 1;
                // This field is not meant to travel: the check expects 0 after cloning and after
                // assignment. In the assignment test the target has been filled with 5 too, so the
                // operator must write 0 and not merely skip the member.
                a.spare = 5;
                a.prise_16_voies = 1;
            },
            [](const StatusContexteItems& a) {
                ASSERT_EQ(a.items.GetItemsInContainer(), 1);
                EXPECT_EQ(a.items[0]->name, "ZB9 QDi");
                EXPECT_EQ(a.items[0]->selected, 1);
                EXPECT_EQ(a.items[0]->category, 1);
                EXPECT_EQ(a.spare, 0) << "copies leave spare at 0";
                EXPECT_EQ(a.prise_16_voies, 1);
            }),
        Of<StatusTestActionneurs>(
            13, "StatusTestActionneurs",
            [](StatusTestActionneurs& a) {
                // Negative, so that the sign has to survive as well.
                a.value = -3;
                FillEcuList(a);
                FillVinKm(a);
            },
            [](const StatusTestActionneurs& a) {
                EXPECT_EQ(a.value, -3);
                CheckEcuList(a);
                CheckVinKm(a);
            }),
        Of<StatusZAVUZEV>(
            13, "StatusZAVUZEV",
            [](StatusZAVUZEV& a) {
                // This class shares code 13 with StatusTestActionneurs, so the code alone does not
                // tell the two apart; the typeid comparisons in the tests do.
                a.arbre_symptome = "DIAFREIN00";
                a.titre_arbre = "Freinage";
                a.type_arbre = StatusZAVUZEV::ARBRE_SYMPTOME;
                // Set to 0 where other flags are set to 1, because fill has to move a field away
                // from its default. A copy that left the flag at its starting value would
                // otherwise pass unseen.
                a.ZAVUZEV_disponible = 0;
                a.touche_appuyee = Labelled(Key::_RESTART, "F7");
                a.aller_cellule_suivante = 1;
            },
            [](const StatusZAVUZEV& a) {
                EXPECT_EQ(a.arbre_symptome, "DIAFREIN00");
                EXPECT_EQ(a.titre_arbre, "Freinage");
                // The number is written out, so renumbering ARBRE_SYMPTOME fails here even when
                // the copy is right.
                EXPECT_EQ(a.type_arbre, 6);
                EXPECT_EQ(a.ZAVUZEV_disponible, 0);
                ExpectKey(a.touche_appuyee, Key::_RESTART, "F7");
                EXPECT_EQ(a.aller_cellule_suivante, 1);
            }),
        Of<StatusTestGlobal>(
            16, "StatusTestGlobal",
            [](StatusTestGlobal& a) {
                FillTestGlobalBase(a);
                a.FamillesErreurZI.Add("ABS");
                // A local object that disappears at the end of this function, so the list has to
                // keep a copy of it. AjouteDefaut joins its two arguments, which is why D1 and A
                // are read back as "D1A".
                DefautsTestGlobal defauts;
                defauts.famille = "INJ";
                defauts.AjouteDefaut("D1", "A");
                a.Defauts.Add(defauts);
                a.FamillesErreurDef.Add("CLIM");
                FillSynoptique(a);
            },
            [](const StatusTestGlobal& a) {
                CheckTestGlobalBase(a);
                ASSERT_EQ(a.FamillesErreurZI.GetItemsInContainer(), 1);
                EXPECT_EQ(*a.FamillesErreurZI[0], "ABS");
                ASSERT_EQ(a.Defauts.GetItemsInContainer(), 1);
                EXPECT_EQ(a.Defauts[0].famille, "INJ");
                EXPECT_EQ(a.Defauts[0].defauts, std::vector<std::string>{"D1A"});
                ASSERT_EQ(a.FamillesErreurDef.GetItemsInContainer(), 1);
                EXPECT_EQ(*a.FamillesErreurDef[0], "CLIM");
                CheckSynoptique(a);
            }),
        Of<StatusAffLectureDef>(
            18, "StatusAffLectureDef",
            [](StatusAffLectureDef& a) {
                a.hit_key = Labelled(Key::_JDD, "F5");
                a.item = 3;
                FillSynoptique(a);
            },
            [](const StatusAffLectureDef& a) {
                ExpectKey(a.hit_key, Key::_JDD, "F5");
                EXPECT_EQ(a.item, 3);
                CheckSynoptique(a);
            }),
        Of<StatusMemoTEP>(
            19, "StatusMemoTEP", [](StatusMemoTEP& a) { a.hit_key = Labelled(Key::_PREV, "F1"); },
            [](const StatusMemoTEP& a) { ExpectKey(a.hit_key, Key::_PREV, "F1"); }),
        Of<StatusChoixPays>(
            22, "StatusChoixPays", [](StatusChoixPays& a) { a.pays = "FRANCE"; },
            [](const StatusChoixPays& a) { EXPECT_EQ(a.pays, "FRANCE"); }),
        Of<StatusVariableAssociee>(
            24, "StatusVariableAssociee",
            [](StatusVariableAssociee& a) {
                // Constructed in place from three texts and compared as a whole with == in the
                // check.
                a.variables.emplace_back("Régime", "850", "tr/min");
                a.phrases.Add("phrase");
            },
            [](const StatusVariableAssociee& a) {
                ASSERT_EQ(a.variables.size(), 1u);
                EXPECT_EQ(a.variables[0], VariableAssociee("Régime", "850", "tr/min"));
                ASSERT_EQ(a.phrases.GetItemsInContainer(), 1);
                EXPECT_EQ(*a.phrases[0], "phrase");
            }),
        Of<StatusHTMLFile>(
            25, "StatusHTMLFile", [](StatusHTMLFile& a) { a.resultat = "NOK"; },
            [](const StatusHTMLFile& a) { EXPECT_EQ(a.resultat, "NOK"); }),
        Of<StatusIfcAttente>(
            30, "StatusIfcAttente",
            [](StatusIfcAttente& a) {
                a.touche_appuyee = Labelled(Key::_NO_ZAVUZEV, "F5");
                a.is_timeout = 1;
            },
            [](const StatusIfcAttente& a) {
                ExpectKey(a.touche_appuyee, Key::_NO_ZAVUZEV, "F5");
                EXPECT_EQ(a.is_timeout, 1);
            }),
        Of<StatusIfcNotification>(
            31, "StatusIfcNotification",
            [](StatusIfcNotification& a) { a.touche_appuyee = Labelled(Key::_PREV, "F1"); },
            [](const StatusIfcNotification& a) { ExpectKey(a.touche_appuyee, Key::_PREV, "F1"); }),
        Of<StatusIfcFonctions>(32, "StatusIfcFonctions", FillListe<StatusIfcFonctions>, CheckListe<StatusIfcFonctions>),
        Of<StatusIfcSymptomes>(33, "StatusIfcSymptomes", FillListe<StatusIfcSymptomes>, CheckListe<StatusIfcSymptomes>),
        Of<StatusIfcFamilleTrouvee>(34, "StatusIfcFamilleTrouvee", FillListe<StatusIfcFamilleTrouvee>,
                                    CheckListe<StatusIfcFamilleTrouvee>),
        Of<StatusIdentificationVehicule>(
            42, "StatusIdentificationVehicule",
            [](StatusIdentificationVehicule& a) {
                a.systemes.Add("BSI");
                a.options.Add("CLIM");
                a.moteur = "QV10";
                a.NomInterne = "ZB9";
                a.Silhouette = "BERLINE";
                a.vin = "VF3ABCDEFGH123456";
                a.km = "1000";
            },
            [](const StatusIdentificationVehicule& a) {
                ASSERT_EQ(a.systemes.GetItemsInContainer(), 1);
                EXPECT_EQ(*a.systemes[0], "BSI");
                ASSERT_EQ(a.options.GetItemsInContainer(), 1);
                EXPECT_EQ(*a.options[0], "CLIM");
                // The five texts are compared as one string: QV10, ZB9, BERLINE, the VIN and 1000,
                // in that order.
                EXPECT_EQ(a.moteur + a.NomInterne + a.Silhouette + a.vin + a.km, "QV10ZB9BERLINEVF3ABCDEFGH1234561000");
            }),
        Of<StatusOptionsAuxiliaires>(
            43, "StatusOptionsAuxiliaires",
            [](StatusOptionsAuxiliaires& a) {
                // The count is a member of its own beside the vector, so the row sets it by hand
                // to the number of choices.
                a.nb_options = 2;
                a.choisies = {1, 0};
            },
            [](const StatusOptionsAuxiliaires& a) {
                EXPECT_EQ(a.nb_options, 2);
                EXPECT_EQ(a.choisies, (std::vector<int>{1, 0}));
            }),
        Of<StatusInet>(44, "StatusInet", FillSynoptique<StatusInet>, CheckSynoptique<StatusInet>),
        Of<StatusSaisieCodesPR>(
            45, "StatusSaisieCodesPR",
            [](StatusSaisieCodesPR& a) {
                a.m_code_VIN = "VF3ABCDEFGH123456";
                // 0 for the same reason as ZAVUZEV_disponible: the value has to differ from the
                // default.
                a.m_bConnexionPresente = 0;
            },
            [](const StatusSaisieCodesPR& a) {
                EXPECT_EQ(a.m_code_VIN, "VF3ABCDEFGH123456");
                EXPECT_EQ(a.m_bConnexionPresente, 0);
            }),
        Of<StatusTelecodageConfig>(47, "StatusTelecodageConfig"),
        Of<StatusLireJDD>(
            48, "StatusLireJDD",
            [](StatusLireJDD& a) {
                a.m_journal.m_kmtotal = 4321;
                // The count and the vector of faults are separate members that the row keeps in
                // agreement by hand: one counted, one present.
                a.m_journal.m_nbdefauts = 1;
                a.m_journal.m_pDefauts.resize(1);
                a.m_journal.m_pDefauts[0].m_textes = "Défaut";
                a.fichier = "JDD.BIN";
                a.etat_jdd = 1;
            },
            [](const StatusLireJDD& a) {
                EXPECT_EQ(a.m_journal.m_kmtotal, 4321u);
                ASSERT_EQ(a.m_journal.m_pDefauts.size(), 1u);
                EXPECT_EQ(a.m_journal.m_pDefauts[0].m_textes, "Défaut");
                EXPECT_EQ(a.fichier, "JDD.BIN");
                EXPECT_EQ(a.etat_jdd, 1);
            }),
        Of<StatusAfficherJDD>(
            49, "StatusAfficherJDD",
            [](StatusAfficherJDD& a) {
                a.item = 4;
                a.retour = -2;
                a.libelle1 = "@P140766-THESAU";
                a.libelle2 = "@P121660-THESAU";
            },
            [](const StatusAfficherJDD& a) {
                EXPECT_EQ(a.item, 4);
                EXPECT_EQ(a.retour, -2);
                EXPECT_EQ(a.libelle1, "@P140766-THESAU");
                EXPECT_EQ(a.libelle2, "@P121660-THESAU");
            }),
        Of<StatusEcranBranchement>(
            50, "StatusEcranBranchement", [](StatusEcranBranchement& a) { a.vin = "VF3ABCDEFGH123456"; },
            [](const StatusEcranBranchement& a) { EXPECT_EQ(a.vin, "VF3ABCDEFGH123456"); }),
        Of<StatusInternet>(
            51, "StatusInternet",
            [](StatusInternet& a) {
                a.ok = 1;
                a.code_erreur = "S:MSD851";
                a.trame = "0A0B";
                // The first argument is read back through getCOMIdent and the third through
                // getMnemoStatus.
                a.mnemos.emplace_back("IDENT00001", "MNEMO", 1);
                a.fichier_ulp = "F.ULP";
                a.type_tchgt = 2;
                a.nb_familles = 1;
                // One entry in each of the four family lists, to match nb_familles.
                a.familles.push_back("INJ");
                a.chemins.push_back("/ulp/inj");
                a.libelles.push_back("Injection");
                a.telechargeables.push_back(1);
                // Only one slot is filled, so the copy must keep its position as well as its text.
                a.infos[4] = "binaire";
            },
            [](const StatusInternet& a) {
                EXPECT_EQ(a.ok, 1);
                EXPECT_EQ(a.code_erreur, "S:MSD851");
                EXPECT_EQ(a.trame, "0A0B");
                ASSERT_EQ(a.mnemos.size(), 1u);
                EXPECT_EQ(a.mnemos[0].getCOMIdent(), "IDENT00001");
                EXPECT_EQ(a.mnemos[0].getMnemoStatus(), 1);
                EXPECT_EQ(a.fichier_ulp, "F.ULP");
                EXPECT_EQ(a.type_tchgt, 2);
                EXPECT_EQ(a.nb_familles, 1);
                EXPECT_EQ(a.familles, std::vector<std::string>{"INJ"});
                EXPECT_EQ(a.chemins, std::vector<std::string>{"/ulp/inj"});
                EXPECT_EQ(a.libelles, std::vector<std::string>{"Injection"});
                EXPECT_EQ(a.telechargeables, std::vector<int16_t>{1});
                EXPECT_EQ(a.infos[4], "binaire");
            }),
        Of<StatusCalcGetInfo>(
            53, "StatusCalcGetInfo",
            [](StatusCalcGetInfo& a) {
                FillCalcData(a);
                a.echec_phase1 = 1;
            },
            [](const StatusCalcGetInfo& a) {
                CheckCalcData(a);
                EXPECT_EQ(a.echec_phase1, 1);
            }),
        Of<StatusInfoIdPdv>(54, "StatusInfoIdPdv"),
        Of<StatusInfoIdClient>(55, "StatusInfoIdClient"),
        Of<StatusGestionComp>(
            56, "StatusGestionComp",
            [](StatusGestionComp& a) {
                // Written by name and read back by number in the check, which fixes FOURNISSEUR at
                // 0, NOM_CALCULO at 7 and ECHEC_PHASE1 at 4. Reordering either enumeration would
                // fail there.
                a.colonnes[StatusGestionComp::FOURNISSEUR].push_back("ORVEK");
                a.colonnes[StatusGestionComp::NOM_CALCULO].push_back("NRC16");
                a.codes.push_back(3);
                a.etat = StatusGestionComp::ECHEC_PHASE1;
                a.multiple = 1;
            },
            [](const StatusGestionComp& a) {
                EXPECT_EQ(a.colonnes[0], std::vector<std::string>{"ORVEK"});
                EXPECT_EQ(a.colonnes[7], std::vector<std::string>{"NRC16"});
                EXPECT_EQ(a.codes, std::vector<int16_t>{3});
                EXPECT_EQ(a.etat, 4);
                EXPECT_EQ(a.multiple, 1);
            }),
        Of<StatusTchgtCalcMultiple>(
            57, "StatusTchgtCalcMultiple",
            [](StatusTchgtCalcMultiple& a) {
                // Two values, one of them negative, so both order and sign have to survive.
                a.resultats = {1, -5};
            },
            [](const StatusTchgtCalcMultiple& a) {
                EXPECT_EQ(a.resultats, (std::vector<int16_t>{1, -5}));
            }),
        Of<StatusDemandeAssistance>(58, "StatusDemandeAssistance", FillVinKm<StatusDemandeAssistance>,
                                    CheckVinKm<StatusDemandeAssistance>),
        Of<StatusFicheQualite>(59, "StatusFicheQualite"),
        Of<StatusTchgtFileDownload>(
            61, "StatusTchgtFileDownload",
            [](StatusTchgtFileDownload& a) {
                a.ok = 1;
                a.resultat = "2";
                a.vin = "VF3ABCDEFGH123456";
                FillCalcData(a);
            },
            [](const StatusTchgtFileDownload& a) {
                EXPECT_EQ(a.ok, 1);
                EXPECT_EQ(a.resultat, "2");
                EXPECT_EQ(a.vin, "VF3ABCDEFGH123456");
                CheckCalcData(a);
            }),
        Of<StatusTchgtCalc>(
            62, "StatusTchgtCalc",
            [](StatusTchgtCalc& a) {
                a.resultat = -7;
                a.mots_statut = "0001000200030004FFFF";
            },
            [](const StatusTchgtCalc& a) {
                EXPECT_EQ(a.resultat, -7);
                EXPECT_EQ(a.mots_statut, "0001000200030004FFFF");
            }),
        Of<StatusGetRefHard_Soft>(63, "StatusGetRefHard_Soft", FillCalcData<StatusGetRefHard_Soft>,
                                  CheckCalcData<StatusGetRefHard_Soft>),
        Of<StatusPVN>(
            65, "StatusPVN",
            [](StatusPVN& a) {
                a.valeurs = {"D01", "D02"};
                a.m_sTypeActionPVN = "list";
                a.m_sSelection = "R1";
                a.m_sTexte = "t";
                a.m_sKM = "1500";
            },
            [](const StatusPVN& a) {
                EXPECT_EQ(a.valeurs, (std::vector<std::string>{"D01", "D02"}));
                // The four texts joined: "list", "R1", "t" and "1500".
                EXPECT_EQ(a.m_sTypeActionPVN + a.m_sSelection + a.m_sTexte + a.m_sKM, "listR1t1500");
            }),
        Of<StatusTelecodage>(66, "StatusTelecodage", FillEcuList<StatusTelecodage>, CheckEcuList<StatusTelecodage>),
        Of<StatusCalcGetInfoFIAT>(68, "StatusCalcGetInfoFIAT", FillCalcData<StatusCalcGetInfoFIAT>,
                                  CheckCalcData<StatusCalcGetInfoFIAT>),
        Of<StatusTestBatterie>(
            69, "StatusTestBatterie",
            [](StatusTestBatterie& a) {
                a.etat_charge = 2;
                // 12.5 is exact in binary and copying does not change it, so the check can use
                // plain equality without a tolerance. The same goes for the 2.5 of StatusFloat.
                a.tension = 12.5f;
            },
            [](const StatusTestBatterie& a) {
                EXPECT_EQ(a.etat_charge, 2);
                EXPECT_EQ(a.tension, 12.5f);
            }),
        Of<StatusCalcGetInfoMMC>(70, "StatusCalcGetInfoMMC", FillCalcData<StatusCalcGetInfoMMC>,
                                 CheckCalcData<StatusCalcGetInfoMMC>),
        Of<StatusGetRefHard_Soft_MMC>(73, "StatusGetRefHard_Soft_MMC", FillCalcData<StatusGetRefHard_Soft_MMC>,
                                      CheckCalcData<StatusGetRefHard_Soft_MMC>),
        Of<StatusStatus>(
            101, "StatusStatus",
            [](StatusStatus& a) {
                a.value = -3;
                a.refused = 1;
                a.hit_key = Labelled(Key::_VALID, "Entrée");
            },
            [](const StatusStatus& a) {
                EXPECT_EQ(a.value, -3);
                EXPECT_EQ(a.refused, 1);
                ExpectKey(a.hit_key, Key::_VALID, "Entrée");
            }),
        Of<StatusListe>(
            102, "StatusListe", [](StatusListe& a) { a.calculos.Add(Ecu("INJ", "NRC16")); },
            [](const StatusListe& a) { ExpectOneEcu(&a.calculos); }),
        Of<StatusDoubleListe>(
            103, "StatusDoubleListe",
            [](StatusDoubleListe& a) {
                // Nested ownership: the answer's list takes the flaw list, which takes the fault.
                // Nothing in the test deletes them, so they are freed only if each level frees
                // what it holds.
                auto* liste = new CalculoFlaws;
                liste->Familly = "INJ";
                auto* defaut = new CodeDefault;
                defaut->SetCodeMethode("D1");
                defaut->SetCaracterisation("A");
                // The qualified name picks the Add of SetOfFaults, whatever other member of that
                // name CalculoFlaws has. The check does the same for the item count and the index.
                liste->SetOfFaults::Add(defaut);
                a.defauts.Add(liste);
                a.m_jdd_present = 1;
            },
            [](const StatusDoubleListe& a) {
                ASSERT_EQ(a.defauts.GetItemsInContainer(), 1);
                EXPECT_EQ(a.defauts[0]->Familly, "INJ");
                ASSERT_EQ(a.defauts[0]->SetOfFaults::GetItemsInContainer(), 1);
                EXPECT_EQ((*a.defauts[0]).SetOfFaults::operator[](0)->GetCodeMethode(), "D1");
                EXPECT_EQ(a.m_jdd_present, 1);
            }),
        Of<StatusFloat>(
            104, "StatusFloat",
            [](StatusFloat& a) {
                a.value = 2.5f;
                FillEcuList(a);
                a.sans_afficher_valeur = 1;
                a.SetHitKey(Labelled(Key::_RESTART, "F7"));
            },
            [](const StatusFloat& a) {
                EXPECT_EQ(a.value, 2.5f);
                CheckEcuList(a);
                EXPECT_EQ(a.sans_afficher_valeur, 1);
                ExpectKey(a.GetHitKey(), Key::_RESTART, "F7");
            }),
        Of<StatusStrings>(
            105, "StatusStrings", [](StatusStrings& a) { a.strings.Add("ERREUR"); },
            [](const StatusStrings& a) {
                ASSERT_EQ(a.strings.GetItemsInContainer(), 1);
                EXPECT_EQ(*a.strings[0], "ERREUR");
            }),
        Of<StatusMPMGraphiques>(
            106, "StatusMPMGraphiques",
            [](StatusMPMGraphiques& a) {
                a.commande = "acquisition";
                // Compared in the check with ==, which for TypeOfCar means the serial number and
                // the commercial type.
                a.car = TypeOfCar(1234, "ZB9");
                a.calculo.Familly = "INJ";
                a.texte = "t";
            },
            [](const StatusMPMGraphiques& a) {
                EXPECT_EQ(a.commande, "acquisition");
                EXPECT_EQ(a.car, TypeOfCar(1234, "ZB9"));
                EXPECT_EQ(a.calculo.Familly, "INJ");
                EXPECT_EQ(a.texte, "t");
            }),
        Of<StatusExecFuncAppli>(
            107, "StatusExecFuncAppli",
            [](StatusExecFuncAppli& a) {
                a.value = 1;
                // A bare code without a label; the check accordingly reads the code alone.
                a.hit_key = Key(Key::_VALID);
                FillEcuList(a);
                FillVinKm(a);
            },
            [](const StatusExecFuncAppli& a) {
                EXPECT_EQ(a.value, 1);
                EXPECT_EQ(a.hit_key.code, Key::_VALID);
                CheckEcuList(a);
                CheckVinKm(a);
            }),
        Of<StatusTestGlobalPVN>(
            108, "StatusTestGlobalPVN",
            [](StatusTestGlobalPVN& a) {
                FillTestGlobalBase(a);
                // The context is read back with a prefix: BSI gives "PVN_BSI".
                a.AjouteContexte("BSI");
            },
            [](const StatusTestGlobalPVN& a) {
                CheckTestGlobalBase(a);
                EXPECT_EQ(a.GetContexte(), "PVN_BSI");
            }),
        Of<StatusPVNContact>(
            109, "StatusPVNContact", [](StatusPVNContact& a) { a.contact = -1; },
            [](const StatusPVNContact& a) { EXPECT_EQ(a.contact, -1); }),
    };
    // The session-trace dialogs make new answers of code 0.
    for (int code : {20, 21, 23}) {
        // One class serves three codes, so Make passes the code to the constructor. The rows
        // differ in nothing else, and Of gives all three an empty code of 0.
        rows.push_back(Of<StatusTraceEvoluee>(code, "StatusTraceEvoluee", FillVinKm<StatusTraceEvoluee>,
                                              CheckVinKm<StatusTraceEvoluee>));
    }
    return rows;
}

// Sets what every answer carries: the status fields and, for the key-carrying screens, the key.
void FillCommon(Status& answer) {
    // New answers start with both fields at _NO_ERROR, as the first test checks, so a copy that
    // left them at their defaults would fail in CheckCommon.
    answer.status_1 = Status::_MISFUNCTION;
    answer.status_2 = -2;
    // The pointer cast gives null for an answer that is not a StatusWithHitKey, and nothing is set
    // then. CheckCommon expects this very key after the row's fill has run, so the fill of a
    // StatusWithHitKey class must not put another key in its place.
    if (auto* withKey = dynamic_cast<StatusWithHitKey*>(&answer)) withKey->SetHitKey(Labelled(Key::_PREV, "F1"));
}

// Counterpart of FillCommon, called once the source is gone. The code is compared too, because a
// copy has to keep the code of its source: a cloned trace dialog stays at 20, although NewEmpty
// would give 0.
void CheckCommon(const Status& answer, int code) {
    EXPECT_EQ(answer.code, code);
    EXPECT_EQ(answer.status_1, Status::_MISFUNCTION);
    EXPECT_EQ(answer.status_2, -2);
    if (auto* withKey = dynamic_cast<const StatusWithHitKey*>(&answer))
        ExpectKey(withKey->GetHitKey(), Key::_PREV, "F1");
}

TEST(AnswerClasses, EveryAnswerReportsItsCodeAndMakesNewAnswersOfItsClass) {
    for (const Row& row : Table()) {
        // The code is part of the label because StatusTraceEvoluee has three rows under one name.
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.code));
        std::unique_ptr<Status> answer(row.make());
        EXPECT_EQ(answer->code, row.code);
        EXPECT_EQ(answer->status_1, Status::_NO_ERROR);
        EXPECT_EQ(answer->status_2, Status::_NO_ERROR);

        // Filled before NewEmpty is called, so a NewEmpty that carried fields over would be seen
        // in the comparison below.
        row.fill(*answer);
        std::unique_ptr<Status> empty(answer->NewEmpty());
        // On a polymorphic object typeid gives the class of the object itself, so a NewEmpty
        // simply inherited from a base class, and still making that base, would fail here.
        EXPECT_EQ(typeid(*empty), typeid(*answer));
        EXPECT_EQ(empty->code, row.empty_code);
        std::unique_ptr<Status> fresh(row.make());
        // The text is compared with that of a second answer that was not filled. This must hold
        // for the trace dialogs too, where the empty answer has code 0 and the fresh one 20, 21 or
        // 23.
        EXPECT_EQ(PrintOf(*empty), PrintOf(*fresh)) << "a new answer at its defaults";
    }
}

TEST(AnswerClasses, ClonesCarryEveryFieldAndOutliveTheirSource) {
    for (const Row& row : Table()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Status> source(row.make());
        // The common fields are set before the row's own, and both sets are checked after the
        // copy.
        FillCommon(*source);
        row.fill(*source);
        // Taken now, because the source is destroyed before the comparison.
        const std::string printed = PrintOf(*source);

        std::unique_ptr<Status> clone(source->Clone());
        // With the source gone, a clone that shared a member with it would read freed memory in
        // the checks below or free it again at the end of the pass. The sanitizers report either.
        source.reset();
        // Made only to supply the expected class, as the source no longer exists.
        std::unique_ptr<Status> fresh(row.make());
        EXPECT_EQ(typeid(*clone), typeid(*fresh)) << "a clone of the same class";
        CheckCommon(*clone, row.code);
        row.check(*clone);
        EXPECT_EQ(PrintOf(*clone), printed);
    }
}

TEST(AnswerClasses, AssignmentCarriesEveryFieldAndReplacesWhatWasThere) {
    for (const Row& row : Table()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Status> source(row.make());
        FillCommon(*source);
        row.fill(*source);
        // The target already holds owned members of its own, which the assignment replaces.
        std::unique_ptr<Status> target(row.make());
        // Filled with the same contents as the source, so the sizes tell: if assignment appended,
        // StatusListe would hold two ECU types where ExpectOneEcu wants one. FillCommon is not
        // called for the target, so its status fields and key can come only from the source.
        row.fill(*target);

        row.assign(*target, *source);
        // Destroyed before the checks, for the same reason as in the clone test: the target has to
        // stand on its own members.
        source.reset();
        CheckCommon(*target, row.code);
        row.check(*target);
    }
}

TEST(AnswerClasses, ACardListDeletesEveryKindOfAnswer) {
    List_IdCard list;
    for (const Row& row : Table()) {
        auto* card = new IdCard;
        // The card takes the answer and the list then takes the card, so nothing is deleted by
        // hand here and the list's destructor has to reach every answer.
        card->answer.reset(row.make());
        row.fill(*card->answer);
        list.Add(card);
    }
    // Copies of the list clone every answer; both lists free theirs.
    List_IdCard copy(list);
    // Asserted before the loop because one counter indexes both lists.
    ASSERT_EQ(copy.GetItemsInContainer(), list.GetItemsInContainer());
    // Compared while both lists exist. At the end of the test the copy is destroyed first, being
    // the later local, and then the original; an answer held by both would be freed twice.
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        EXPECT_EQ(PrintOf(*copy[i]->answer), PrintOf(*list[i]->answer));
}

} // namespace
