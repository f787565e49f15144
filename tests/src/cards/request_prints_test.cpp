// What the requests write to the debug output and the session trace, and the window texts that
// the requests take from the dictionary.
#include "cards/DownloadRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ScreenRequests.h"
#include "cards/VehicleRequests.h"

#include "support/installation.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Print is called through the base reference, so the text returned is the one written by the
// request's dynamic type, whatever class the factory of the row has built.
std::string PrintOf(const GivenParam& request) {
    std::ostringstream os;
    request.Print(os);
    return os.str();
}

// One row of a print table. The row holds a factory rather than a request, so nothing is built
// until the loop calls make; the pointer it returns is owned by the caller, and the loops put it
// in a unique_ptr. The expected text is a std::string because many rows assemble it from shared
// pieces.
struct PrintCase {
    const char* name;
    std::function<GivenParam*()> make;
    std::string expected;
};

// What Car() and Ecu() below print; a change to a value there must be made here too. Labels and
// values run together without separators: serial 1234 and type ZB9 give "Serial 1234TypeCom ZB9".
// These are plain char pointers, so a row must convert one of them to std::string before joining
// them with +.
const char* const kCar = "Serial 1234TypeCom ZB9\n";
const char* const kEcu = "FamillyINJAccurate NRC16\n";

TypeOfCar Car() { return TypeOfCar(1234, "ZB9"); }

// Sets both fields that reach the print. Left alone they print as ALL and UNDEFINED, which the
// "new ParamLectureZi" row shows, so these values prove that the request prints its own ECU and
// not a default one.
TypeOfCalculo Ecu() {
    TypeOfCalculo ecu;
    ecu.Familly = "INJ";
    ecu.AccurateType = "NRC16";
    return ecu;
}

// Builds a request of any class that has the members m_Car, m_Calculo and m_b16Voies, and hands
// ownership to the caller. It returns T*, which the std::function in PrintCase converts to
// GivenParam*.
template <class T> T* WithVehicle(int socket16) {
    auto* request = new T;
    request->m_Car = Car();
    request->m_Calculo = Ecu();
    request->m_b16Voies = socket16;
    return request;
}

