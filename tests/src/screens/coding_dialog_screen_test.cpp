// The coding dialog of the new-vehicle preparation through the functions of the coding-screen
// interface: each call travels as message 0x7EC to the main window, which performs it on its
// dialog or on the context values of the process.
#include "main_window_fixture.h"

#include "db/runkit.h"
#include "forms/coding_dialog.h"
#include "forms/dlgtele.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks the coding dialog through the ApiIhmTlcdPVN functions and through records sent straight
// to the main window. Both ways end in the window's message handler, which works on its single
// dialog or on the process-wide context store and reports 1 when the operation was done, 0 when it
// was refused. The window is registered with ZORVANE_GlobalExternalData so that the functions can
// reach it. The store is emptied before and after a test because its values outlive the objects
// that read them.
class CodingDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(main);
        Rt16ContexteGlobal::Effacer();
    }
    void TearDown() override {
        // The registration is withdrawn while the window still exists; the base TearDown comes
        // last so that no pointer to a destroyed window stays registered.
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(nullptr);
        Rt16ContexteGlobal::Effacer();
        CApiIhmTlcdPVN::DeleteInstance();
        MainWindowTest::TearDown();
    }
    // SendMessageA returns after the handler has run, so the record can live on the caller's stack
    // and its result is final here. The tests use it for what they do not pass through the
    // functions: a line index, a value along with a new line, a completely filled field, an
    // unknown operation.
    uint32_t Send(IhmTelePvnRecord& record) {
        main->SendMessageA(WM_DISPLAY_IHM_TELE_PVN, 0, reinterpret_cast<LPARAM>(&record));
        return record.result;
    }
};

TEST_F(CodingDialogTest, TheWindowIsCreatedOnceFilledAndDeletedOnce) {
    EXPECT_EQ(ApiIhmTlcdPVN_addItem("ITEM_1", "@TItem 1"), 0) << "no dialog yet";
    EXPECT_EQ(ApiIhmTlcdPVN_createWindow("@TIHM télécodage PVN"), 1);
    CDlgTele* dialog = main->GetIhmTelePvn();
    ASSERT_NE(dialog, nullptr);
    // A second creation is refused and leaves the first dialog and its title in place.
    EXPECT_EQ(ApiIhmTlcdPVN_createWindow("@TAutre"), 0);
    EXPECT_EQ(main->GetIhmTelePvn(), dialog);
    EXPECT_EQ(dialog->GetTitleText(), "IHM télécodage PVN");
    EXPECT_TRUE(dialog->IsWindowVisible());

    // Through the interface, lines go by name.
    ASSERT_EQ(ApiIhmTlcdPVN_addItem("ITEM_1", "@TItem 1"), 1);
    ASSERT_EQ(ApiIhmTlcdPVN_addItem("ITEM_2", "@TItem 2"), 1);
    EXPECT_EQ(ApiIhmTlcdPVN_addItem("ITEM_2", "@TItem 2"), 0) << "one line per name";
    ASSERT_EQ(dialog->GetItemCount(), 2);
    EXPECT_EQ(dialog->GetItemAt(0)->GetLabel(), "Item 1");
    // The name is looked up to find the line, ITEM_2 being at index 1; an unknown name such as
    // ITEM_9 gives 0.
    EXPECT_EQ(ApiIhmTlcdPVN_updateItem("ITEM_2", "@TValue 2"), 1);
    EXPECT_EQ(dialog->GetItemAt(1)->GetValue(), "Value 2");
    EXPECT_EQ(dialog->GetItemAt(0)->GetValue(), "");
    EXPECT_EQ(ApiIhmTlcdPVN_updateItem("ITEM_9", "@TValue 9"), 0);
    EXPECT_EQ(ApiIhmTlcdPVN_selectItem("ITEM_2"), 1);
    EXPECT_EQ(dialog->GetSelIndex(), 1);
    EXPECT_EQ(ApiIhmTlcdPVN_displayHelp("@TCeci est un message d'aide"), 1);
    EXPECT_EQ(dialog->GetHelpText(), "Ceci est un message d'aide");
    EXPECT_EQ(dialog->GetSelIndex(), 1);

    // A value given with a new line is not shown: only the label.
    IhmTelePvnRecord add;
    add.operation = CApiIhmTlcdPVN::eIHM_PVN_AddItem;
    SetIhmTelePvnText(add.szParam, "@TItem 3");
    SetIhmTelePvnText(add.szValue, "hidden");
    EXPECT_EQ(Send(add), 1u);
    ASSERT_EQ(dialog->GetItemCount(), 3);
    EXPECT_EQ(dialog->GetItemAt(2)->GetLabel(), "Item 3");
    EXPECT_EQ(dialog->GetItemAt(2)->GetValue(), "");

    IhmTelePvnRecord update;
    update.operation = CApiIhmTlcdPVN::eIHM_PVN_UpdateItem;
    // Three lines exist at this point, at indices 0 to 2, so 5 is out of range.
    update.index = 5;
    EXPECT_EQ(Send(update), 0u) << "no line at that index";

    // The local dialog pointer is not read after this call, because the window it points to is
    // gone.
    EXPECT_EQ(ApiIhmTlcdPVN_destroyWindow(), 1);
    EXPECT_EQ(main->GetIhmTelePvn(), nullptr);
    EXPECT_EQ(ApiIhmTlcdPVN_destroyWindow(), 0);
    EXPECT_EQ(ApiIhmTlcdPVN_selectItem("ITEM_2"), 0);
    EXPECT_NE(inst.Debug().find("m_pIhmTelePvn = NULL"), std::string::npos);
}

