// The requests of the remote services, the downloads, the preparation and the measurement
// graphs: what their senders rely on beyond the common shape of the request classes.
#include "cards/DownloadRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/RemoteRequests.h"

#include "support/installation.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Nothing is set before the checks, so each value read here comes from a constructor. The vin of
// the code entry begins as "VF" instead of empty, and both gdc numbers begin at 1, so a sender
// that needs 0 has to write it.
TEST(RemoteServiceRequests, TheScreensStartFromTheirDefaults) {
    ParamSaisieCodesPR codes;
    EXPECT_EQ(codes.code, IdCard::_SAISIECODESPR);
    EXPECT_EQ(codes.vin, "VF");
    EXPECT_EQ(codes.ask_connection, 1);

    ParamInternet internet;
    EXPECT_EQ(internet.fonctionnalite, 0);
    // Collecting pointers to the text fields lets one loop check them. A failure shows the text
    // that was found but not the field that held it.
    const std::string* texts[] = {
        &internet.vin,           &internet.famille_calculo, &internet.type_calculo, &internet.designation_vehicule,
        &internet.nom_interne,   &internet.m_sRefSoft,      &internet.m_sRefHard,   &internet.m_sFour,
        &internet.m_sSyst,       &internet.m_sApli,         &internet.m_sVers,      &internet.m_sEdit,
        &internet.m_sPartNumber, &internet.ident_13,        &internet.ident_14,     &internet.ident_15,
        &internet.ident_16,      &internet.ident_17,        &internet.ident_18};
    for (const std::string* text : texts)
        EXPECT_EQ(*text, "");
    EXPECT_TRUE(internet.FamilleListe.empty());
    EXPECT_TRUE(internet.CalcStatusListe.empty());
    // NbFamilles is a field of its own beside FamilleListe, so the two have to start in agreement:
    // 0 and an empty list.
    EXPECT_EQ(internet.NbFamilles, 0);
    EXPECT_EQ(internet.gdc_flag, 1);
    EXPECT_EQ(internet.gdc_keep_steps, 1);
}

// The data goes through two copies in a row, from second to a heap request and from there to copy.
// The heap request is then released and second is changed, so the checks pass only if copy holds
// all its entries itself.
TEST(RemoteServiceRequests, TheSecondPartOfTheCompatibilityManagementCopiesEveryEcu) {
    ParamInternet second;
    second.fonctionnalite = GivenParam::GESTION_COMP_PART2;
    second.vin = "VF1AAAAAAAAAAAAAA";
    second.m_sPartNumber = "9661234580";
    second.ident_18 = "HOMOLOG";
    const Texts families = {"INJ", "ABS", "BSI"};
    // Entry i of each list carries the number i after a prefix of that list, such as "four0" or
    // "rh2", so a text tells both its place and the list it belongs to.
    for (size_t i = 0; i < families.size(); ++i) {
        const std::string n = std::to_string(i);
        second.FourListe.push_back("four" + n);
        second.SystListe.push_back("syst" + n);
        second.ApliListe.push_back("apli" + n);
        second.VersListe.push_back("vers" + n);
        second.EditListe.push_back("edit" + n);
        second.RHListe.push_back("rh" + n);
        second.RSListe.push_back("rs" + n);
        second.CalcNameListe.push_back("calc" + n);
        // The conditional has an unsigned type, so -1 first becomes the largest size_t; the cast
        // to int16_t brings it back to -1. The three statuses are therefore 0, -1 and 2, which
        // also covers a negative one.
        second.CalcStatusListe.push_back(static_cast<int16_t>(i == 1 ? -1 : i));
        second.FamilleListe.push_back(families[i]);
    }
    // The sender writes the count itself: 3 for the three families pushed above.
    second.NbFamilles = 3;
    // Both numbers are 1 in a new request, so the 0 found in the copy at the end can't be a
    // default that the copy constructor left in place.
    second.gdc_flag = 0;
    second.gdc_keep_steps = 0;

    // This request has to come from new because Release deletes it: a new request starts with a
    // count of 1, and one Release takes that to 0.
    auto* shared = new ParamInternet(second);
    ParamInternet copy(*shared);
    GivenParam::Release(shared);
    // One text and one number change in the first source, after both copies were made. The copy
    // must still show "INJ" at index 0 and status 2 at index 2.
    second.FamilleListe[0] = "changed";
    second.CalcStatusListe[2] = 7;

    EXPECT_EQ(copy.fonctionnalite, GivenParam::GESTION_COMP_PART2);
    EXPECT_EQ(copy.vin, "VF1AAAAAAAAAAAAAA");
    EXPECT_EQ(copy.m_sPartNumber, "9661234580");
    EXPECT_EQ(copy.ident_18, "HOMOLOG");
    EXPECT_EQ(copy.NbFamilles, 3);
    EXPECT_EQ(copy.FamilleListe, families) << "a copy keeps its own entries, in order";
    EXPECT_EQ(copy.CalcStatusListe, (std::vector<int16_t>{0, -1, 2}));
    for (const Texts* list : {&copy.FourListe, &copy.SystListe, &copy.ApliListe, &copy.VersListe, &copy.EditListe,
                              &copy.RHListe, &copy.RSListe, &copy.CalcNameListe}) {
        // The size check stops the test on failure, since back() on an empty list would be
        // undefined behaviour.
        ASSERT_EQ(list->size(), 3u);
        // The last character of the last entry is its index, for example '2' in "four2", so a
        // reversed list, ending in "four0", would fail.
        EXPECT_EQ(list->back().back(), '2');
    }
    // The loop above reads nothing but the final digit and would accept two lists that had changed
    // places. The whole texts here settle that for RHListe and CalcNameListe.
    EXPECT_EQ(copy.RHListe[0], "rh0");
    EXPECT_EQ(copy.CalcNameListe[1], "calc1");
    EXPECT_EQ(copy.gdc_flag, 0);
    EXPECT_EQ(copy.gdc_keep_steps, 0);
}

