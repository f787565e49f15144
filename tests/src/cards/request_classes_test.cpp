// Every request class against the table of request codes: the code a new request reports, what
// NewEmpty, NewDefault and Clone give, and copies that share nothing with their source.
#include "cards/DownloadRequests.h"
#include "cards/GlobalTestRequests.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/MDiagRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ScreenRequests.h"
#include "cards/VehicleRequests.h"
#include "tree/Trace.h"

#include "support/installation.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Gives the printed form as a string, so that two requests can be compared without knowing their
// class. It can reveal a difference only in what Print writes, which is why the copy tests further
// down look at single fields.
std::string PrintOf(const GivenParam& request) {
    std::ostringstream os;
    request.Print(os);
    return os.str();
}

// What NewEmpty gives for a class.
enum class Empty {
    OwnClass,  // a new default request of the class
    CodeZero,  // a new request of the class with code 0
    PlainBase, // a plain GivenParam with code -1, and NewDefault gives the class's default
};

// One class under one code, with what the tests expect of it. The functions take and return the
// base type so that rows of unrelated classes fit in one vector. The builders fill the fields by
// position, so a new field in the middle means changing each builder.
struct Row {
    int code;
    const char* name;
    // The caller owns the new request and has to delete it or hand it on.
    std::function<GivenParam*()> make; // the request as its sender makes it
    Empty empty;
    int answer_type; // -1: the class expects no generic answer
    std::function<GivenParam*(const GivenParam&)> copy;
    std::function<GivenParam*(const GivenParam&)> new_default; // null unless PlainBase
    // Rows that leave this null are not tested for Clone; the test asks the row before it calls.
    std::function<GivenParam*(const GivenParam&)> clone = nullptr;
    int type_returned = -1; // the expected generic answer of the classes that hold it themselves
};

// Builds the row of a class whose NewEmpty gives a request of that same class. A row passes its
// own make where the constructor needs arguments or a field should be filled. Such a request still
// has to print the same as the one NewEmpty gives, since the test compares both texts.
template <class T>
Row Plain(
    int code, const char* name, std::function<GivenParam*()> make = [] { return new T; }) {
    return {code,
            name,
            std::move(make),
            Empty::OwnClass,
            -1,
            [](const GivenParam& p) { return new T(dynamic_cast<const T&>(p)); },
            nullptr};
}

// Builds the row of a class whose NewEmpty gives just the plain base, so that a default of the
// class has to come from NewDefault. The casts are to references: a request of the wrong class
// throws std::bad_cast instead of giving null.
template <class T> Row WithDefault(int code, const char* name, int answerType) {
    return {code,
            name,
            [] { return new T; },
            Empty::PlainBase,
            answerType,
            [](const GivenParam& p) { return new T(dynamic_cast<const T&>(p)); },
            [](const GivenParam& p) { return dynamic_cast<const T&>(p).NewDefault(); }};
}

// The download requests: NewDefault and Clone.
template <class T> Row WithClone(int code, const char* name, int typeReturned = -1) {
    // The generic answer type stays at -1 here because these classes keep theirs in TypeReturned,
    // the last argument. ParamTelechargementCalc, for example, expects -1 from AnswerTypeOf and
    // 104 from TypeReturnedOf.
    return {code,
            name,
            [] { return new T; },
            Empty::PlainBase,
            -1,
            [](const GivenParam& p) { return new T(dynamic_cast<const T&>(p)); },
            [](const GivenParam& p) { return dynamic_cast<const T&>(p).NewDefault(); },
            [](const GivenParam& p) { return dynamic_cast<const T&>(p).Clone(); },
            typeReturned};
}

// For classes that receive their code as a constructor argument, as ParamTraceEvoluee does for 20,
// 21 and 23. The class alone doesn't determine the code, so NewEmpty leaves it at 0. The code
// given to the row and the one inside make have to agree.
template <class T> Row WithCode(int code, const char* name, std::function<GivenParam*()> make) {
    return {code,
            name,
            std::move(make),
            Empty::CodeZero,
            -1,
            [](const GivenParam& p) { return new T(dynamic_cast<const T&>(p)); },
            nullptr};
}