// The requests that carry the socket flag print it last, after the vehicle and whatever ECU,
// parameter or harness data they have. The flag is tested for nonzero rather than for 1:
// ParamEffDef is given 2 and still prints "présente".
TEST(RequestPrints, CommunicationRequestsPrintVehicleEcuAndSocket) {
    const std::string absent = "Prise 16 voies absente\n";
    const std::string present = "Prise 16 voies présente\n";
    const PrintCase cases[] = {
        {"new ParamLectureZi", [] { return new ParamLectureZi; },
         "Function called 7\nLECTUREZI\nSerial 0TypeCom \nFamillyALLAccurate UNDEFINED\n" + absent},
        {"ParamLectureZi", [] { return WithVehicle<ParamLectureZi>(1); },
         "Function called 7\nLECTUREZI\n" + std::string(kCar) + kEcu + present},
        {"ParamLectureZiFlash", [] { return WithVehicle<ParamLectureZiFlash>(0); },
         "Function called 14\nLECTUREZIFLASH\n" + std::string(kCar) + kEcu + absent},
        {"ParamLectureDef", [] { return WithVehicle<ParamLectureDef>(0); },
         "Function called 8\n" + std::string(kCar) + kEcu + absent},
        {"ParamEffDef", [] { return WithVehicle<ParamEffDef>(2); },
         "Function called 9\nEFF DEF \n" + std::string(kCar) + kEcu + present},
        {"ParamLectureParam",
         [] {
             // This row fixes the order vehicle, ECU, parameter, harness, socket. Only channel 3
             // of side A is set, so the rest shows defaults: side B prints channel -1, both sides
             // print frequency 0 and ratio 50, and the parameter ends with "dc".
             auto* request = WithVehicle<ParamLectureParam>(0);
             request->param.text = "VOLTAGE";
             request->param.unit = "mv";
             request->faisceau.channel_a.channel = 3;
             return request;
         },
         "Function called 12\n" + std::string(kCar) + kEcu + "VOLTAGE\nmv\ndc\n" +
             "AVoie 3Masse 0Vbat 0\nFrequency 0Rapport 50\nBVoie -1Masse 0Vbat 0\nFrequency 0Rapport 50\n" + absent},
        {"new ParamTestActionneurs", [] { return new ParamTestActionneurs; },
         "Function called 13\nSerial 0TypeCom \n" + absent},
        {"ParamTestActionneurs on the ECU",
         [] {
             // The ECU and its parameter are printed here because ecu_test is 1. In the row above,
             // where the flag keeps its default, the same class prints the vehicle and the socket
             // only. The unit is not set, hence the UNDEFINED line after POMPE.
             auto* request = new ParamTestActionneurs;
             request->m_Car = Car();
             request->test.texts.Add("Actionner la pompe");
             request->test.ecu_test = 1;
             request->test.calculo = Ecu();
             request->test.param.text = "POMPE";
             request->m_b16Voies = 1;
             return request;
         },
         "Function called 13\n" + std::string(kCar) + "Actionner la pompe\n" + kEcu + "POMPE\nUNDEFINED\ndc\n" +
             present},
        {"ParamExecFuncAppli",
         [] {
             // No ecu_test is set in this row, yet the ECU and the parameter are expected: this
             // request prints them without the flag that the actuator test depends on.
             auto* request = new ParamExecFuncAppli;
             request->m_Car = Car();
             request->test.calculo = Ecu();
             request->test.param.text = "APPRENTISSAGE";
             return request;
         },
         "Function called 107\n" + std::string(kCar) + kEcu + "APPRENTISSAGE\nUNDEFINED\ndc\n" + absent},
        {"ParamTelecodage",
         [] {
             // The text is added only to prove that it stays out of the output, which is limited
             // to the vehicle and the socket.
             auto* request = new ParamTelecodage;
             request->m_Car = Car();
             request->environnement.texts.Add("not printed");
             return request;
         },
         "Function called 66\n" + std::string(kCar) + absent},
        {"ParamIdentificationVehicule",
         [] {
             // The vehicle text follows "vehicule=" on the same line, and the usual "Function
             // called" line is not expected for this request.
             auto* request = new ParamIdentificationVehicule;
             request->m_Car = Car();
             request->m_b16Voies = 1;
             return request;
         },
         "ParamIdentificationVehicule -- vehicule=" + std::string(kCar) + present},
        {"ParamVariableAssociee",
         [] {
             auto* request = new ParamVariableAssociee;
             request->index_defaut = 2;
             return request;
         },
         "Function called 24\nParamètre variable associée ; index_defaut=2\n"},
        {"ParamFermerVehicule", [] { return new ParamFermerVehicule; }, "ParamFermerVehicule\n"},
        {"ParamFermerCalculo", [] { return new ParamFermerCalculo; }, "ParamFermerCalculo\n"},
        {"ParamLireJDD", [] { return new ParamLireJDD; }, "ParamLireJDD\n"},
        {"ParamAfficherJDD", [] { return new ParamAfficherJDD; }, "ParamAfficherJDD\n"},
        {"ParamSessionVCI", [] { return new ParamSessionVCI; }, ""},
    };
    // Each row gets a new request, deleted at the end of its pass through a GivenParam pointer.
    // SCOPED_TRACE adds the row name to a failure message, and since EXPECT_EQ does not stop the
    // test, one wrong print does not hide the others.
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GivenParam> request(c.make());
        EXPECT_EQ(PrintOf(*request), c.expected);
    }
}