// Both ECU information tests start from this data. Four values go in through setters and
// PART_NUMBER is written directly, so a copy has to carry both kinds of member.
CCalcData EcuData() {
    CCalcData data;
    data.setNom("NRC16C34");
    data.setNomFamille("INJ");
    data.setRefHard("9661234580");
    data.setFournisseur("ORVEK");
    data.PART_NUMBER = "1234567890";
    return data;
}

// The fixture supplies inst, whose Debug() text records the constructors and destructors that the
// requests report. The tests compare that text, so a change to a request's trace wording also has
// to be made here.
class EcuInformationTest : public InstallationTest {};

// Fills a request at every depth, clones it, changes the clone at the same depths and reads the
// original again. The debug text at the end also shows that Clone works through the copy
// constructor.
TEST_F(EcuInformationTest, AnMmcRequestCloneIsAnIndependentCopy) {
    ParamCalcGetInfoMMC request;
    request.m_Balise = GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC;
    request.m_Car = TypeOfCar(1234, "ZB9");
    request.m_Car.m_sInternalName = "X9";
    request.m_b16Voies = 1;
    request.m_Calculo.Familly = "INJ";
    // The list holds pointers, which makes this the entry where a member-by-member copy would
    // leave clone and request sharing one string.
    request.m_Calculo.Other_Descrs.Add(new std::string("PTE_INJ"));
    request.m_oCalcInfo = EcuData();
    request.mode_etendu = 1;

    // The caller owns the clone. Its count is 1 and no other holder exists, so the unique_ptr can
    // delete it directly without going through Release.
    std::unique_ptr<ParamCalcGetInfoMMC> clone(request.Clone());
    EXPECT_EQ(typeid(*clone), typeid(ParamCalcGetInfoMMC));
    EXPECT_EQ(clone->code, IdCard::_CALCGETINFO_MMC);
    EXPECT_EQ(clone->ref_count, 1);
    // The literal fixes the value of TCHGT_CALC_DISTANCE_REFONTE_MMC at 12; renumbering that
    // constant would fail here.
    EXPECT_EQ(clone->m_Balise, 12);
    EXPECT_EQ(clone->m_Car.SerialNumber, 1234);
    EXPECT_EQ(clone->m_Car.m_sInternalName, "X9");
    EXPECT_EQ(clone->m_b16Voies, 1);
    // Stops before the list is indexed further down if the clone didn't receive its entry.
    ASSERT_EQ(clone->m_Calculo.Other_Descrs.GetItemsInContainer(), 1);
    EXPECT_EQ(clone->m_oCalcInfo.getNom(), "NRC16C34");
    EXPECT_EQ(clone->m_oCalcInfo.getFournisseur(), "ORVEK");
    EXPECT_EQ(clone->m_oCalcInfo.PART_NUMBER, "1234567890");
    EXPECT_EQ(clone->mode_etendu, 1);

    // One change for each level: a plain number, a text of the vehicle, a text of the ECU, the
    // string behind a list pointer, and the ECU data through a setter and directly.
    clone->m_Balise = 4;
    clone->m_Car.NameOf = "ZV5";
    clone->m_Calculo.Familly = "ABS";
    *clone->m_Calculo.Other_Descrs[0] = "PTE_ABS";
    clone->m_oCalcInfo.setNom("ABSK");
    clone->m_oCalcInfo.PART_NUMBER.clear();
    EXPECT_EQ(request.m_Balise, 12) << "changing the clone leaves the cloned request as it was";
    EXPECT_EQ(request.m_Car.NameOf, "ZB9");
    EXPECT_EQ(request.m_Calculo.Familly, "INJ");
    // This is the check a shared pointer would break: writing "PTE_ABS" through the clone would
    // then show up in the request as well.
    EXPECT_EQ(*request.m_Calculo.Other_Descrs[0], "PTE_INJ");
    EXPECT_EQ(request.m_oCalcInfo.getNom(), "NRC16C34");
    EXPECT_EQ(request.m_oCalcInfo.PART_NUMBER, "1234567890");

    // The clone has to go before the text is read, or its destructor line would be missing. The
    // request is still alive, so the text holds two constructions but one destruction.
    clone.reset();
    EXPECT_EQ(inst.Debug(), "ParamCalcGetInfoMMC::ParamCalcGetInfoMMC()\n"
                            "ParamCalcGetInfoMMC::ParamCalcGetInfoMMC(const ParamCalcGetInfoMMC& other)\n"
                            "ParamCalcGetInfoMMC::~ParamCalcGetInfoMMC()\n");
}