// The codes are written as numbers, not as IdCard constants, so a renumbered constant makes the
// row fail. Each call builds new rows, and a request comes into being only when a test calls make.
// A new request class needs a row here to be covered by the table tests.
std::vector<Row> Table() {
    return {
        Plain<ParamTitleTree>(1, "ParamTitleTree"),
        Plain<ParamBigTitle>(2, "ParamBigTitle"),
        Plain<ParamDisplayMenu>(3, "ParamDisplayMenu"),
        Plain<ParamDisplayUsualCells>(4, "ParamDisplayUsualCells"),
        Plain<ParamEndSoftWare>(5, "ParamEndSoftWare"),
        Plain<ParamSaisie>(6, "ParamSaisie"),
        WithDefault<ParamLectureZi>(7, "ParamLectureZi", 102),
        WithDefault<ParamLectureDef>(8, "ParamLectureDef", 103),
        WithDefault<ParamEffDef>(9, "ParamEffDef", 101),
        WithDefault<ParamLectureParam>(12, "ParamLectureParam", 104),
        WithDefault<ParamTestActionneurs>(13, "ParamTestActionneurs", 101),
        WithDefault<ParamLectureZiFlash>(14, "ParamLectureZiFlash", 105),
        Plain<ParamTestGlobal>(16, "ParamTestGlobal", [] { return new ParamTestGlobal(nullptr); }),
        Plain<ParamAffLectureDef>(18, "ParamAffLectureDef"),
        Plain<ParamMemoTEP>(19, "ParamMemoTEP"),
        WithCode<ParamTraceEvoluee>(20, "ParamTraceEvoluee", [] { return new ParamTraceEvoluee(20, "T.TXT"); }),
        WithCode<ParamTraceEvoluee>(21, "ParamTraceEvoluee", [] { return new ParamTraceEvoluee(21, "T.TXT"); }),
        WithCode<ParamChoixPays>(22, "ParamChoixPays", [] { return new ParamChoixPays(22, StringArray(33, 0, 32)); }),
        WithCode<ParamTraceEvoluee>(23, "ParamTraceEvoluee", [] { return new ParamTraceEvoluee(23, "T.TXT"); }),
        Plain<ParamVariableAssociee>(24, "ParamVariableAssociee"),
        WithCode<ParamHTMLFile>(25, "ParamHTMLFile", [] { return new ParamHTMLFile(25); }),
        Plain<ParamIfcAttente>(30, "ParamIfcAttente"),
        Plain<ParamIfcNotification>(31, "ParamIfcNotification"),
        Plain<ParamIfcSymptomes>(33, "ParamIfcSymptomes"),
        Plain<ParamIfcFamilleTrouvee>(34, "ParamIfcFamilleTrouvee"),
        Plain<ParamResetMDiag>(35, "ParamResetMDiag"),
        Plain<ParamFinIHMZAVUZEV>(36, "ParamFinIHMZAVUZEV"),
        Plain<ParamFermerVehicule>(37, "ParamFermerVehicule"),
        Plain<ParamFermerCalculo>(38, "ParamFermerCalculo"),
        Plain<ParamLanceZAVUZEV>(39, "ParamLanceZAVUZEV"),
        Plain<ParamEtatSymptomeZAVUZEV>(40, "ParamEtatSymptomeZAVUZEV"),
        Plain<ParamFinArbreZAVUZEV>(41, "ParamFinArbreZAVUZEV"),
        Plain<ParamIdentificationVehicule>(42, "ParamIdentificationVehicule"),
        Plain<ParamOptionsAuxiliaires>(43, "ParamOptionsAuxiliaires"),
        Plain<ParamInet>(44, "ParamInet"),
        Plain<ParamSaisieCodesPR>(45, "ParamSaisieCodesPR"),
        Plain<ParamTelecodagePR>(46, "ParamTelecodagePR"),
        Plain<ParamTelecodageConfig>(47, "ParamTelecodageConfig"),
        Plain<ParamLireJDD>(48, "ParamLireJDD"),
        Plain<ParamAfficherJDD>(49, "ParamAfficherJDD"),
        Plain<ParamEcranBranchement>(50, "ParamEcranBranchement"),
        Plain<ParamInternet>(51, "ParamInternet"),
        WithClone<ParamTelechargementCalc>(52, "ParamTelechargementCalc", 104),
        WithClone<ParamCalcGetInfo>(53, "ParamCalcGetInfo"),
        Plain<ParamInfoIdPdv>(54, "ParamInfoIdPdv"),
        Plain<ParamInfoIdClient>(55, "ParamInfoIdClient",
                                 [] {
                                     auto* entry = new ParamInfoIdClient;
                                     // The record makes the copy and card list tests pass through
                                     // the owned InfoClient; a default request would have a null
                                     // pointer there and leave that path untried.
                                     entry->info_client = std::make_unique<InfoClient>();
                                     return entry;
                                 }),
        WithClone<ParamGestionComp>(56, "ParamGestionComp", 104),
        WithClone<ParamTelechargementCalcMultiple>(57, "ParamTelechargementCalcMultiple", 104),
        Plain<ParamDemandeAssistance>(58, "ParamDemandeAssistance",
                                      [] { return new ParamDemandeAssistance("VF1", "1200", 42, 1, 5, "ZB9"); }),
        Plain<ParamFicheQualite>(59, "ParamFicheQualite", [] { return new ParamFicheQualite("saisie", "VF1"); }),
        WithClone<ParamMAJNomInterneCOM>(60, "ParamMAJNomInterneCOM"),
        Plain<ParamTchgtFileDownload>(61, "ParamTchgtFileDownload"),
        WithClone<ParamTchgtCalc>(62, "ParamTchgtCalc"),
        Plain<ParamGetRefHard_Soft>(63, "ParamGetRefHard_Soft"),
        Plain<ParamSessionVCI>(64, "ParamSessionVCI"),
        Plain<ParamPVN>(65, "ParamPVN"),
        WithDefault<ParamTelecodage>(66, "ParamTelecodage", 101),
        WithClone<ParamTelechargementCalcFIAT>(67, "ParamTelechargementCalcFIAT", 104),
        WithClone<ParamCalcGetInfoFIAT>(68, "ParamCalcGetInfoFIAT"),
        Plain<ParamTestBatterie>(69, "ParamTestBatterie"),
        WithClone<ParamCalcGetInfoMMC>(70, "ParamCalcGetInfoMMC"),
        WithClone<ParamTelechargementCalcMMC>(71, "ParamTelechargementCalcMMC", 104),
        Plain<ParamTelecodagePR_MMC>(72, "ParamTelecodagePR_MMC"),
        Plain<ParamGetRefHard_Soft_MMC>(73, "ParamGetRefHard_Soft_MMC"),
        Plain<ParamMPMGraphiques>(106, "ParamMPMGraphiques"),
        WithDefault<ParamExecFuncAppli>(107, "ParamExecFuncAppli", -1),
        Plain<ParamTestGlobalPVN>(108, "ParamTestGlobalPVN"),
        Plain<ParamPVNContact>(109, "ParamPVNContact"),
    };
}

