// How the parties that read answers find what they need: answers taken by their class, the owned
// lists that travel with an answer, the comparisons and the global-test bookkeeping.
#include "cards/Answers.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/List_IdCard.h"
#include "cards/MDiagAnswers.h"
#include "cards/ScreenAnswers.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Builds a card as it stands once answered. The request code and the answer's own code are set
// independently, so a test can pair a request with an answer of any class. The card takes over the
// answer, and the caller takes over the card.
IdCard* AnsweredCard(int requestCode, Status* answer) {
    auto* card = new IdCard;
    card->request = new GivenParam;
    card->request->code = requestCode;
    card->answer.reset(answer);
    return card;
}

// The shape of a failed request: a StatusListe with both status fields set to misfunction and no
// ECU added. The caller owns it.
StatusListe* FailedListe() {
    auto* failure = new StatusListe;
    failure->status_1 = Status::_MISFUNCTION;
    failure->status_2 = Status::_MISFUNCTION;
    return failure;
}

TEST(AnswerReading, AFaultReadingThatFailedIsNeverReadAsFaults) {
    List_IdCard list;
    list.Add(AnsweredCard(IdCard::_LECTUREDEF, FailedListe()));

    // The card is looked up by the code of its request. The answer can't serve for that, since its
    // own code is _LISTE, as checked below.
    IdCard* card = list.Get_Answered_Card(IdCard::_LECTUREDEF);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->answer->code, IdCard::_LISTE);
    EXPECT_EQ(AnswerAs<StatusDoubleListe>(card), nullptr) << "another class reads as a failure";
    // Only the class the answer really has gives a pointer. A reader that wants the failure
    // details must ask for StatusListe after the request for faults has come back null.
    const StatusListe* failure = AnswerAs<StatusListe>(card);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->status_1, Status::_MISFUNCTION);
    EXPECT_EQ(failure->calculos.GetItemsInContainer(), 0);

    // The answer of a reading that ran is read as faults.
    auto* read = new StatusDoubleListe;
    // read stays usable after the next line because the card only takes over the pointer; it is
    // valid as long as readCard lives.
    read->m_jdd_present = 1;
    std::unique_ptr<IdCard> readCard(AnsweredCard(IdCard::_LECTUREDEF, read));
    ASSERT_EQ(AnswerAs<StatusDoubleListe>(*readCard), read);
    EXPECT_EQ(AnswerAs<StatusListe>(*readCard), nullptr);
    EXPECT_EQ(read->code, 103);
}

TEST(AnswerReading, TheAnswersOfCode13AreToldApartByTheirClass) {
    // Three classes answer with code 13, or on a code-13 card.
    auto* zavuzev = new StatusZAVUZEV;
    EXPECT_EQ(zavuzev->code, 13);
    EXPECT_EQ(zavuzev->ZAVUZEV_disponible, 1);
    EXPECT_EQ(zavuzev->aller_cellule_suivante, 0);
    auto* test = new StatusTestActionneurs;
    test->SetVIN("VF3ABCDEFGH123456");
    // A plain status placed on an actuator-test card: the request code matches, but the class has
    // no VIN, so AnswerAs has to return null for StatusTestActionneurs.
    auto* replayed = new StatusStatus;

    std::unique_ptr<IdCard> zavuzevCard(AnsweredCard(IdCard::_FIN_ARBRE_ZAVUZEV, zavuzev));
    std::unique_ptr<IdCard> testCard(AnsweredCard(IdCard::_TESTACT, test));
    std::unique_ptr<IdCard> replayedCard(AnsweredCard(IdCard::_TESTACT, replayed));
    std::unique_ptr<IdCard> failedCard(AnsweredCard(IdCard::_TESTACT, FailedListe()));

    // Checked in both directions: neither class may be taken for the other, although the zavuzev
    // answer's code is 13 and the test answer sits on a code-13 card.
    EXPECT_EQ(AnswerAs<StatusTestActionneurs>(*zavuzevCard), nullptr);
    EXPECT_EQ(AnswerAs<StatusZAVUZEV>(*zavuzevCard), zavuzev);
    ASSERT_EQ(AnswerAs<StatusTestActionneurs>(*testCard), test);
    EXPECT_EQ(AnswerAs<StatusTestActionneurs>(*testCard)->GetVIN(), "VF3ABCDEFGH123456");
    EXPECT_EQ(AnswerAs<StatusZAVUZEV>(*testCard), nullptr);
    EXPECT_EQ(AnswerAs<StatusTestActionneurs>(*replayedCard), nullptr) << "no VIN to read from a plain status";
    EXPECT_EQ(AnswerAs<StatusTestActionneurs>(*failedCard), nullptr);
    // A card without answer, and no card at all.
    IdCard pending;
    EXPECT_EQ(AnswerAs<StatusStatus>(pending), nullptr);
    // The cast states that a card pointer is meant, since AnswerAs is also called with a Status
    // pointer in this file. A null card gives null, so callers need no test of their own first.
    EXPECT_EQ(AnswerAs<StatusStatus>(static_cast<IdCard*>(nullptr)), nullptr);
}