// The first lines are not uniform, so a row cannot be derived from its neighbours: some requests
// print the function number before their label, ParamResetMDiag and ParamFinIHMZAVUZEV print it
// after, and several print no number at all.
TEST(RequestPrints, ScreenAndSystemDiagnosisRequests) {
    const PrintCase cases[] = {
        {"ParamTitleTree",
         [] {
             // Each title line ends with a newline and the list is closed by one more, so the
             // output finishes with an empty line.
             auto* request = new ParamTitleTree;
             request->title_lines.Add("Injection");
             request->title_lines.Add("NRC16");
             return request;
         },
         "Function called 1\nTITRE ARBRE\nInjection\nNRC16\n\n"},
        {"new ParamBigTitle", [] { return new ParamBigTitle; },
         "Function called 2\nGRAND TITRE\nType Min undefined\nChassis Num undefined\n\n"},
        {"ParamDisplayMenu", [] { return new ParamDisplayMenu; }, "Function called 3\nMENU\nm_bImageAvailable = 0\n"},
        {"ParamDisplayUsualCells", [] { return new ParamDisplayUsualCells; },
         [] {
             // This lambda is called at once, while the table is being built, to obtain the text
             // of a default UsualDisplay. The row therefore checks that the request writes its two
             // header lines followed by that display, and does not fix the wording of the display
             // itself.
             std::ostringstream os;
             UsualDisplay().Print(os);
             return "Function called 4\nCELLULE CLASIQUE\n" + os.str();
         }()},
        {"ParamEndSoftWare", [] { return new ParamEndSoftWare; }, ""},
        {"ParamSaisie", [] { return new ParamSaisie; }, "Function called 6\n"},
        {"ParamMemoTEP", [] { return new ParamMemoTEP; }, "Function called 19\nMEMOTEP\n"},
        {"ParamTraceEvoluee", [] { return new ParamTraceEvoluee(21, "X"); }, "Function called 21\n"},
        {"ParamChoixPays", [] { return new ParamChoixPays(22, StringArray(33, 0, 32)); }, "Function called 22\n"},
        {"ParamHTMLFile", [] { return new ParamHTMLFile(25); }, "Function called 25\n"},
        {"ParamOptionsAuxiliaires",
         [] {
             // The options come after their heading in the order in which they were added, each
             // indented by two spaces.
             auto* request = new ParamOptionsAuxiliaires;
             request->fen_titre = "Options";
             request->message_aide = "Choisir";
             request->options.Add("Toit ouvrant");
             request->options.Add("Attelage");
             return request;
         },
         "ParamOptionsAuxiliaires\nfen_titre = Options\nmessage_aide = Choisir\nOptions auxiliaires :\n"
         "  Toit ouvrant\n  Attelage\n"},
        {"ParamInet", [] { return new ParamInet; }, "ParamInet\n"},
        {"ParamIfcAttente", [] { return new ParamIfcAttente; }, "Function called 30\n"},
        {"ParamIfcNotification", [] { return new ParamIfcNotification; }, "Function called 31\n"},
        {"ParamIfcSymptomes", [] { return new ParamIfcSymptomes; }, "Function called 33\n"},
        {"ParamIfcFamilleTrouvee",
         [] {
             // The fault must not show up in the print: the heading is expected even though
             // nothing is listed under it.
             auto* request = new ParamIfcFamilleTrouvee;
             request->faults.Add(new std::string("not printed"));
             return request;
         },
         "Function called 34\nPannes élémentaires :\n"},
        {"ParamResetMDiag", [] { return new ParamResetMDiag; }, "ParamResetMDiag\nFunction called 35\n"},
        {"ParamFinIHMZAVUZEV", [] { return new ParamFinIHMZAVUZEV; }, "ParamFinIHMZAVUZEV\nFunction called 36\n"},
        {"ParamLanceZAVUZEV",
         [] {
             auto* request = new ParamLanceZAVUZEV;
             request->famille = "INJ";
             request->fonction = "PTE_DEMARRAGE";
             return request;
         },
         "ParamLanceZAVUZEV\n  famille=INJ\n  fonction=PTE_DEMARRAGE\n"},
        {"ParamEtatSymptomeZAVUZEV",
         [] {
             auto* request = new ParamEtatSymptomeZAVUZEV;
             request->etat_symptome = "OK";
             return request;
         },
         "ParamEtatSymptomeZAVUZEV : etat_symptome=OK\n"},
        {"ParamFinArbreZAVUZEV", [] { return new ParamFinArbreZAVUZEV; }, "ParamFinArbreZAVUZEV\n"},
    };
    // It can be declared after the table because the factories run only in the loop below. It has
    // to stay ahead of that loop, so that it exists when ParamSaisie is constructed.
    TestInstallation inst; // the input request reads the dictionary
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GivenParam> request(c.make());
        EXPECT_EQ(PrintOf(*request), c.expected);
    }
}

