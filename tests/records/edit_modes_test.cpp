// Browse, edit and add modes of the record window: which user actions start an edit, which never do,
// and the rules that the drop-down lists and check boxes apply when they change.

#include "edit_window_fixture.h"

#include "common/list_codes.h"

#include <functional>

namespace {

// Works the record window with clicks and keys on a collection of two coins and checks which
// button set is shown afterwards. SetUp stores the list entries and the coins and opens the window
// on Alpha. A user's change leads from the browse set to the edit set, Cancel leads back, and
// Update writes the row, while Add New opens a mode of its own. column() reads the stored row, so
// the tests can tell what is merely on the screen from what was saved.
class EditModeTest : public RecordWindowTest {
protected:
    void SetUp() override {
        useLocale("en_US");
        // The list entries come first because the coins need their keys, and open() comes last so
        // that the window finds both lists and coins.
        usa = tc.code(ListCode::Country, "United States");
        canada = tc.code(ListCode::Country, "Canada");
        denver = tc.code(ListCode::Mint, "Denver");
        first = tc.coin({{"descr", "Alpha"}, {"couid", usa}, {"minid", denver}});
        second = tc.coin({{"descr", "Beta"}, {"couid", canada}});
        open();
    }

    int usa = 0, canada = 0, denver = 0, first = 0, second = 0;
};

TEST_F(EditModeTest, FirstTypedCharacterSwitchesToEditModeAndFurtherTypingChangesNothing) {
    ASSERT_TRUE(inBrowseSet());
    typeText(frm->txtDescr, "x");
    EXPECT_TRUE(inEditSet());
    typeText(frm->txtDescr, "yz");
    EXPECT_TRUE(inEditSet());
    // The caption tells the modes apart: while a coin is being added it reads "&Add Another".
    EXPECT_EQ(frm->cmdAddNew->text(), "&Add New");

    click(frm->cmdCancel);
    EXPECT_TRUE(inBrowseSet());
    // The typed text was on the screen only; the stored description is untouched after Cancel.
    EXPECT_EQ(column(first, "descr").toString(), "Alpha");
}

TEST_F(EditModeTest, NavigationAndTheRefillOfTheListsNeverStartAnEdit) {
    click(frm->cmdNext);
    EXPECT_EQ(frm->txtDescr->text(), "Beta");
    click(frm->cmdFirst);
    click(frm->cmdLast);
    EXPECT_TRUE(inBrowseSet());

    // Tabbing through the drop-down lists is no key pressed in a list.
    showPageOf(frm->cmbCon);
    setFocus(frm->cmbCon);
    // Six lists stand one after the other from Condition to Format, so six Tabs have to end on the
    // serial number. The Backtab then enters a list from the other side.
    for (int list = 0; list < 6; ++list)
        pressTab();
    EXPECT_EQ(focused(), frm->txtSerNum);
    pressBacktab();
    EXPECT_TRUE(inBrowseSet());

    // A code list edited elsewhere is refilled when the window becomes active again.
    tc.exec("update country set coudesc = 'Kanada' where couid = " + QString::number(canada));
    // Marks the lists as changed, as their editor would, and Form_Activate then refills them. The
    // coin shown is Beta, whose key is Canada's, so the same choice has to come back under its new
    // name.
    for (bool& flag : gReloadList)
        flag = true;
    frm->Form_Activate();
    EXPECT_EQ(frm->cmbCou->currentText(), "Kanada");
    EXPECT_TRUE(inBrowseSet());
}

// Looking into a box, or opening a date box's drop-down, changes nothing.
TEST_F(EditModeTest, ClickingIntoABoxOrOpeningADateBoxStartsNoEdit) {
    const std::vector<std::pair<const char*, std::function<void()>>> looks = {
        {"click into the description", [&] { click(frm->txtDescr); }},
        {"click into a date box's text",
         [&] {
             // The box is on a page that may not be current, and a hidden control can take neither
             // click nor focus.
             showPageOf(frm->dcIssueDate);
             click(frm->dcIssueDate->lineEdit());
         }},
        {"click on a date box", [&] { click(frm->dcIssueDate); }},
        {"Enter in a date box", [&] { pressKey(Qt::Key_Return, Qt::NoModifier, frm->dcIssueDate->lineEdit()); }},
        {"drop-down of a date box", [&] { pressKey(Qt::Key_F4, Qt::NoModifier, frm->dcIssueDate->lineEdit()); }},
    };
    for (const auto& [name, look] : looks) {
        SCOPED_TRACE(name);
        look();
        EXPECT_TRUE(inBrowseSet());
        // If a step wrongly started an edit, this ends it, so that the next step is judged by its
        // own effect.
        if (frm->isChanging())
            click(frm->cmdCancel);
    }
}

// Every kind of entry control starts an edit on the user's first change, whatever the change; after a
// Cancel the next kind is tried on a shown record again.
TEST_F(EditModeTest, EachKindOfUserChangeStartsAnEdit) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"year typed", [&] { typeText(frm->txtYear, "1"); }},
        {"quantity typed", [&] { typeText(frm->txtQuantity, "2"); }},
        {"notes typed",
         [&] {
             showPageOf(frm->txtNotes);
             typeText(frm->txtNotes, "n");
         }},
        {"misc typed",
         [&] {
             showPageOf(frm->txtMisc2);
             typeText(frm->txtMisc2, "m");
         }},
        {"issue date typed",
         [&] {
             showPageOf(frm->dcIssueDate);
             typeText(frm->dcIssueDate, "5/30/1998");
         }},
        {"for sale ticked", [&] { tick(frm->chkForSale); }},
        {"want list ticked", [&] { tick(frm->chkWantList); }},
        // The list holds Canada, then United States, the choice of the coin shown.
        {"arrow key in a list, choice changed",
         [&] {
             showPageOf(frm->cmbCou);
             setFocus(frm->cmbCou);
             pressKey(Qt::Key_Up);
             EXPECT_EQ(frm->cmbCou->currentData().toInt(), canada);
         }},
        {"punctuation key in a list",
         [&] {
             showPageOf(frm->cmbCon);
             setFocus(frm->cmbCon);
             // A minus sign matches no entry, so the choice stays as it was; the key press alone
             // has to start the edit.
             pressKey(Qt::Key_Minus);
         }},
        {"arrow key in a list, choice unchanged",
         [&] {
             showPageOf(frm->cmbCou);
             setFocus(frm->cmbCou);
             // United States is the last entry, so Down has nowhere to go. The edit starts all the
             // same, which shows that it hangs on the key and not on a changed choice.
             pressKey(Qt::Key_Down);
             EXPECT_EQ(frm->cmbCou->currentData().toInt(), usa);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Each round starts from Alpha in browse mode; without the Cancel at its end, the next
        // change would find an edit already running.
        click(frm->cmdFirst);
        ASSERT_TRUE(inBrowseSet());
        change();
        EXPECT_TRUE(inEditSet());
        click(frm->cmdCancel);
    }
    // "1" was typed into the year and "2" into the quantity, but each edit was cancelled, so the
    // row still has no year and a quantity of 1.
    EXPECT_EQ(column(first, "Year").isNull(), true);
    EXPECT_EQ(column(first, "quantity").toLong(), 1);
}