TEST_F(CodingDialogTest, ContextValuesAreSharedWithTheInterfaceInstance) {
    // The instance and the functions work on the same store: key 2 is written by a function and
    // read by the instance, key 6 the other way round.
    ASSERT_EQ(CApiIhmTlcdPVN::CreateInstance(), 1);
    CApiIhmTlcdPVN* api = CApiIhmTlcdPVN::GetInstance();
    char buffer[1024];
    EXPECT_EQ(ApiIhmTlcdPVN_readContext(2, buffer, sizeof buffer), 0) << "never given";
    EXPECT_EQ(ApiIhmTlcdPVN_insertContext(2, "PARAM1|VALUE1"), 1);
    EXPECT_EQ(ApiIhmTlcdPVN_insertContext(2, "PARAM2|VALUE2"), 1) << "an existing key is replaced";
    ASSERT_EQ(api->readContext(2, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "PARAM2|VALUE2");
    api->insertContext(6, "32");
    ASSERT_EQ(ApiIhmTlcdPVN_readContext(6, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "32");
    EXPECT_EQ(ApiIhmTlcdPVN_removeContext(6), 1);
    EXPECT_EQ(api->readContext(6, buffer, sizeof buffer), 0);
    // Key 7 is refused, whereas 2 and 6 are accepted; the trace below shows that key 2 is stored
    // under the name PARAMETRES.
    EXPECT_EQ(ApiIhmTlcdPVN_insertContext(7, "x"), 0);
    // 13 is the length of PARAM2|VALUE2 without a terminator: 6 + 1 + 6.
    EXPECT_NE(inst.Debug().find("l_oGlobalContext.AjouterInfo('PARAMETRES', 'PARAM2|VALUE2', 13)"),
              std::string::npos);
}

TEST_F(CodingDialogTest, AReadValueFillsTheFieldUpToItsWholeSize) {
    Rt16ContexteGlobal store;
    const std::string full(1024, 'A');
    const std::string over(1025, 'B');
    // The two lengths lie on either side of the limit: 1024 bytes fill szValue and leave no room
    // for a terminator, 1025 do not fit.
    ASSERT_TRUE(store.AjouterInfo("FULL", full.data(), 1024));
    ASSERT_TRUE(store.AjouterInfo("OVER", over.data(), 1025));

    IhmTelePvnRecord read;
    read.operation = CApiIhmTlcdPVN::eIHM_PVN_ReadContext;
    SetIhmTelePvnText(read.szParam, "FULL");
    EXPECT_EQ(Send(read), 1u);
    // The length is given explicitly because a full field has no terminator at which a string
    // comparison could stop.
    EXPECT_EQ(std::memcmp(read.szValue, full.data(), 1024), 0);
    EXPECT_EQ(IhmTelePvnText(read.szValue), full) << "a full field is read without running past it";

    IhmTelePvnRecord tooLong;
    tooLong.operation = CApiIhmTlcdPVN::eIHM_PVN_ReadContext;
    SetIhmTelePvnText(tooLong.szParam, "OVER");
    // The earlier text shows that a refused read leaves the field as it was rather than copying a
    // shortened value.
    SetIhmTelePvnText(tooLong.szValue, "before");
    EXPECT_EQ(Send(tooLong), 0u);
    EXPECT_EQ(IhmTelePvnText(tooLong.szValue), "before");

    // A full key field is taken whole as the key.
    IhmTelePvnRecord insert;
    insert.operation = CApiIhmTlcdPVN::eIHM_PVN_InsertContext;
    std::memset(insert.szParam, 'K', sizeof insert.szParam);
    SetIhmTelePvnText(insert.szValue, "v");
    EXPECT_EQ(Send(insert), 1u);
    std::unique_ptr<char[]> value;
    long length = 0;
    EXPECT_TRUE(store.ObtenirInfo(std::string(1024, 'K'), value, length));
    // The value is stored without its terminator, so "v" counts 1.
    EXPECT_EQ(length, 1);
}

TEST_F(CodingDialogTest, UnknownOperationsAndANullRecordAnswerNothing) {
    for (uint32_t operation : {0u, 10u, 0xFFFFFFFFu}) {
        IhmTelePvnRecord record;
        record.operation = operation;
        // Starting from 7 makes the expected 0 proof that the handler wrote the result.
        record.result = 7;
        EXPECT_EQ(Send(record), 0u) << operation;
    }
    // Without a record there is nowhere to write a result, so this 0 is the return value of the
    // message itself.
    EXPECT_EQ(main->SendMessageA(WM_DISPLAY_IHM_TELE_PVN, 0, 0), 0);
    EXPECT_NE(inst.Debug().find("l_pIhm = NULL"), std::string::npos);
    EXPECT_NE(inst.Debug().find("default !!!!"), std::string::npos);
    EXPECT_EQ(main->GetIhmTelePvn(), nullptr);
}

} // namespace