// The expected generic answer of the download classes that hold it in a field of their own.
int TypeReturnedOf(const GivenParam& request) {
    // The three classes are tried in turn, since each declares its own TypeReturned. A class
    // derived from one of them, as ParamTelechargementCalcMMC is, is found through its base. The
    // final -1 matches the default of Row::type_returned.
    if (const auto* p = dynamic_cast<const ParamTelechargementCalc*>(&request)) return p->TypeReturned;
    if (const auto* p = dynamic_cast<const ParamGestionComp*>(&request)) return p->TypeReturned;
    if (const auto* p = dynamic_cast<const ParamTelechargementCalcMultiple*>(&request)) return p->TypeReturned;
    return -1;
}

// Requests that aren't a TypeCom have no answer_type and report -1, the value that Plain,
// WithClone and WithCode put in their rows. ParamLectureZi is one that has it and reports 102.
int AnswerTypeOf(const GivenParam& request) {
    const auto* typeCom = dynamic_cast<const TypeCom*>(&request);
    return typeCom ? typeCom->answer_type : -1;
}

// The dictionary is read by the input request's constructor.
class RequestClassesTest : public InstallationTest {};

// Makes each request of the table and follows what its row predicts: code, holder count and answer
// types first, then NewEmpty by the row's kind, and for the plain-base kind NewDefault and, where
// there is one, Clone.
TEST_F(RequestClassesTest, EveryRequestReportsItsCodeAndMakesItsKindOfNewRequest) {
    for (const Row& row : Table()) {
        // The code is part of the trace because the name alone is not unique: ParamTraceEvoluee
        // stands in three rows.
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.code));
        std::unique_ptr<GivenParam> request(row.make());
        EXPECT_EQ(request->code, row.code);
        EXPECT_EQ(request->ref_count, 1);
        EXPECT_EQ(AnswerTypeOf(*request), row.answer_type);
        EXPECT_EQ(TypeReturnedOf(*request), row.type_returned);

        std::unique_ptr<GivenParam> empty(request->NewEmpty());
        EXPECT_EQ(empty->ref_count, 1);
        switch (row.empty) {
        case Empty::OwnClass:
            // typeid on the object, not on the pointer, gives the class that was really made.
            EXPECT_EQ(typeid(*empty), typeid(*request));
            EXPECT_EQ(empty->code, row.code);
            EXPECT_EQ(PrintOf(*empty), PrintOf(*request)) << "a new request of the class at its defaults";
            break;
        case Empty::CodeZero:
            EXPECT_EQ(typeid(*empty), typeid(*request));
            EXPECT_EQ(empty->code, 0);
            break;
        case Empty::PlainBase: {
            EXPECT_EQ(typeid(*empty), typeid(GivenParam));
            EXPECT_EQ(empty->code, -1);
            // The plain base prints its code, so the -1 appears in the text too. The whole line is
            // compared, which fixes the wording and the line end.
            EXPECT_EQ(PrintOf(*empty), "Function called -1\n");
            std::unique_ptr<GivenParam> fresh(row.new_default(*request));
            // NewDefault has to restore what NewEmpty leaves out: the class, its code and its
            // expected answer, with a count of 1.
            EXPECT_EQ(typeid(*fresh), typeid(*request));
            EXPECT_EQ(fresh->code, row.code);
            EXPECT_EQ(fresh->ref_count, 1);
            EXPECT_EQ(AnswerTypeOf(*fresh), row.answer_type);
            EXPECT_EQ(TypeReturnedOf(*fresh), row.type_returned);
            if (row.clone) {
                // A second holder raises the source's count to 2 before cloning. The clone must
                // still report 1, which would fail if the count were copied along with the other
                // fields.
                GivenParam::AddRef(request.get());
                std::unique_ptr<GivenParam> clone(row.clone(*request));
                // Gives back the extra holder, taking the count from 2 to 1. Without the AddRef
                // before it, this call would take the count to 0 and delete an object that the
                // unique_ptr deletes again.
                GivenParam::Release(request.get());
                EXPECT_EQ(typeid(*clone), typeid(*request));
                EXPECT_EQ(clone->code, row.code);
                EXPECT_EQ(clone->ref_count, 1);
                EXPECT_EQ(PrintOf(*clone), PrintOf(*request));
            }
            break;
        }
        }
    }
}