TEST_F(EditModeTest, BackspaceOrDeleteClearsOnlyTheFocusedListsChoice) {
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        SCOPED_TRACE(int(key));
        click(frm->cmdFirst);
        showPageOf(frm->cmbCou);
        ASSERT_EQ(frm->cmbCou->currentData().toInt(), usa);
        setFocus(frm->cmbCou);
        pressKey(key, key == Qt::Key_Delete ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(frm->cmbCou->currentIndex(), -1);
        EXPECT_EQ(frm->cmbMin->currentData().toInt(), denver);
        EXPECT_TRUE(inEditSet());
        // The edit of the second round, made with Shift+Delete, is kept open for the Update after
        // the loop.
        if (key == Qt::Key_Backspace)
            click(frm->cmdCancel);
    }
    click(frm->cmdUpdate);
    // No choice in the list is saved as Null, while the mint, which did not have the focus, keeps
    // its key.
    EXPECT_TRUE(column(first, "couid").isNull());
    EXPECT_EQ(column(first, "minid").toLong(), denver);
}

TEST_F(EditModeTest, TickingSoldClearsForSaleButNotTheOtherWayRound) {
    showPageOf(frm->chkSold);
    tick(frm->chkForSale);
    tick(frm->chkSold);
    EXPECT_TRUE(frm->chkSold->isChecked());
    EXPECT_FALSE(frm->chkForSale->isChecked());

    // Ticking For Sale does not clear Sold, so both can be ticked at once; the conflict is left to
    // the check that Update makes.
    tick(frm->chkForSale);
    EXPECT_TRUE(frm->chkSold->isChecked());
    EXPECT_TRUE(frm->chkForSale->isChecked());
    // The expected message and its answer have to be set up before the click that brings the
    // message up.
    dialogs()
        .expectMessage("A Coin cannot be for sale and sold at the same time.", MsgButtons::OK, MsgIcon::None,
                       "Sale Status Error")
        .answer(MsgResult::OK);
    click(frm->cmdUpdate);
    // After the refusal the edit goes on, with the focus on Want List, and nothing has reached the
    // stored row.
    EXPECT_EQ(focused(), frm->chkWantList);
    EXPECT_TRUE(inEditSet());
    EXPECT_FALSE(column(first, "sold").toBool());
}