// These are the values a request holds when its sender sets nothing. They are not all zero or
// empty, so a constructor that merely cleared its fields would fail here.
TEST(ScreenRequests, DefaultsOfTheSenders) {
    ParamIfcNotification notification;
    EXPECT_EQ(notification.wait_for_key, 1);
    EXPECT_EQ(notification.lines.GetItemsInContainer(), 0);
    EXPECT_EQ(notification.item_lines.GetItemsInContainer(), 0);
    EXPECT_EQ(notification.outcome, 0);

    ParamIfcAttente attente;
    EXPECT_EQ(attente.wait_value_1, -1);
    EXPECT_EQ(attente.wait_value_2, -1);
    EXPECT_EQ(ParamIfcSymptomes().selected, -1);

    ParamLectureDef def;
    EXPECT_EQ(def.answer_type, IdCard::_DOUBLELISTE);
    EXPECT_EQ(def.reading_mode, 1);
    EXPECT_EQ(def.label_source, "INDEFINI");

    // The short constructor takes only the code and the trace file; the vehicle data stays empty
    // and the flags stay at zero.
    ParamTraceEvoluee printing(21, "X");
    EXPECT_EQ(printing.trace_file, "X");
    EXPECT_EQ(printing.vin, "");
    EXPECT_EQ(printing.km, "");
    // The five fields are added up to be checked in one go: a single one left at 1 would make the
    // sum 1.
    EXPECT_EQ(printing.end_of_session + printing.end_of_trace + printing.spare + printing.serial_number +
                  printing.dam_present,
              0);
    // The long constructor takes vin, km, serial number and dam_present after the file, in that
    // order. The values differ from one another so that swapped arguments would show.
    // end_of_session is not among them and stays 0.
    ParamTraceEvoluee memo(20, "TRACE.TXT", "VF1AAAAA", "12000", 4321, 1);
    EXPECT_EQ(memo.vin, "VF1AAAAA");
    EXPECT_EQ(memo.km, "12000");
    EXPECT_EQ(memo.serial_number, 4321);
    EXPECT_EQ(memo.dam_present, 1);
    EXPECT_EQ(memo.end_of_session, 0);
    // NewEmpty does not clear everything: the code goes from 20 to 0 and the vin is emptied, but
    // the trace file name is carried over. The caller owns the new object, hence the unique_ptr.
    std::unique_ptr<ParamTraceEvoluee> empty(memo.NewEmpty());
    EXPECT_EQ(empty->code, 0);
    EXPECT_EQ(empty->trace_file, "TRACE.TXT");
    EXPECT_EQ(empty->vin, "");

    ParamBigTitle big;
    EXPECT_EQ(big.title, "");
}