TEST(AnswerReading, TheEcuListOfAFloatAnswerBelongsToEachCopy) {
    auto source = std::make_unique<StatusFloat>();
    // Here the ECU list is held through a pointer and may be absent, unlike in StatusListe, where
    // it is a direct member.
    source->calculos.reset(new SetOfCalculo);
    auto* ecu = new TypeOfCalculo;
    ecu->Familly = "INJ";
    source->calculos->Add(ecu);
    source->calculo_name = "NRC16";

    std::unique_ptr<Status> clone(source->Clone());
    auto* copy = AnswerAs<StatusFloat>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->calculos);
    EXPECT_NE(copy->calculos.get(), source->calculos.get());
    // The source is destroyed before the copy's list is read. If the clone shared the list instead
    // of duplicating it, the lines below would read freed memory.
    source.reset();
    ASSERT_EQ(copy->calculos->GetItemsInContainer(), 1);
    EXPECT_EQ((*copy->calculos)[0]->Familly, "INJ");
    EXPECT_EQ(copy->calculo_name, "NRC16");

    // Without a list the copies have none either.
    StatusFloat plain;
    // Copying has to allow for a null list: there is nothing to duplicate, and the copy stays null
    // instead of gaining an empty list.
    StatusFloat plainCopy(plain);
    EXPECT_FALSE(plainCopy.calculos);
}

TEST(AnswerReading, OptionCopiesOwnTheirChoices) {
    StatusOptionsAuxiliaires none;
    StatusOptionsAuxiliaires noneCopy(none);
    EXPECT_EQ(noneCopy.nb_options, 0);
    EXPECT_TRUE(noneCopy.choisies.empty());

    StatusOptionsAuxiliaires two;
    two.nb_options = 2;
    two.choisies = {1, 0};
    StatusOptionsAuxiliaires twoCopy(two);
    // Changed after the copy was made, so the copy still reading {1, 0} shows that it has its own
    // vector.
    two.choisies[1] = 1;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(twoCopy.choisies, (std::vector<int>{1, 0}));
    EXPECT_NE(twoCopy, two);
    // Putting the flag back makes the two equal again, so the comparison goes by contents and not
    // by identity.
    two.choisies[1] = 0;
    EXPECT_EQ(twoCopy, two);
    EXPECT_NE(twoCopy, none);
}