// Both variants are built from the same general request, which is released before the checks. They
// take over its vehicle, ECU and data but report their own codes, not the code of the source.
TEST_F(EcuInformationTest, TheEngineTurnsARequestIntoItsFiatOrMmcVariant) {
    auto* first = new ParamCalcGetInfo;
    first->m_Car = TypeOfCar(77, "ZB9");
    first->m_Calculo.Familly = "INJ";
    first->m_Calculo.AccurateType = "VM17";
    first->m_oCalcInfo = EcuData();
    first->mode_etendu = 1;

    ParamCalcGetInfoFIAT fiat(*first);
    ParamCalcGetInfoMMC mmc(*first);
    GivenParam::Release(first);

    EXPECT_EQ(fiat.code, IdCard::_CALCGETINFO_FIAT);
    EXPECT_EQ(mmc.code, IdCard::_CALCGETINFO_MMC);
    // The element type is spelled out because the two addresses have different pointer types, from
    // which the loop could not deduce a common one.
    for (const ParamCalcGetInfo* made : std::initializer_list<const ParamCalcGetInfo*>{&fiat, &mmc}) {
        EXPECT_EQ(made->m_Car.SerialNumber, 77);
        EXPECT_EQ(made->m_Car.NameOf, "ZB9");
        EXPECT_EQ(made->m_Calculo.AccurateType, "VM17");
        EXPECT_EQ(made->m_oCalcInfo.getRefHard(), "9661234580");
        EXPECT_EQ(made->mode_etendu, 1);
        EXPECT_EQ(made->m_Balise, 0) << "the engine sets the kind of download afterwards";
    }
    // A search is enough here, where the earlier test compared the whole text: what matters is
    // that the constructor taking a ParamCalcGetInfo ran. On failure the full text is printed.
    EXPECT_NE(inst.Debug().find("ParamCalcGetInfoMMC::ParamCalcGetInfoMMC(const ParamCalcGetInfo& other)\n"),
              std::string::npos)
        << inst.Debug();
}