TEST(ScreenRequests, CountryChoiceAndPageHoldTheirOwnCopies) {
    StringArray names(33, 0, 32);
    for (const char* name : {"France", "Italie", "Espagne"})
        names.Add(new std::string(name));
    // The request is built before the source list is altered. Writing "changed" into the first
    // string would reach the request if it shared the string objects, and the flush would empty it
    // if it shared the list, so the checks below need a copy of both.
    ParamChoixPays choix(IdCard::_CHOIX_PAYS, names);
    *names[0] = "changed";
    names.Flush();
    // ASSERT rather than EXPECT, because the next lines index the list and must not run if it is
    // shorter than three.
    ASSERT_EQ(choix.countries.GetItemsInContainer(), 3);
    EXPECT_EQ(*choix.countries[0], "France");
    EXPECT_EQ(*choix.countries[2], "Espagne");
    std::unique_ptr<ParamChoixPays> empty(choix.NewEmpty());
    EXPECT_EQ(empty->countries.GetItemsInContainer(), 0);
    // The target starts with code 0 and no country, so both the code and the three names can only
    // have come from the assignment.
    ParamChoixPays assigned(0, StringArray(33, 0, 32));
    assigned = choix;
    EXPECT_EQ(assigned.code, IdCard::_CHOIX_PAYS);
    EXPECT_EQ(assigned.countries.GetItemsInContainer(), 3);

    // The page given to the request is copied: the cell keeps its own descriptor.
    ParamHTMLFile blank(IdCard::_HTML_FILE);
    // Without a page argument the request still holds a page object, named "about:blank", so page
    // can be dereferenced here.
    EXPECT_EQ(blank.page->getNomFichier(), "about:blank");
    CHtmlFile cellPage("schema.htm");
    // The screen title is stored in capitals, accented letters included: "schéma" is read back as
    // "SCHÉMA". The subtitle set on the next line keeps its case.
    cellPage.setTitreEcran("schéma");
    cellPage.setSSTitre("Injection");
    auto* request = new ParamHTMLFile(IdCard::_HTML_FILE, cellPage);
    EXPECT_NE(request->page.get(), &cellPage);
    ParamHTMLFile copy(*request);
    blank = *request;
    // The source request is released before its copies are read. The copy-constructed and the
    // assigned request must therefore hold pages of their own, or the loop below would read a page
    // that is gone. The pointer must not be used after this call.
    GivenParam::Release(request);
    for (const ParamHTMLFile* held : {&copy, &blank}) {
        EXPECT_EQ(held->page->getNomFichier(), "schema.htm");
        EXPECT_EQ(held->page->getTitreEcran(), "SCHÉMA");
        EXPECT_EQ(held->page->getSSTitre(), "Injection");
    }
    // The caller's page is a local object that the request never owned, so releasing the request
    // must leave it intact.
    EXPECT_EQ(cellPage.getNomFichier(), "schema.htm");
    // Here NewEmpty does drop the content: the page goes back to "about:blank" instead of keeping
    // "schema.htm".
    std::unique_ptr<ParamHTMLFile> emptyPage(copy.NewEmpty());
    EXPECT_EQ(emptyPage->code, 0);
    EXPECT_EQ(emptyPage->page->getNomFichier(), "about:blank");

    // The title lines are copied without their raw twins; an assignment replaces the lines.
    ParamTitleTree title;
    // Add stores the line in the list and also in the raw strings. The copy below thus starts from
    // one entry in each and ends with one line and no raw string.
    title.title_lines.Add("Injection");
    ParamTitleTree titleCopy(title);
    EXPECT_EQ(titleCopy.title_lines.GetItemsInContainer(), 1);
    EXPECT_EQ(titleCopy.title_lines.GetRawStrings().GetItemsInContainer(), 0);
    ParamTitleTree titleTarget;
    // The target is filled first so that replacing can be told from appending: after the
    // assignment there must be one line, "Injection", where appending would give two. The raw
    // string counted at the end is the one this Add stored.
    titleTarget.title_lines.Add("Ancien");
    titleTarget = title;
    ASSERT_EQ(titleTarget.title_lines.GetItemsInContainer(), 1);
    EXPECT_EQ(*titleTarget.title_lines[0], "Injection");
    EXPECT_EQ(titleTarget.title_lines.GetRawStrings().GetItemsInContainer(), 1) << "the raw lines stay";
}

