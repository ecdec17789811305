// The Sort menu: the three browse orders of the coins and the check mark on the chosen one.

#include "edit_window_fixture.h"

namespace {

class SortTest : public RecordWindowTest {
protected:
    void SetUp() override { useLocale("en_US"); }

    // The descriptions in browse order, from the first coin to the last by the Next button.
    QStringList browseOrder() {
        QStringList order;
        click(frm->cmdFirst);
        const int beeps = dialogs().beeps();
        order << frm->txtDescr->text();
        while (true) {
            click(frm->cmdNext);
            if (dialogs().beeps() != beeps)
                break;
            order << frm->txtDescr->text();
        }
        return order;
    }

    std::vector<bool> checks() const {
        return {frm->mnuSort[1]->isChecked(), frm->mnuSort[2]->isChecked(), frm->mnuSort[3]->isChecked()};
    }
};

TEST_F(SortTest, EachEntryOrdersTheCoinsAndCarriesTheCheckMark) {
    open();
    // Entered through the window, so that the save builds each catalog sort key.
    struct Coin {
        const char* descr;
        const char* catnum;
        const char* year;
    };
    const Coin coins[] = {
        {"delta", "KM 100", "1800"}, {"Alpha", "KM# 9b", ""},     {"charlie", "Y-12", "-5"},
        {"bravo", "KM 9a", "1960"},  {"Echo", "123-999", "1900"},
    };
    click(frm->cmdAddNew);
    for (const Coin& coin : coins) {
        if (&coin != &coins[0])
            click(frm->cmdAddNew);
        enterText(frm->txtDescr, coin.descr);
        enterText(frm->txtCatNum, coin.catnum);
        enterText(frm->txtYear, coin.year);
    }
    click(frm->cmdUpdate);
    ASSERT_EQ(tc.rowCount("Coin"), 5);

    struct Case {
        int entry;
        QStringList order;
    };
    const Case cases[] = {
        // Keys: "Y-12" has no digit before its "-" (all blanks); 9a and 9b tie on 9 and go by the text.
        {2, {"charlie", "bravo", "Alpha", "delta", "Echo"}},
        // Null years first.
        {3, {"Alpha", "charlie", "delta", "Echo", "bravo"}},
        // Without regard to case.
        {1, {"Alpha", "bravo", "charlie", "delta", "Echo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        frm->mnuSort[std::size_t(c.entry)]->trigger();
        std::vector<bool> expected(3, false);
        expected[std::size_t(c.entry - 1)] = true;
        EXPECT_EQ(checks(), expected);
        EXPECT_EQ(frm->txtDescr->text(), c.order.first()); // the first coin of the new order is shown
        EXPECT_EQ(browseOrder(), c.order);
        EXPECT_TRUE(inBrowseSet());
    }

    // Choosing the checked entry again keeps its mark.
    frm->mnuSort[1]->trigger();
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
}

TEST_F(SortTest, SortingAnEmptyCollectionLeavesTheFieldsBlankAndDisabled) {
    open();
    frm->mnuSort[3]->trigger();
    EXPECT_EQ(frm->txtDescr->text(), "");
    EXPECT_FALSE(frm->txtDescr->isEnabled());
    EXPECT_TRUE(frm->mnuSort[3]->isChecked());
    EXPECT_FALSE(programEnded());
}

TEST_F(SortTest, EntriesAreDisabledWhileEditingAndAdding) {
    tc.coins(2);
    open();
    typeText(frm->txtDescr, "x");
    for (int entry = 1; entry <= 3; ++entry)
        EXPECT_FALSE(frm->mnuSort[std::size_t(entry)]->isEnabled());
    click(frm->cmdUpdate);
    click(frm->cmdAddNew);
    for (int entry = 1; entry <= 3; ++entry)
        EXPECT_FALSE(frm->mnuSort[std::size_t(entry)]->isEnabled());
    EXPECT_FALSE(frm->mnuExit->isEnabled());
    click(frm->cmdCancel);
    for (int entry = 1; entry <= 3; ++entry)
        EXPECT_TRUE(frm->mnuSort[std::size_t(entry)]->isEnabled());
}

} // namespace