TEST_F(EditModeTest, WantListCaptionsThePriceBox) {
    EXPECT_EQ(frm->lblPrice->text(), "Price Paid");
    tick(frm->chkWantList);
    EXPECT_EQ(frm->lblPrice->text(), "Will Pay");
    tick(frm->chkWantList);
    EXPECT_EQ(frm->lblPrice->text(), "Price Paid");
}

TEST_F(EditModeTest, AddNewShowsTheAddSetWithAddAnotherAndBlankFields) {
    click(frm->cmdAddNew);
    EXPECT_TRUE(frm->isAdding());
    // Adding is not counted as changing. Code that asks for unsaved input has to look at both
    // states.
    EXPECT_FALSE(frm->isChanging());
    EXPECT_FALSE(frm->cmdAddNew->isHidden());
    EXPECT_EQ(frm->cmdAddNew->text(), "&Add Another");
    EXPECT_TRUE(frm->cmdFirst->isHidden());
    EXPECT_TRUE(frm->cmdDelete->isHidden());
    EXPECT_FALSE(frm->cmdUpdate->isHidden());
    EXPECT_FALSE(frm->mnuSort[2]->isEnabled());
    EXPECT_FALSE(frm->mnuExit->isEnabled());
    EXPECT_EQ(frm->txtDescr->text(), "");
    EXPECT_EQ(frm->txtQuantity->text(), "1");
    EXPECT_EQ(focused(), frm->txtDescr);

    // Typing while adding keeps the add set: Add Another stays.
    typeText(frm->txtDescr, "Gamma");
    // In an edit this button is hidden, so its staying visible shows that typing did not switch
    // from adding to changing.
    EXPECT_FALSE(frm->cmdAddNew->isHidden());
    EXPECT_FALSE(frm->isChanging());
}

TEST_F(EditModeTest, CancelDropsAPendingPicture) {
    // Starts an edit first, because Cancel is hidden in browse mode.
    typeText(frm->txtDescr, "x");
    gPictureChanged = true;
    click(frm->cmdCancel);
    EXPECT_FALSE(gPictureChanged);
}

} // namespace