// Each list gets three entries, matching nb_familles, and index i means the same ECU in all of
// them: "ABS", state 0, "ABSK" and "RH2" belong together. A clone that lost or reordered one list
// would mix up the ECUs.
TEST(DownloadRequests, ACloneOfASeveralEcuDownloadCopiesEveryList) {
    ParamTelechargementCalcMultiple request;
    request.balise = "TCHGT_MULTIPLE";
    request.nb_familles = 3;
    request.chemins = {"C:\\TCHGT\\1", "C:\\TCHGT\\2", "C:\\TCHGT\\3"};
    request.familles = {"INJ", "ABS", "BSI"};
    request.etats = {1, 0, 2};
    request.noms = {"NRC16", "ABSK", "BSIQ210"};
    request.refs_hard = {"RH1", "RH2", "RH3"};
    request.telechargeables = {1, 0, 1};
    request.libelles = {"Injection", "Freinage", "Boîtier"};
    request.vin = "VF1";

    std::unique_ptr<ParamTelechargementCalcMultiple> clone(request.Clone());
    // The source is changed once the clone exists: one list is emptied and one entry of another is
    // overwritten. The clone must show neither.
    request.familles.clear();
    request.libelles[2] = "changed";
    EXPECT_EQ(clone->code, IdCard::_LANCER_TCHGTCALC_MULTIPLE);
    // The test never sets TypeReturned, so this is the class's own default surviving the clone.
    EXPECT_EQ(clone->TypeReturned, IdCard::_FLOAT);
    EXPECT_EQ(clone->nb_familles, 3);
    EXPECT_EQ(clone->chemins[2], "C:\\TCHGT\\3");
    EXPECT_EQ(clone->familles, (Texts{"INJ", "ABS", "BSI"}));
    EXPECT_EQ(clone->etats, (std::vector<int16_t>{1, 0, 2}));
    EXPECT_EQ(clone->noms, (Texts{"NRC16", "ABSK", "BSIQ210"}));
    EXPECT_EQ(clone->refs_hard, (Texts{"RH1", "RH2", "RH3"}));
    EXPECT_EQ(clone->telechargeables, (std::vector<int16_t>{1, 0, 1}));
    EXPECT_EQ(clone->libelles, (Texts{"Injection", "Freinage", "Boîtier"}));
    EXPECT_EQ(clone->balise, "TCHGT_MULTIPLE");
    EXPECT_EQ(clone->vin, "VF1");

    // The FIAT and MMC downloads copy every field of the download into one ECU.
    ParamTelechargementCalcMMC mmc;
    mmc.FamillyCalculo = "INJ";
    mmc.balise = "TCHGT_CALC_DISTANCE_REFONTE_MMC";
    mmc.m_Calculo.AccurateType = "V7";
    mmc.m_sRefHard = "RH";
    mmc.type_tchgt = 2;
    mmc.fonctionnalite = GivenParam::TCHGT_CALC_DISTANCE_REFONTE;
    // The clone is held through a pointer to the base download class. The typeid check then proves
    // that the object behind it is still the MMC class and was not cut down to its base.
    std::unique_ptr<ParamTelechargementCalc> mmcClone(mmc.Clone());
    EXPECT_EQ(typeid(*mmcClone), typeid(ParamTelechargementCalcMMC));
    EXPECT_EQ(mmcClone->code, IdCard::_LANCER_TCHGTCALC_MMC);
    EXPECT_EQ(mmcClone->FamillyCalculo, "INJ");
    EXPECT_EQ(mmcClone->balise, "TCHGT_CALC_DISTANCE_REFONTE_MMC");
    EXPECT_EQ(mmcClone->m_Calculo.AccurateType, "V7");
    EXPECT_EQ(mmcClone->m_sRefHard, "RH");
    EXPECT_EQ(mmcClone->type_tchgt, 2);
    // The literal fixes TCHGT_CALC_DISTANCE_REFONTE at 4, a different value from the 12 of the MMC
    // constant with the similar name.
    EXPECT_EQ(mmcClone->fonctionnalite, 4);
}