// The number given to the constructor becomes the answer's code. Clone keeps it along with the VIN
// and the mileage, while NewEmpty drops it and gives code 0, so the two can't stand in for each
// other.
TEST(AnswerReading, TraceDialogsMakeEmptyAnswersOfCodeZero) {
    StatusTraceEvoluee answer(21);
    answer.SetVIN("VF3ABCDEFGH123456");
    answer.SetKM("99");
    std::unique_ptr<Status> empty(answer.NewEmpty());
    EXPECT_EQ(empty->code, 0);
    std::unique_ptr<Status> clone(answer.Clone());
    auto* copy = AnswerAs<StatusTraceEvoluee>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->code, 21);
    EXPECT_EQ(copy->GetVIN(), "VF3ABCDEFGH123456");
    EXPECT_EQ(copy->GetKM(), "99");
}

// Readers and printed texts depend on these starting values, and they aren't all zero:
// m_bConnexionPresente and contact start at 1.
TEST(AnswerReading, NewAnswersHoldTheirDocumentedDefaults) {
    StatusStatus status;
    EXPECT_EQ(status.code, 101);
    EXPECT_EQ(status.value, 0);
    EXPECT_EQ(status.refused, 0);
    EXPECT_EQ(status.hit_key.code, Key::_UNDEFINED);
    StatusAfficherJDD jdd;
    EXPECT_EQ(jdd.item, 0);
    EXPECT_EQ(jdd.libelle1, "@P126015-THESAU");
    EXPECT_EQ(jdd.libelle2, "@P126015-THESAU");
    StatusSaisieCodesPR codes;
    EXPECT_EQ(codes.m_bConnexionPresente, 1);
    StatusTestGlobal global;
    EXPECT_EQ(global.code, 16);
    // Starts at -1, which keeps it distinct from 0, the first position in a list.
    EXPECT_EQ(global.item_choisi, -1);
    StatusTestGlobalPVN pvn;
    EXPECT_EQ(pvn.code, 108);
    EXPECT_EQ(pvn.GetContexte(), "");
    StatusPVNContact contact;
    EXPECT_EQ(contact.contact, 1);
}

// Equality of these answers takes the code of the key and the remaining fields, and ignores the
// label. Two answers with the same code but the labels "Entrée" and "Valider" are equal until
// item_selectionne differs.
TEST(AnswerReading, ComparisonsLookAtKeyCodesNotLabels) {
    StatusIfcSymptomes a, b;
    a.touche_appuyee = Key(Key::_VALID);
    a.touche_appuyee.label = "Entrée";
    b.touche_appuyee = Key(Key::_VALID);
    b.touche_appuyee.label = "Valider";
    a.item_selectionne = b.item_selectionne = 2;
    EXPECT_EQ(a, b);
    b.item_selectionne = 3;
    EXPECT_NE(a, b);

    StatusZAVUZEV z1, z2;
    // Only the label is set; the code stays undefined on both sides, so the answers still compare
    // equal.
    z1.touche_appuyee.label = "F7";
    EXPECT_EQ(z1, z2);
    z2.aller_cellule_suivante = 1;
    EXPECT_NE(z1, z2);

    StatusIdentificationVehicule v1, v2;
    v1.systemes.Add("BSI");
    EXPECT_NE(v1, v2);
    v2.systemes.Add("BSI");
    EXPECT_EQ(v1, v2);

    StatusVariableAssociee va1, va2;
    // The two differ in the value alone, 850 against 851, so comparing names or list lengths would
    // not be enough.
    va1.variables.emplace_back("Régime", "850", "tr/min");
    va2.variables.emplace_back("Régime", "851", "tr/min");
    EXPECT_NE(va1, va2);
}