// Copies each request through its copy constructor while the source has two holders. Unlike
// NewEmpty, a copy keeps the code even for the classes that take it as an argument: a
// ParamTraceEvoluee made with 20 is copied as 20, where NewEmpty gives 0.
TEST_F(RequestClassesTest, CopiesAreNewRequestsOfTheSameClass) {
    for (const Row& row : Table()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<GivenParam> request(row.make());
        // With the source at 2, a copied count would show as 2 instead of 1.
        GivenParam::AddRef(request.get());
        std::unique_ptr<GivenParam> copy(row.copy(*request));
        EXPECT_EQ(typeid(*copy), typeid(*request));
        EXPECT_EQ(copy->code, row.code);
        EXPECT_EQ(copy->ref_count, 1) << "nobody shares a copy yet";
        EXPECT_EQ(AnswerTypeOf(*copy), row.answer_type);
        EXPECT_EQ(TypeReturnedOf(*copy), row.type_returned);
        EXPECT_EQ(PrintOf(*copy), PrintOf(*request));
        // Balances the AddRef above, so that the unique_ptr is again the one holder when it
        // deletes the request.
        GivenParam::Release(request.get());
    }
}

// The test deletes nothing itself. When list leaves its scope it has to delete the cards, and each
// card its request, whatever the class behind the base pointer.
TEST_F(RequestClassesTest, ACardListDeletesEveryKindOfRequest) {
    // Under the sanitizers a request that a class fails to free, or frees twice, fails here.
    List_IdCard list;
    for (const Row& row : Table()) {
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        // The card takes over the request that make hands out; no other pointer to it is kept.
        card->request = row.make();
        list.Add(card);
    }
    EXPECT_EQ(list.GetItemsInContainer(), static_cast<int>(Table().size()));
}