TEST(DownloadRequests, AnMmcCodingCarriesItsMnemonicsAndResults) {
    ParamTelecodagePR_MMC coding;
    EXPECT_EQ(coding.resultats.I0, 0u);
    // Joined with OR, the four words give 0 only if each of them is 0.
    EXPECT_EQ(coding.resultats.I1 | coding.resultats.I2 | coding.resultats.I3 | coding.resultats.I4, 0u);
    EXPECT_EQ(coding.fichier_kon, "");

    coding.trame = "0A1B";
    // The arguments are the COM identifier, the server mnemonic and the status, as the getters
    // below confirm.
    coding.mnemos.emplace_back("IDENT00001", "CLIM", 1);
    coding.mnemos.emplace_back("IDENT00002", "TOIT", 2);
    coding.fichier_kon = "V7.kon";
    // Values with all their bits set show a copy through a narrower type: cut to 16 bits,
    // 0xFFFFFFFF would come back as 0xFFFF.
    coding.resultats.I0 = 0xFFFF;
    coding.resultats.I4 = 0xFFFFFFFFu;
    coding.code_erreur = "S:MSD852";
    ParamTelecodagePR_MMC copy(coding);
    // Status 1 becomes 2 in the source after the copy, so the copy must still answer 1.
    coding.mnemos[0].setMnemoStatus(2);
    EXPECT_EQ(copy.code, IdCard::_TELECODAGEPR_MMC);
    ASSERT_EQ(copy.mnemos.size(), 2u);
    EXPECT_EQ(copy.mnemos[0].getCOMIdent(), "IDENT00001");
    EXPECT_EQ(copy.mnemos[0].getMnemoStatus(), 1);
    EXPECT_EQ(copy.mnemos[1].getServerMnemo(), "TOIT");
    EXPECT_EQ(copy.trame, "0A1B");
    EXPECT_EQ(copy.fichier_kon, "V7.kon");
    EXPECT_EQ(copy.resultats.I0, 0xFFFFu);
    EXPECT_EQ(copy.resultats.I4, 0xFFFFFFFFu);
    EXPECT_EQ(copy.code_erreur, "S:MSD852");
}

// SetPartNumber splits a text of exactly ten characters: the first eight become the hardware
// reference and the last two the software reference, so "1234567890" gives "12345678" and "90".
// Any other length tried here returns _MISFUNCTION.
TEST(DownloadRequests, AnMmcPartNumberOfTenCharactersGivesBothReferences) {
    struct Case {
        const char* part_number;
        int result;
        const char* ref_hard;
        const char* ref_soft;
    };
    // Nine and eleven characters sit on either side of the accepted length, and the empty text is
    // the extreme case. Ten zeros are accepted, so a number made of zeros doesn't count as
    // missing.
    const Case cases[] = {
        {"1234567890", Status::_NO_ERROR, "12345678", "90"},
        {"0000000000", Status::_NO_ERROR, "00000000", "00"},
        {"123456789", Status::_MISFUNCTION, "", ""},
        {"12345678901", Status::_MISFUNCTION, "", ""},
        {"", Status::_MISFUNCTION, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part_number);
        ParamGetRefHard_Soft_MMC request;
        // Old references are put in first so that an empty result proves the refused number
        // cleared them. Otherwise a caller could read the references of an earlier ECU.
        request.m_sRefHard = "old hard";
        request.m_sRefSoft = "old soft";
        EXPECT_EQ(request.SetPartNumber(c.part_number), c.result);
        // The number is stored even when it is refused, so a filled part_number says nothing about
        // the references; the return value does.
        EXPECT_EQ(request.part_number, c.part_number);
        EXPECT_EQ(request.m_sRefHard, c.ref_hard);
        EXPECT_EQ(request.m_sRefSoft, c.ref_soft);
    }

    // The results travel with copies of the request.
    ParamGetRefHard_Soft_MMC served;
    served.SetPartNumber("1234567890");
    served.vin_calculo = "VF123456789012345";
    served.mode_etendu = 1;
    // NewEmpty takes the class and its code from the served request but none of its data.
    std::unique_ptr<ParamGetRefHard_Soft_MMC> fresh(served.NewEmpty());
    EXPECT_EQ(fresh->code, IdCard::_GETREFHARD_SOFT_MMC);
    EXPECT_EQ(fresh->part_number, "");
    ParamGetRefHard_Soft_MMC copy(served);
    EXPECT_EQ(copy.m_sRefHard, "12345678");
    EXPECT_EQ(copy.m_sRefSoft, "90");
    EXPECT_EQ(copy.part_number, "1234567890");
    EXPECT_EQ(copy.vin_calculo, "VF123456789012345");
    EXPECT_EQ(copy.mode_etendu, 1);
}

