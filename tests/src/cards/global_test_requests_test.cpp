// The result screens' requests: the fault result and the two global tests.
#include "cards/GlobalTestRequests.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Taking the base class lets one helper print each kind of request through its own Print.
std::string PrintOf(const GivenParam& request) {
    std::ostringstream os;
    request.Print(os);
    return os.str();
}

// Returns a heap object that the caller hands on to a request's resultats.
ResultatTestGlobal* Result(const std::string& famille) {
    auto* result = new ResultatTestGlobal;
    result->famille = famille;
    return result;
}

TEST(GlobalTestRequests, PrintTheVehicleAndTheFamiliesFound) {
    ListString familles;
    // Nothing is set here, so the dump shows the defaults: number 0, an empty name, no socket.
    // With no flags the last line ends right after the equals sign, whereas each flag adds a space
    // and its value.
    ParamTestGlobal fresh(&familles);
    EXPECT_EQ(PrintOf(fresh), "Objet ParamTestGlobal\nContenu Vehicule\nNuméro de série : 0\nNom du véhicule : \n"
                              "Prise 16 voies absente\nm_load_elements = 0\nm_famille_trouvee =\n");

    ParamTestGlobal second(&familles);
    second.m_Car = TypeOfCar(1234, "ZB9");
    second.m_b16Voies = 1;
    second.m_load_elements = 1;
    second.m_famille_trouvee = {0, 1, 0};
    EXPECT_EQ(PrintOf(second), "Objet ParamTestGlobal\nContenu Vehicule\nNuméro de série : 1234\n"
                               "Nom du véhicule : ZB9\nPrise 16 voies présente\nm_load_elements = 1\n"
                               "m_famille_trouvee = 0 1 0\n");

    // This variant is built without a list of families, and its dump has no m_load_elements line.
    ParamTestGlobalPVN pvn;
    pvn.m_Car = TypeOfCar(7, "ZV5");
    pvn.m_famille_trouvee = {1};
    EXPECT_EQ(PrintOf(pvn), "Objet ParamTestGlobalPVN\nContenu Vehicule\nNuméro de série : 7\nNom du véhicule : ZV5\n"
                            "Prise 16 voies absente\nm_famille_trouvee = 1\n");
}

TEST(GlobalTestRequests, CopiesOwnTheirResultsAndBorrowTheCellsFamilies) {
    ListString familles;
    familles.Add("INJ");
    // Allocated with new because Release deletes the request when its last holder lets go.
    auto* request = new ParamTestGlobal(&familles);
    for (const char* famille : {"INJ", "ABS", "BSI"})
        request->resultats.Add(Result(famille));
    request->m_famille_trouvee = {0, 1, 0};
    request->keys.Add(Key::_PREV);
    request->lignes.Add("Test global");
    request->descripteurs = "ZB9 ESSENCE";
    request->moteur = "QN10";
    request->etat.arret.Add("Arrêt");
    request->valeur_test = 2;
    request->m_load_elements = 0;

    ParamTestGlobal copy(*request);
    // The target starts with no family list and with four flags, so the assignment has to replace
    // the pointer and shrink the array to three.
    ParamTestGlobal assigned(nullptr);
    assigned.m_famille_trouvee = {1, 1, 1, 1};
    // The count belongs to the holders of this object, not to its contents, so the assignment must
    // leave it at 2.
    assigned.ref_count = 2;
    assigned = *request;
    // Both edits follow the copies. Shared storage would show {0, 0, 0} and "changed" in the
    // checks below.
    request->m_famille_trouvee[1] = 0;
    request->resultats[0]->famille = "changed";
    // The empty request has to be made while the original is still alive, as the next line deletes
    // it.
    std::unique_ptr<ParamTestGlobal> empty(request->NewEmpty());
    GivenParam::Release(request);

    // Copy construction and assignment must give the same result, so both objects go through the
    // same checks.
    for (const ParamTestGlobal* held : {&copy, &assigned}) {
        EXPECT_EQ(held->code, IdCard::_TESTGLOBAL);
        EXPECT_EQ(held->m_famille_trouvee, (std::vector<int>{0, 1, 0})) << "an array of its own";
        ASSERT_EQ(held->resultats.GetItemsInContainer(), 3);
        EXPECT_EQ(held->resultats[0]->famille, "INJ");
        EXPECT_EQ(held->resultats[2]->famille, "BSI");
        EXPECT_EQ(held->keys.Find(Key::_PREV), 0);
        ASSERT_EQ(held->lignes.GetItemsInContainer(), 1);
        EXPECT_EQ(*held->lignes[0], "Test global");
        EXPECT_EQ(held->descripteurs, "ZB9 ESSENCE");
        EXPECT_EQ(held->moteur, "QN10");
        ASSERT_EQ(held->etat.arret.GetItemsInContainer(), 1);
        EXPECT_EQ(*held->etat.arret[0], "Arrêt");
        EXPECT_EQ(held->valeur_test, 2);
        // Comparing addresses proves that the pointer itself was copied. The list must therefore
        // outlive each request that refers to it, as the local one does here.
        EXPECT_EQ(held->familles_test, &familles) << "the cell's list is shared, never copied";
    }
    EXPECT_EQ(assigned.ref_count, 2);

    EXPECT_EQ(empty->familles_test, &familles) << "a new empty request covers the same families";
    EXPECT_EQ(empty->code, IdCard::_TESTGLOBAL);
    EXPECT_EQ(empty->resultats.GetItemsInContainer(), 0);
    EXPECT_TRUE(empty->m_famille_trouvee.empty());
    ASSERT_EQ(familles.GetItemsInContainer(), 1) << "the requests leave the cell's families alone";
}

TEST(GlobalTestRequests, AFaultResultHoldsItsOwnDescriptionAndPage) {
    auto* request = new ParamAffLectureDef;
    EXPECT_EQ(request->code, IdCard::_AFFLECTUREDEF);
    // The constructor already makes a description and a blank page, so a new request can be used
    // without null checks on either.
    ASSERT_NE(request->lecture, nullptr);
    EXPECT_EQ(request->page->getNomFichier(), "about:blank");
    EXPECT_EQ(PrintOf(*request), "Function called 18\n");

    request->lecture->SetBmpFamille("DATA\\ICON\\inj.bmp");
    request->lecture->m_iFlagJDD = 1;
    request->keys.Add(Key::_JDD);
    // Replaces the blank page; unique_ptr frees the old one.
    request->page = std::make_unique<CHtmlFile>("defauts.htm");

    ParamAffLectureDef copy(*request);
    ParamAffLectureDef assigned;
    // The target already owns a description and a page of its own, which the assignment has to
    // replace with copies.
    assigned = *request;
    // The edit reaches only the source's description; the copies must still give the inj.bmp path.
    request->lecture->SetBmpFamille("changed");
    GivenParam::Release(request); // deletes its description and its page; the copies keep theirs

    for (ParamAffLectureDef* held : {&copy, &assigned}) {
        EXPECT_EQ(held->lecture->GetBmpFamille(), "DATA\\ICON\\inj.bmp");
        EXPECT_EQ(held->lecture->m_iFlagJDD, 1);
        EXPECT_EQ(held->keys.Find(Key::_JDD), 0);
        EXPECT_EQ(held->page->getNomFichier(), "defauts.htm");
    }
    // The copies must differ from each other too, since each one deletes what it holds.
    EXPECT_NE(copy.lecture.get(), assigned.lecture.get());
    EXPECT_NE(copy.page.get(), assigned.page.get());
}

} // namespace