// Covers the lists of strings held by pointer, where copying the pointers alone would tie two
// requests together. Copying is tried on two classes and assignment on a third.
TEST(RequestCopies, KeepTheirOwnData) {
    // Arrays of texts: the copy holds the same entries in the same order, of its own.
    ParamIfcFamilleTrouvee famille;
    // The first pair is written with its type, a text and an int. The value 300 doesn't fit in
    // eight bits, where it would become 44, and -2 needs a sign, so both check that the copy keeps
    // the full int16_t.
    for (auto [fault, value] : {std::pair{"P1", 10}, {"P2", -2}, {"P3", 300}}) {
        famille.faults.Add(new std::string(fault));
        famille.fault_values.push_back(static_cast<int16_t>(value));
    }
    famille.text_1 = "Boîtier";
    famille.keys.Add(Key::_VALID);
    auto copy = std::make_unique<ParamIfcFamilleTrouvee>(famille);
    // Ends the test if entries are lacking, before the indexed reads below.
    ASSERT_EQ(copy->faults.GetItemsInContainer(), 3);
    EXPECT_EQ(*copy->faults[0], "P1");
    EXPECT_EQ(*copy->faults[2], "P3");
    EXPECT_EQ(copy->fault_values, (std::vector<int16_t>{10, -2, 300}));
    EXPECT_EQ(copy->text_1, "Boîtier");
    EXPECT_EQ(copy->keys.Find(Key::_VALID), 0);
    // Different addresses with equal texts mean that the copy made its own strings. The write to
    // the source that follows shows the same from the other side.
    EXPECT_NE(copy->faults[0], famille.faults[0]);
    *famille.faults[0] = "changed";
    EXPECT_EQ(*copy->faults[0], "P1");

    ParamIfcNotification notification;
    notification.lines.Add(new std::string("ligne"));
    notification.item_lines.Add(new std::string("INJ"));
    notification.item_lines.Add(new std::string("ABS"));
    notification.wait_for_key = 0;
    notification.outcome = -1;
    ParamIfcNotification assigned;
    // This entry has to disappear: assignment replaces the list, giving 2 entries, where appending
    // would give 3.
    assigned.item_lines.Add(new std::string("old"));
    // The count tells how many hold this object, which an assignment doesn't change. Taking over
    // the source's 1 would let the object be deleted while others still held it.
    assigned.ref_count = 3;
    assigned = notification;
    EXPECT_EQ(assigned.ref_count, 3) << "an assignment keeps the holders of its target";
    ASSERT_EQ(assigned.item_lines.GetItemsInContainer(), 2);
    EXPECT_EQ(*assigned.item_lines[1], "ABS");
    EXPECT_EQ(*assigned.lines[0], "ligne");
    EXPECT_EQ(assigned.wait_for_key, 0);
    EXPECT_EQ(assigned.outcome, -1);

    ParamIfcSymptomes symptomes;
    symptomes.symptoms.Add(new std::string("Calage"));
    symptomes.selected = 0;
    ParamIfcSymptomes symptomesCopy(symptomes);
    // Emptying the source's list after the copy would leave a sharing copy with no entry or a
    // dangling one.
    symptomes.symptoms.Flush();
    ASSERT_EQ(symptomesCopy.symptoms.GetItemsInContainer(), 1);
    EXPECT_EQ(*symptomesCopy.symptoms[0], "Calage");
    EXPECT_EQ(symptomesCopy.selected, 0);
}