// Neighbouring arguments often share a type, so swapping two of them would still compile. The
// distinct values, such as "VF1AAAAA" beside "12000" and 1 beside 5, make a swap visible.
TEST(PreparationRequests, ConstructorsOfTheEngine) {
    ParamDemandeAssistance assistance("VF1AAAAA", "12000", 4321, 1, 5, "ZB9");
    EXPECT_EQ(assistance.code, IdCard::_DEMANDE_ASSISTANCE);
    EXPECT_EQ(assistance.keys.GetItemsInContainer(), 0);
    EXPECT_EQ(assistance.spare_texts[0], "");
    EXPECT_EQ(assistance.spare_texts[1], "");
    EXPECT_EQ(assistance.vin, "VF1AAAAA");
    EXPECT_EQ(assistance.km, "12000");
    EXPECT_EQ(assistance.serial_number, 4321);
    EXPECT_EQ(assistance.vehicule_connu, 1);
    EXPECT_EQ(assistance.type_demande, 5);
    EXPECT_EQ(assistance.type_commercial, "ZB9");

    ParamFicheQualite fiche("acces", "VF1AAAAA");
    EXPECT_EQ(fiche.code, IdCard::_FICHE_QUALITE);
    EXPECT_EQ(fiche.keys.GetItemsInContainer(), 0);
    EXPECT_EQ(fiche.mode, "acces");
    EXPECT_EQ(fiche.vin, "VF1AAAAA");

    ParamPVNContact contact;
    EXPECT_EQ(contact.code, IdCard::_PVN_CONTACT);
    EXPECT_EQ(contact.position, 1);
    // Both fields leave their defaults before the copy. The position 0 must travel, while the
    // false code 99 must not: the copy constructor sets the code of its class.
    contact.position = 0;
    contact.code = 99;
    ParamPVNContact copy(contact);
    EXPECT_EQ(copy.code, IdCard::_PVN_CONTACT) << "a copy is always a code-109 request";
    EXPECT_EQ(copy.position, 0);

    ParamMPMGraphiques graphs;
    EXPECT_EQ(graphs.page, "about:blank");
    EXPECT_EQ(graphs.commande, "");

    // The preparation command only points to the engine's context.
    auto* contexte = reinterpret_cast<Contexte*>(static_cast<uintptr_t>(0x1000));
    // The address has no object behind it and is just compared. A copy or destructor of ParamPVN
    // that followed or deleted the pointer would break this test.
    ParamPVN pvn;
    pvn.commande = "get_km";
    pvn.contexte = contexte;
    ParamPVN pvnCopy(pvn);
    EXPECT_EQ(pvnCopy.contexte, contexte);
    EXPECT_EQ(pvnCopy.commande, "get_km");
}

// The record sits behind a unique_ptr, so copying and assigning have to build a new InfoClient.
// The test covers a source with a record and one without, and a target that already has a record
// to give up.
TEST(PreparationRequests, TheCustomerEntryOwnsItsCustomerRecord) {
    EXPECT_EQ(ParamInfoIdClient().info_client, nullptr);

    auto* entry = new ParamInfoIdClient;
    entry->keys.Add(Key::_VALID);
    entry->info_client = std::make_unique<InfoClient>();
    entry->info_client->SetLastName("Martin");
    entry->info_client->SetResultat(2);
    for (size_t i = 0; i < entry->complements.size(); ++i)
        entry->complements[i] = "texte " + std::to_string(i);

    ParamInfoIdClient copy(*entry);
    ParamInfoIdClient assigned;
    // The target gets a record and a count of 2 beforehand: assignment has to replace the first
    // and leave the second, because the count belongs to the holders of the target.
    assigned.info_client = std::make_unique<InfoClient>();
    assigned.ref_count = 2;
    assigned = *entry;
    // Changing the name before the release would expose a copy that still pointed to the source's
    // record.
    entry->info_client->SetLastName("changed");
    GivenParam::Release(entry); // deletes its record; the copies keep theirs

    for (const ParamInfoIdClient* held : {&copy, &assigned}) {
        ASSERT_NE(held->info_client, nullptr);
        EXPECT_EQ(held->info_client->GetLastName(), "Martin");
        EXPECT_EQ(held->info_client->GetResultat(), 2);
        EXPECT_EQ(held->keys.Find(Key::_VALID), 0);
        EXPECT_EQ(held->complements[0], "texte 0");
        EXPECT_EQ(held->complements[10], "texte 10");
    }
    EXPECT_EQ(assigned.ref_count, 2);
    // Two owners of one record would each delete it, so the copies must be separate from each
    // other as well as from the source.
    EXPECT_NE(copy.info_client.get(), assigned.info_client.get());

    // A request without a record gives copies without one.
    ParamInfoIdClient none;
    // The target still holds the "Martin" record at this point, so the assignment has to drop it
    // and end with null instead of leaving the old customer in place.
    assigned = none;
    EXPECT_EQ(assigned.info_client, nullptr);
    EXPECT_EQ(ParamInfoIdClient(none).info_client, nullptr);
}

} // namespace