// No installation is set up in this test, so the requests listed here must be constructible and
// printable without a dictionary.
TEST(RequestPrints, RemoteServiceDownloadAndPreparationRequests) {
    // The block shared by the three ParamCalcGetInfo classes. The FIAT and MMC variants print
    // their own function number, 68 or 70, then this block, then one of their own.
    const std::string calcGetInfo =
        "---------------------\nOutput debug ParamCalcGetInfo =\nOutput debug GivenParam ancester =\n";
    const PrintCase cases[] = {
        {"ParamEcranBranchement", [] { return new ParamEcranBranchement; }, "Function called 50\n"},
        {"ParamInternet", [] { return new ParamInternet; }, "Function called 51\n"},
        {"ParamTchgtFileDownload", [] { return new ParamTchgtFileDownload; }, "Function called 61\n"},
        {"ParamSaisieCodesPR", [] { return new ParamSaisieCodesPR; }, ""},
        {"ParamTelecodageConfig", [] { return new ParamTelecodageConfig; }, "ParamTelecodageConfig\n"},
        {"ParamCalcGetInfo", [] { return new ParamCalcGetInfo; }, "Function called 53\n" + calcGetInfo},
        {"ParamCalcGetInfoFIAT", [] { return new ParamCalcGetInfoFIAT; },
         "Function called 68\n" + calcGetInfo + "---------------------\nOutput debug ParamCalcGetInfoFIAT =\n"},
        {"ParamCalcGetInfoMMC", [] { return new ParamCalcGetInfoMMC; },
         "Function called 70\n" + calcGetInfo + "---------------------\nOutput debug ParamCalcGetInfoMMC =\n"},
        {"ParamTelechargementCalc",
         [] {
             // Label and value are on separate lines, so the empty family of the MMC and FIAT rows
             // leaves a blank line. TypeReturned is not set in any row; 104 is what the
             // constructors leave in it.
             auto* request = new ParamTelechargementCalc;
             request->FamillyCalculo = "INJ";
             return request;
         },
         "Function called 52\nParamTelechargementCalc : FamillyCalculo =\nINJ\n"
         "ParamTelechargementCalc : TypeReturned =\n104\n"},
        {"new ParamTelechargementCalcMMC", [] { return new ParamTelechargementCalcMMC; },
         "Function called 71\nParamTelechargementCalc : FamillyCalculo =\n\n"
         "ParamTelechargementCalc : TypeReturned =\n104\n"},
        {"ParamTelechargementCalcFIAT", [] { return new ParamTelechargementCalcFIAT; },
         "Function called 67\nParamTelechargementCalc : FamillyCalculo =\n\n"
         "ParamTelechargementCalc : TypeReturned =\n104\n"},
        {"ParamTchgtCalc", [] { return new ParamTchgtCalc; }, "Function called 62\n"},
        {"ParamGestionComp",
         [] {
             // The count is set by hand beside the list and is what gets printed; the family names
             // themselves do not appear.
             auto* request = new ParamGestionComp;
             request->m_bSTCErrorCode = "S:MSD852";
             request->m_iNbFamilles = 2;
             request->familles = {"INJ", "ABS"};
             return request;
         },
         "Function called 56\nParamGestionComp : m_bSTCErrorCode =\nS:MSD852\nParamGestionComp : m_iNbFamilles =\n2\n"
         "ParamGestionComp : TypeReturned =\n104\n"},
        {"ParamTelechargementCalcMultiple", [] { return new ParamTelechargementCalcMultiple; },
         "Function called 57\nParamTelechargementCalcMultiple : TypeReturned =\n104\n"},
        {"ParamMAJNomInterneCOM",
         [] {
             auto* request = new ParamMAJNomInterneCOM;
             request->nom_interne_ = "X9";
             return request;
         },
         "Function called 60\nParamMAJNomInterneCOM : nom_interne_ =\nX9\n"},
        {"ParamTelecodagePR", [] { return new ParamTelecodagePR; }, ""},
        {"ParamTelecodagePR_MMC", [] { return new ParamTelecodagePR_MMC; }, ""},
        {"ParamGetRefHard_Soft", [] { return new ParamGetRefHard_Soft; }, ""},
        {"ParamGetRefHard_Soft_MMC", [] { return new ParamGetRefHard_Soft_MMC; }, ""},
        {"ParamPVN", [] { return new ParamPVN; }, "ParamPVN\n"},
        {"ParamTestBatterie", [] { return new ParamTestBatterie; }, "ParamTestBatterie\n"},
        {"ParamPVNContact", [] { return new ParamPVNContact; }, "ParamPVNContact\n"},
        {"ParamMPMGraphiques", [] { return new ParamMPMGraphiques; }, "ParamMPMGraphiques\n"},
        {"ParamDemandeAssistance", [] { return new ParamDemandeAssistance; },
         "Function called 58\nParamDemandeAssistance\n"},
        {"ParamFicheQualite", [] { return new ParamFicheQualite("acces", "VF1"); },
         "Function called 59\nFicheQualite\n"},
        {"ParamInfoIdPdv", [] { return new ParamInfoIdPdv; }, "Function called 54\nSAISIEINFOIDPDV\n"},
        {"ParamInfoIdClient", [] { return new ParamInfoIdClient; }, "Function called 55\nSAISIEINFOIDCLIENT\n"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GivenParam> request(c.make());
        EXPECT_EQ(PrintOf(*request), c.expected);
    }
}

// Adds nothing to the fixture, which supplies the inst used below; deriving from it gives these
// tests a suite name of their own.
class InputTextsTest : public InstallationTest {};

// The dictionary has to be written before ParamSaisie is constructed, since its constructor
// fetches the texts. Each entry is a number, a tab, the phrase and a line end. The expectations
// tie 61099 to text_1, 46986 to text_2, 29131 to left_text and 78027 to right_text.
TEST_F(InputTextsTest, TheInputWindowTakesItsTextsFromTheDictionary) {
    inst.WriteFile("DICO/THESAUFR.DBZ", "61099\t*saisir le numéro de série*\r\n"
                                        "46986\t**informations *véhicule**\r\n"
                                        "29131\tPlaque constructeur\r\n"
                                        "78027\tCarte grise\r\n");
    ParamSaisie saisie;
    EXPECT_EQ(saisie.text_1, "Saisir le numéro de série") << "stars removed, first letter capitalised";
    // Both stars at each end are removed, not just one, and the star before "véhicule" stays.
    // Unlike text_1, this text keeps its small first letter.
    EXPECT_EQ(saisie.text_2, "informations *véhicule") << "only the outer stars go";
    EXPECT_EQ(saisie.text_3, " ");
    EXPECT_EQ(saisie.text_4, " ");
    EXPECT_EQ(saisie.left_text, "Plaque constructeur");
    EXPECT_EQ(saisie.right_text, "Carte grise");
    EXPECT_EQ(saisie.prompt, "") << "the screen then shows text_1";
    EXPECT_EQ(saisie.input_type, 0);

    // The object made by NewEmpty has its window text as well, so it does not start with a blank
    // text_1.
    std::unique_ptr<ParamSaisie> copy(saisie.NewEmpty());
    EXPECT_EQ(copy->text_1, "Saisir le numéro de série");
}

TEST(InputTexts, PhrasesMissingOrMadeOfStars) {
    struct Case {
        const char* dictionary;
        const char* text_1;
        const char* text_2;
    };
    // A missing phrase and an empty one differ for text_2: with no entry 46986 it keeps its
    // one-blank default, while an entry made of stars is stripped to nothing and replaces that
    // blank. For text_1 both cases would give an empty string.
    const Case cases[] = {
        {"", "", " "},                    // no phrase: an empty text, and text_2 keeps its blank
        {"61099\té**\r\n", "É", " "},     // capitalised in Windows-1252
        {"46986\t***\r\n", "", ""},       // a phrase of stars only
        {"46986\t*aide\r\n", "", "aide"}, // a star at one end only
    };
    // A new installation for each row keeps the phrases of one dictionary from being found in the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictionary);
        TestInstallation inst;
        inst.WriteFile("DICO/THESAUFR.DBZ", c.dictionary);
        ParamSaisie saisie;
        EXPECT_EQ(saisie.text_1, c.text_1);
        EXPECT_EQ(saisie.text_2, c.text_2);
        // No row defines the two side texts, so they are expected to be empty, not blank like the
        // default of text_2.
        EXPECT_EQ(saisie.left_text, "");
        EXPECT_EQ(saisie.right_text, "");
    }
}

} // namespace