// These requests carry a vehicle and an ECU with a pointer list inside it, so the copy has to
// reach through two levels. The second half turns to the expected answer type, which a sender may
// change on a single request.
TEST(RequestCopies, CommunicationRequestsCarryVehicleAndEcu) {
    ParamLectureDef def;
    def.m_Car = TypeOfCar(1234, "ZB9");
    def.m_Car.m_sInternalName = "X9";
    def.m_Calculo.Familly = "INJ";
    def.m_Calculo.Other_Descrs.Add(new std::string("PTE_INJ"));
    def.m_b16Voies = 1;
    def.reading_mode = 2;
    def.label_source = "GPC";
    ParamLectureDef copy(def);
    // The list is emptied in the source once the copy exists; the copy must keep its one
    // description.
    def.m_Calculo.Other_Descrs.Flush();
    EXPECT_EQ(copy.m_Car.SerialNumber, 1234);
    EXPECT_EQ(copy.m_Car.m_sInternalName, "X9");
    EXPECT_EQ(copy.m_Calculo.Familly, "INJ");
    ASSERT_EQ(copy.m_Calculo.Other_Descrs.GetItemsInContainer(), 1);
    EXPECT_EQ(copy.m_b16Voies, 1);
    EXPECT_EQ(copy.reading_mode, 2);
    EXPECT_EQ(copy.label_source, "GPC");
    // Nothing sets the answer type on this request, so the copy shows the default of its class.
    EXPECT_EQ(copy.answer_type, IdCard::_DOUBLELISTE);

    // The tele-assistance kind of the actuator test expects no generic answer; copies keep that.
    ParamTestActionneurs screenKind;
    // The class starts with 101, as its row in the table says. Setting 0 makes sure that the copy
    // takes the value of its source and doesn't fall back to that default.
    screenKind.answer_type = 0;
    screenKind.vin = "VF1AAAAA";
    screenKind.km = "12000";
    screenKind.dam_present = 1;
    // A wrong code on purpose: unlike answer_type, the code isn't taken from the source.
    screenKind.code = 99;
    ParamTestActionneurs copied(screenKind);
    EXPECT_EQ(copied.code, IdCard::_TESTACT) << "a copy keeps the code of its class";
    EXPECT_EQ(copied.answer_type, 0);
    EXPECT_EQ(copied.vin, "VF1AAAAA");
    EXPECT_EQ(copied.km, "12000");
    EXPECT_EQ(copied.dam_present, 1);

    ParamTelecodage coding;
    coding.answer_type = 0;
    coding.environnement.calculo_systeme.AccurateType = "BSIQ210";
    ParamTelecodage target;
    // Assignment follows the same rule as for the notification above: the target takes the data,
    // here answer type 0 and the ECU of the environment, but keeps its own count of 2.
    target.ref_count = 2;
    target = coding;
    EXPECT_EQ(target.ref_count, 2);
    EXPECT_EQ(target.code, IdCard::_LANCE_TELECODAGE);
    EXPECT_EQ(target.answer_type, 0);
    EXPECT_EQ(target.environnement.calculo_systeme.AccurateType, "BSIQ210");

    ParamAfficherJDD journal;
    // The count and the vector are separate members, so both are set to one entry. The resize has
    // to come before the write to index 0.
    journal.journal.m_nbdefauts = 1;
    journal.journal.m_pDefauts.resize(1);
    journal.journal.m_pDefauts[0].m_textes = "Défaut";
    journal.com_problem = 1;
    ParamAfficherJDD journalCopy(journal);
    EXPECT_EQ(journalCopy.journal.m_nbdefauts, 1u);
    EXPECT_EQ(journalCopy.journal.m_pDefauts[0].m_textes, "Défaut");
    EXPECT_EQ(journalCopy.com_problem, 1);
}

// The launch request stores two pointers that it doesn't own. Copies must carry the same
// addresses, and destroying a request must leave both targets alone.
TEST(RequestCopies, TheLaunchOfASystemDiagnosisTreeBorrowsTheEnginesContextAndTrace) {
    // Declared outside the inner block so that it is still there after the requests are gone. As a
    // local object it must not be deleted by anyone, so a request that freed its trace would fail
    // here.
    Trace trace("TRACE.TXT");
    // Any address serves: the request never follows the pointer.
    auto* contexte = reinterpret_cast<Contexte*>(static_cast<uintptr_t>(0x1000));
    {
        // Comes from new so that Release can destroy it while the copy is still in use.
        auto* launch = new ParamLanceZAVUZEV;
        launch->famille = "INJ";
        launch->fonction = "PTE_DEMARRAGE";
        launch->contexte = contexte;
        launch->trace = &trace;
        ParamLanceZAVUZEV copy(*launch);
        GivenParam::Release(launch);
        // Here the addresses must be equal, the opposite of what the owned strings and records
        // require.
        EXPECT_EQ(copy.trace, &trace);
        EXPECT_EQ(copy.contexte, contexte);
        EXPECT_EQ(copy.famille, "INJ");
        EXPECT_EQ(copy.fonction, "PTE_DEMARRAGE");
    }
    // By now both the launch and its copy are destroyed, so reading the name shows that neither
    // took the trace with it.
    EXPECT_EQ(trace.GetFileName(), "TRACE.TXT") << "the trace writer outlives the requests";
}

} // namespace