// Each fault is stored as its two parts joined, "1A" and "B" giving "1AB", and adds one to either
// local or global. After the three calls the counts are 1 and 2, which together match the number
// of stored entries.
TEST(GlobalTestAnswers, FaultsCountAsLocalOrGlobalByTheirMethodCode) {
    DefautsTestGlobal defauts;
    defauts.famille = "INJ";
    defauts.AjouteDefaut("1A", "B");
    defauts.AjouteDefaut("D2", "C");
    defauts.AjouteDefaut("E3", "D");
    EXPECT_EQ(defauts.local, 1);
    EXPECT_EQ(defauts.global, 2);
    EXPECT_EQ(defauts.defauts, (std::vector<std::string>{"1AB", "D2C", "E3D"}));

    // A family that answered only the no-fault entry counts nothing.
    DefautsTestGlobal none;
    // The pair "00", "Z" is neither counted nor stored, so a family without faults keeps an empty
    // list.
    none.AjouteDefaut("00", "Z");
    EXPECT_EQ(none.local + none.global, 0);
    EXPECT_TRUE(none.defauts.empty());

    ListeDefautsTestGlobal liste;
    EXPECT_EQ(liste.Add(defauts), 1);
    ListeDefautsTestGlobal copy(liste);
    EXPECT_EQ(copy, liste);
    // Removing an entry leaves the local and global counts as they were, so the inequality that
    // follows shows that the fault texts are compared too. It also shows that the copied list has
    // entries of its own.
    copy[0].defauts.pop_back();
    EXPECT_NE(copy, liste);
}

// Each family gets the prefix "PVN_", and "|" is placed only between entries, so the first call
// adds no separator and the text never ends with one.
TEST(GlobalTestAnswers, ThePreparationContextNamesEveryFamilyRead) {
    StatusTestGlobalPVN answer;
    answer.AjouteContexte("ABC");
    EXPECT_EQ(answer.GetContexte(), "PVN_ABC");
    answer.AjouteContexte("XYZ");
    EXPECT_EQ(answer.GetContexte(), "PVN_ABC|PVN_XYZ");
}

TEST(GlobalTestAnswers, ConfigurationsBelongToTheAnswer) {
    auto answer = std::make_unique<StatusTestGlobal>();
    for (const char* famille : {"BSI", "INJ", "ABS"}) {
        // A separate configuration for each family, because the answer deletes those it is given.
        auto* config = new ConfigZi;
        auto* ecu = new TypeOfCalculo;
        ecu->Familly = famille;
        config->Add(ecu);
        ASSERT_EQ(answer->AddConfigZi(config), 1);
    }
    StatusTestGlobal copy;
    // The copy is declared first so that this line runs the assignment operator and not the copy
    // constructor. It has to duplicate the configurations, since the originals are deleted next.
    copy = *answer;
    answer.reset(); // deletes its three configurations; the copy keeps its own
    ASSERT_EQ(copy.configs_zi.GetItemsInContainer(), 3);
    // Index 2 is the third family added, so the order survives the copy. The list gives a pointer
    // to a configuration, hence the dereference before taking its first ECU.
    EXPECT_EQ((*copy.configs_zi[2])[0]->Familly, "ABS");
}

// The four arrays belong together by index: entry i of each describes the same family, so they
// must keep the same length and order.
TEST(ServiceAnswers, ACatalogueCopyKeepsItsParallelArrays) {
    StatusInternet answer;
    for (int i = 0; i < 3; ++i) {
        answer.familles.push_back("F" + std::to_string(i));
        answer.chemins.push_back("C" + std::to_string(i));
        answer.libelles.push_back("L" + std::to_string(i));
        answer.telechargeables.push_back(static_cast<int16_t>(i));
    }
    // The count is a separate field that adding to the arrays doesn't update here, so it is set by
    // hand to match the three entries.
    answer.nb_familles = 3;
    StatusInternet copy(answer);
    ASSERT_EQ(copy.familles.size(), 3u);
    ASSERT_EQ(copy.chemins.size(), 3u);
    ASSERT_EQ(copy.libelles.size(), 3u);
    ASSERT_EQ(copy.telechargeables.size(), 3u);
    // Joining the three texts checks in one comparison that index 2 still refers to the same
    // family in each array.
    EXPECT_EQ(copy.familles[2] + copy.chemins[2] + copy.libelles[2], "F2C2L2");
    EXPECT_EQ(copy.telechargeables[2], 2);
}

} // namespace
