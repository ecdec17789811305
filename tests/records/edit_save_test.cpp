// Saving a coin from the record window: every column by its rule, the checks before the save, Add New,
// Add Another, Update, Cancel, Delete, navigation and the locked-row retries.

#include "edit_window_fixture.h"

#include "common/list_codes.h"
#include "platform/dao/dao.h"
#include "platform/runtime/runtime_error.h"

#include <limits>

namespace {

// Each instance spells the same four values in one locale's format, and the expectations in the
// test are fixed numbers and dates. A new row must therefore type 0.25, 1234.5, 4 March 85 and 30
// May 1998 again in its own separators and day order.
struct LocaleTexts {
    const char* locale;
    const char* face;         // typed
    const char* catValue;     // typed, with grouping
    const char* issueDate;    // 4 March 85: the locale puts it in 1985
    const char* purchaseDate; // 30 May 1998
};

// Names the case in test listings by what it types, not by a dump of the struct's bytes.
void PrintTo(const LocaleTexts& c, std::ostream* os) {
    *os << c.locale << ": face " << c.face << ", value " << c.catValue << ", issued " << c.issueDate << ", bought "
        << c.purchaseDate;
}

class SaveColumnsTest : public RecordWindowTest, public ::testing::WithParamInterface<LocaleTexts> {};

// Types one new coin through the controls, then compares the stored row column by column. Reading
// the row instead of the window shows what the save wrote, including the columns it derives:
// catsort, totalpaid, totalval and the century of issuedate.
TEST_P(SaveColumnsTest, EveryColumnIsWrittenByItsRule) {
    const LocaleTexts& in = GetParam();
    useLocale(in.locale);
    // Slot 0 stays unused so that the list numbers 1 to 7 index this array directly, in step with
    // codeCombos and codeColumns below.
    int codes[8] = {};
    // Each list gets a code with its own text before the window opens, so a combo wired to the
    // wrong list would not offer the code expected of it.
    for (int list = 1; list <= 7; ++list)
        codes[list] = tc.code(list, QStringLiteral("Code %1").arg(list));
    open();

    click(frm->cmdAddNew);
    enterText(frm->txtDescr, "Morgan dollar");
    enterText(frm->txtCatNum, "KM# 110-2");
    enterText(frm->txtFace, in.face);
    enterText(frm->txtYear, "1885");
    enterText(frm->txtQuantity, "3");
    for (int list = 1; list <= 7; ++list) {
        QComboBox* combo = frm->codeCombos[std::size_t(list)];
        // A combo on a tab page that is not in front cannot take the focus, and the Down key would
        // then not reach it.
        showPageOf(combo);
        setFocus(combo);
        pressKey(Qt::Key_Down);
        // Stops here if the key did not pick the list's code, since the column checks after the
        // save would otherwise fail without showing that the typing was the cause.
        ASSERT_EQ(combo->currentData().toInt(), codes[list]);
    }
    enterText(frm->txtSerNum, "S 1");
    enterText(frm->txtMetal, "90% silver");
    enterText(frm->dcIssueDate, in.issueDate);
    enterText(frm->txtPricePaid, "2");
    enterText(frm->dcPurchaseDate, in.purchaseDate);
    enterText(frm->txtCatValue, in.catValue);
    tick(frm->chkForSale);
    enterText(frm->txtNotes, "Nice strike");
    enterText(frm->txtMisc1, "m1");
    click(frm->cmdUpdate);

    // The checks below read the row with key 1, so the test ends here unless exactly that one coin
    // was stored.
    ASSERT_EQ(tc.rowCount("Coin"), 1);
    const int id = 1;
    EXPECT_EQ(column(id, "descr").toString(), "Morgan dollar");
    EXPECT_EQ(column(id, "catnum").toString(), "KM# 110-2");
    // The digits before the dash in "KM# 110-2" are 110, set to the right in 20 characters: 17
    // blanks and 3 digits.
    EXPECT_EQ(column(id, "catsort").toString(), QString(17, u' ') + "110");
    EXPECT_DOUBLE_EQ(column(id, "face").toDouble(), 0.25);
    EXPECT_EQ(column(id, "Year").toLong(), 1885);
    EXPECT_FALSE(column(id, "wantlist").toBool());
    EXPECT_EQ(column(id, "quantity").toLong(), 3);
    // Indexed by list number like codes, hence the null in slot 0. The column order follows the
    // lists, so swapping two names here would compare a column with another list's code.
    const char* codeColumns[8] = {nullptr, "catid", "conid", "couid", "forid", "minid", "bouid", "typid"};
    for (int list = 1; list <= 7; ++list)
        EXPECT_EQ(column(id, codeColumns[list]).toLong(), codes[list]) << codeColumns[list];
    EXPECT_EQ(column(id, "SerNum").toString(), "S 1");
    EXPECT_EQ(column(id, "Metal").toString(), "90% silver");
    EXPECT_EQ(column(id, "Errors").toString(), "");
    // The typed date alone means 1985; the year box holds 1885, and its century is the one stored.
    EXPECT_EQ(dateOf(column(id, "issuedate")), (OleDate::Parts{1885, 3, 4}));
    EXPECT_DOUBLE_EQ(column(id, "pricepaid").toDouble(), 2.0);
    // Price paid times quantity: 2 x 3 = 6.
    EXPECT_DOUBLE_EQ(column(id, "totalpaid").toDouble(), 6.0);
    EXPECT_EQ(dateOf(column(id, "PurchaseDate")), (OleDate::Parts{1998, 5, 30}));
    EXPECT_DOUBLE_EQ(column(id, "catvalue").toDouble(), 1234.5);
    // Catalog value times quantity: 1234.5 x 3 = 3703.5.
    EXPECT_DOUBLE_EQ(column(id, "totalval").toDouble(), 3703.5);
    EXPECT_TRUE(column(id, "SoldDate").isNull());
    EXPECT_TRUE(column(id, "forsale").toBool());
    EXPECT_FALSE(column(id, "sold").toBool());
    // Ticking the for-sale box without typing an asking price leaves the price null, not zero.
    EXPECT_TRUE(column(id, "priceask").isNull());
    EXPECT_TRUE(column(id, "totalsales").isNull());
    EXPECT_EQ(column(id, "notes").toString(), "Nice strike");
    EXPECT_EQ(column(id, "misc1").toString(), "m1");
    EXPECT_EQ(column(id, "misc2").toString(), "");

    // Saved again unchanged, the amounts shown in the currency format read back as their values.
    EXPECT_EQ(frm->txtCatValue->text(), money(1234.5));
    // One typed character is enough to enter edit mode, which brings up the Update button. The
    // other boxes keep the text the window itself put there, so the second save has to parse its
    // own formatting.
    typeText(frm->txtDescr, "!");
    click(frm->cmdUpdate);
    EXPECT_EQ(column(id, "descr").toString(), "Morgan dollar!");
    EXPECT_DOUBLE_EQ(column(id, "face").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(column(id, "catvalue").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(column(id, "totalval").toDouble(), 3703.5);
    // The century rule runs on the second save too and must end on 1885 again, not drift to 1985.
    EXPECT_EQ(dateOf(column(id, "issuedate")), (OleDate::Parts{1885, 3, 4}));
}

// The locale name becomes the suffix of the test name. Google Test accepts letters, digits and
// underscores there, so "en_US" works where a spelling such as "en-US" would be rejected.
INSTANTIATE_TEST_SUITE_P(Locales, SaveColumnsTest,
                         ::testing::Values(LocaleTexts{"en_US", "0.25", "1,234.5", "3/4/85", "5/30/1998"},
                                           LocaleTexts{"de_DE", "0,25", "1.234,5", "4.3.85", "30.05.1998"}),
                         [](const auto& info) { return std::string(info.param.locale); });

class SaveTest : public RecordWindowTest {
protected:
    // Runs before the test body calls open(), so the window loads with this locale. The dates and
    // amounts typed in the tests below are written for it.
    void SetUp() override { useLocale("en_US"); }

    // Adds one coin per text through Add New and Add Another, the text typed into `box`; ends with Update.
    // The coins get the keys 1, 2, ... in order.
    void addCoins(QWidget* box, const std::vector<QString>& texts, QWidget* other = nullptr,
                  const std::vector<QString>& otherTexts = {}) {
        // This click starts the first coin. Later clicks on the same button save the coin being
        // typed and start the next, so four texts take four clicks and one Update.
        click(frm->cmdAddNew);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0)
                click(frm->cmdAddNew);
            // A description is typed for each coin so that the save accepts it even when the text
            // for the box under test is empty, as with the blank catalog number and the blank
            // years.
            enterText(frm->txtDescr, QStringLiteral("Coin %1").arg(i + 1));
            enterText(box, texts[i]);
            // Read at the same index as texts, so otherTexts needs at least as many entries
            // whenever a second box is given.
            if (other)
                enterText(other, otherTexts[i]);
        }
        click(frm->cmdUpdate);
        // Holds only if the table was empty at the start, which the numbering of the keys from 1
        // relies on as well.
        ASSERT_EQ(tc.rowCount("Coin"), int(texts.size()));
    }
};

TEST_F(SaveTest, FieldsLeftEmptyStoreEmptyTextsAndNulls) {
    open();
    click(frm->cmdAddNew);
    typeText(frm->txtDescr, "Only a description");
    click(frm->cmdUpdate);

    ASSERT_EQ(tc.rowCount("Coin"), 1);
    for (const char* text : {"catnum", "SerNum", "Metal", "Errors", "notes", "misc1", "misc2"}) {
        // Tells an empty text from a null, which the comparison of the contents alone might let
        // through.
        EXPECT_TRUE(column(1, text).isString()) << text;
        EXPECT_EQ(column(1, text).textOrEmpty(), "") << text;
    }
    for (const char* null :
         {"face", "Year", "conid", "couid", "minid", "catid", "typid", "forid", "issuedate", "bouid", "pricepaid",
          "totalpaid", "PurchaseDate", "catvalue", "totalval", "SoldDate", "priceask", "totalsales"})
        EXPECT_TRUE(column(1, null).isNull()) << null;
    // A new coin starts with the quantity 1 already in its box, so this column is filled although
    // nothing was typed there.
    EXPECT_EQ(column(1, "quantity").toLong(), 1);
    // Without a catalog number the key is 20 blanks, neither null nor an empty text.
    EXPECT_EQ(column(1, "catsort").toString(), QString(20, u' '));
    for (const char* flag : {"wantlist", "forsale", "sold"})
        EXPECT_FALSE(column(1, flag).toBool()) << flag;
}

TEST_F(SaveTest, QuantityAndYearAreRoundedHalfToEven) {
    open();
    addCoins(frm->txtQuantity, {"2.5", "3.5", "-2.5", "7"}, frm->txtYear, {"1900.5", "1901.5", "", "0"});
    // In the order of the typed texts, so the coin with key id is compared with expected[id - 1].
    const std::pair<int, Variant> expected[] = {
        {2, std::int16_t(1900)}, {4, std::int16_t(1902)}, {-2, Variant::null()}, {7, std::int16_t(0)}};
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(column(id, "quantity").toLong(), expected[id - 1].first);
        const Variant year = column(id, "Year");
        EXPECT_EQ(year.isNull(), expected[id - 1].second.isNull());
        if (!year.isNull()) {
            EXPECT_EQ(year.toLong(), expected[id - 1].second.toLong());
        }
    }
}

// Setting the digits to the right makes a comparison of texts agree with the order of the numbers:
// 9 comes before 100 because a blank sorts before a digit. Letters and signs between digits are
// dropped, and a number of more than 20 digits keeps its first 20.
TEST_F(SaveTest, CatalogSortKeyIsTheDigitsBeforeTheFirstDashInTwentyCharacters) {
    open();
    const std::pair<QString, QString> cases[] = {
        {"KM# 456", QString(17, u' ') + "456"},
        {"123-45", QString(17, u' ') + "123"},
        {"Y-12", QString(20, u' ')},
        {"KM 12a", QString(18, u' ') + "12"},
        {"", QString(20, u' ')},
        {"1234567890123456789012345", "12345678901234567890"},
        {"A1-B2-C3", QString(19, u' ') + "1"},
    };
    std::vector<QString> numbers;
    for (const auto& [number, key] : cases)
        numbers.push_back(number);
    addCoins(frm->txtCatNum, numbers);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first.toStdString());
        EXPECT_EQ(column(int(i) + 1, "catsort").toString(), cases[i].second);
        // The number itself must be stored as typed; only the key is reduced to digits.
        EXPECT_EQ(column(int(i) + 1, "catnum").toString(), cases[i].first);
    }
}

// The first two characters of a four-character year replace the century of the date. With 1975 and
// 5/6/2075 the 20 becomes 19, giving 1975. A year of another length, or a result that is no valid
// date, leaves the typed date alone.
TEST_F(SaveTest, FourCharacterYearGivesTheIssueDateItsCentury) {
    open();
    struct Case {
        const char* year;
        const char* issueDate;
        OleDate::Parts stored;
    };
    const Case cases[] = {
        {"1885", "3/4/85", {1885, 3, 4}},
        {"1975", "5/6/2075", {1975, 5, 6}},
        {"2010", "7/8/1910", {2010, 7, 8}},
        {"185", "3/4/85", {1985, 3, 4}}, // not four characters: as typed
        {"", "3/4/1785", {1785, 3, 4}},
        // No date results (not a leap year, no century in "-1"): the date as typed is kept.
        {"1900", "2/29/2000", {2000, 2, 29}},
        {"-185", "3/4/1985", {1985, 3, 4}},
    };
    std::vector<QString> years, dates;
    for (const Case& c : cases) {
        years.push_back(QString::fromLatin1(c.year));
        dates.push_back(QString::fromLatin1(c.issueDate));
    }
    addCoins(frm->txtYear, years, frm->dcIssueDate, dates);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].year) + " " + cases[i].issueDate);
        EXPECT_EQ(dateOf(column(int(i) + 1, "issuedate")), cases[i].stored);
    }
}

// Runs each refusal from a fresh Add New to Cancel in one window, so a case also shows that the
// one before it left nothing behind.
TEST_F(SaveTest, RefusalsShowTheirMessageKeepTheEditAndPutTheFocusOnTheBox) {
    open();
    // Currency counts ten-thousandths in 64 bits. The integer division comes first and drops the
    // fraction of the largest value, leaving the whole amount 922,337,203,685,477, which a double
    // holds exactly. Dividing by 10000.0 earlier would keep part of that fraction.
    const QString largest = money(std::numeric_limits<std::int64_t>::max() / 10000 * 10000 / 10000.0);
    // The same bound negated, built from units so that it does not pass through a double.
    const QString smallest = Locale::current().formatCurrency(
        -Currency::fromUnits(std::numeric_limits<std::int64_t>::max() / 10000 * 10000));
    struct Case {
        const char* name;
        std::function<void()> enter;
        QString message;
        QString title;
        QWidget* focus;
        bool quantityStillRefused = false; // its leave check speaks again when Cancel takes the focus
    };
    const Case cases[] = {
        {"no description, catalog number or face value",
         [&] {
             // Fills boxes that do not count towards the rule, so the refusal is for the three
             // missing entries and not for a wholly blank coin.
             enterText(frm->txtYear, "1900");
             enterText(frm->txtMisc1, "m");
         },
         "You must enter a description, a catalog number or a face value for this coin or click the Cancel button.",
         "Numora", frm->txtDescr},
        // Blanks are a description; the quantity's leave check speaks first when the button takes the focus.
        {"quantity not a number",
         [&] {
             enterText(frm->txtDescr, "  ");
             enterText(frm->txtQuantity, "");
             // Queued ahead of the save's own message, which the loop expects next, in the order
             // in which the two are shown.
             dialogs()
                 .expectMessage("You must enter a number in the Quantity field", MsgButtons::OK, MsgIcon::Stop)
                 .answer(MsgResult::OK);
         },
         "You must enter number in the quantity field.", "Non-numeric Quantity Entered", frm->txtQuantity, true},
        {"want list and for sale",
         [&] {
             enterText(frm->txtCatNum, "KM 1");
             tick(frm->chkWantList);
             tick(frm->chkForSale);
         },
         "A Coin cannot be both for sale and on your want list at the same time.", "Want List Error", frm->chkWantList},
        {"year out of range",
         [&] {
             enterText(frm->txtDescr, "d");
             // Rounds half to even to 32768, one above the 16-bit limit, so the range must be
             // checked on the rounded value.
             enterText(frm->txtYear, "32767.5");
         },
         "The year must be a whole number from -32768 to 32767.", "Numora", frm->txtYear},
        {"quantity out of range",
         [&] {
             enterText(frm->txtDescr, "d");
             // One below the smallest 32-bit integer.
             enterText(frm->txtQuantity, "-2147483649");
         },
         "The quantity must be a whole number from -2147483648 to 2147483647.", "Numora", frm->txtQuantity},
        {"face value out of range",
         [&] {
             enterText(frm->txtDescr, "d");
             enterText(frm->txtFace, "1e15");
         },
         "The amount in Face Value is too large. Amounts must lie between " + smallest + " and " + largest + ".",
         "Numora", frm->txtFace},
        // The total is out of range while its amount is not: the amount's box takes the focus.
        {"total out of range",
         [&] {
             enterText(frm->txtDescr, "d");
             enterText(frm->txtQuantity, "2000000");
             // The price fits on its own, but 900,000,000,000 x 2,000,000 is 1.8 x 10^18, far
             // above the limit of about 9.2 x 10^14.
             enterText(frm->txtPricePaid, "900000000000");
             // Takes the focus off the price box before the save, so finding it there afterwards
             // is the work of the refusal and not left over from the typing.
             setFocus(frm->txtDescr);
             frm->Tab1->setCurrentIndex(2);
         },
         "The amount in Total Paid is too large. Amounts must lie between " + smallest + " and " + largest + ".",
         "Numora", frm->txtPricePaid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(frm->cmdAddNew);
        c.enter();
        // Must be set up before the click, because the message appears and is answered while the
        // click is still being handled.
        dialogs().expectMessage(c.message, MsgButtons::OK, MsgIcon::None, c.title).answer(MsgResult::OK);
        click(frm->cmdUpdate);
        EXPECT_TRUE(dialogs().allShown());
        EXPECT_FALSE(programEnded());
        EXPECT_EQ(focused(), c.focus);
        // A box on a tab page behind another is not visible, so this checks that the refusal also
        // brought the right page to the front.
        EXPECT_TRUE(c.focus->isVisible());
        EXPECT_TRUE(frm->isAdding());
        EXPECT_FALSE(frm->cmdUpdate->isHidden());
        EXPECT_EQ(tc.rowCount("Coin"), 0);
        if (c.quantityStillRefused)
            dialogs()
                .expectMessage("You must enter a number in the Quantity field", MsgButtons::OK, MsgIcon::Stop)
                .answer(MsgResult::OK);
        click(frm->cmdCancel);
        EXPECT_TRUE(dialogs().allShown());
    }
}

// After a refusal the window must still be adding the same coin: the wrong year stays in its box,
// and correcting that one box is enough for the next Update to store the coin.
TEST_F(SaveTest, CorrectedAfterARefusalTheCoinIsSaved) {
    open();
    click(frm->cmdAddNew);
    enterText(frm->txtDescr, "Trade dollar");
    enterText(frm->txtYear, "187300");
    dialogs().expectMessage("The year must be a whole number from -32768 to 32767.").answer(MsgResult::OK);
    click(frm->cmdUpdate);
    EXPECT_EQ(frm->txtYear->text(), "187300");
    enterText(frm->txtYear, "1873");
    click(frm->cmdUpdate);
    EXPECT_EQ(column(1, "Year").toLong(), 1873);
    EXPECT_EQ(frm->txtDescr->text(), "Trade dollar");
    EXPECT_TRUE(inBrowseSet());
}

// The want list excludes for sale but not sold. The first coin is saved by the second click on Add
// New, so its flags pass the checks on that path and not through Update.
TEST_F(SaveTest, WantListWithSoldAndAllFlagsClearAreAccepted) {
    open();
    click(frm->cmdAddNew);
    enterText(frm->txtDescr, "Wanted and sold");
    tick(frm->chkWantList);
    tick(frm->chkSold);
    click(frm->cmdAddNew);
    enterText(frm->txtDescr, "Plain");
    click(frm->cmdUpdate);
    EXPECT_TRUE(column(1, "wantlist").toBool());
    EXPECT_TRUE(column(1, "sold").toBool());
    // Nobody touched this box for the second coin, so a tick carried over from the first would
    // show here.
    EXPECT_FALSE(column(2, "wantlist").toBool());
}

TEST_F(SaveTest, AddAnotherStoresEachCoinAndCancelShowsTheLast) {
    open();
    ASSERT_FALSE(frm->txtDescr->isEnabled());
    click(frm->cmdAddNew);
    EXPECT_TRUE(frm->txtDescr->isEnabled());
    for (const char* descr : {"Cent", "Dime", "Nickel"}) {
        enterText(frm->txtDescr, descr);
        // Saves the typed coin and offers a blank one, with the quantity back at 1 and the focus
        // ready for the next description.
        click(frm->cmdAddNew);
        EXPECT_EQ(frm->txtDescr->text(), "");
        EXPECT_EQ(frm->txtQuantity->text(), "1");
        EXPECT_EQ(focused(), frm->txtDescr);
    }
    enterText(frm->txtDescr, "Dropped");
    // Drops only the fourth coin, which was never saved. The three before it were stored by their
    // own clicks, and the window goes to the last of them.
    click(frm->cmdCancel);

    EXPECT_EQ(tc.rowCount("Coin"), 3);
    EXPECT_EQ(frm->txtDescr->text(), "Nickel");
    EXPECT_TRUE(frm->txtDescr->isEnabled());
    EXPECT_EQ(frm->cmdAddNew->text(), "&Add New");
    EXPECT_TRUE(inBrowseSet());
}

TEST_F(SaveTest, CancelOfTheFirstAdditionBlanksAndDisablesTheFieldsAgain) {
    open();
    click(frm->cmdAddNew);
    enterText(frm->txtDescr, "Dropped");
    click(frm->cmdCancel);
    EXPECT_EQ(tc.rowCount("Coin"), 0);
    EXPECT_EQ(frm->txtDescr->text(), "");
    EXPECT_FALSE(frm->txtDescr->isEnabled());
    // The total's box is not among those disabled with the description.
    EXPECT_TRUE(frm->txtTotalPaid->isEnabled());
    EXPECT_TRUE(inBrowseSet());
}

TEST_F(SaveTest, UpdateShowsTheSavedCoinAndCancelShowsTheLast) {
    tc.coins(5);
    open();
    click(frm->cmdNext);
    click(frm->cmdNext);
    ASSERT_EQ(frm->txtDescr->text(), "Coin 0003");
    typeText(frm->txtDescr, " edited");
    click(frm->cmdUpdate);
    EXPECT_EQ(frm->txtDescr->text(), "Coin 0003 edited");
    EXPECT_EQ(column(3, "descr").toString(), "Coin 0003 edited");
    EXPECT_TRUE(inBrowseSet());

    typeText(frm->txtDescr, " again");
    // Cancel does not return to the coin being edited: the window moves from coin 3 to the last
    // coin, 5, and coin 3 keeps the text of its last save.
    click(frm->cmdCancel);
    EXPECT_EQ(frm->txtDescr->text(), "Coin 0005");
    EXPECT_EQ(column(3, "descr").toString(), "Coin 0003 edited");

    click(frm->cmdAddNew);
    // Sorts before the other descriptions, so seeing it after the save shows that the window went
    // to the saved coin and not simply to the last one by description.
    enterText(frm->txtDescr, "Coin 0000");
    click(frm->cmdUpdate);
    EXPECT_EQ(frm->txtDescr->text(), "Coin 0000");
    EXPECT_EQ(frm->cmdAddNew->text(), "&Add New");
    EXPECT_TRUE(inBrowseSet());
}

TEST_F(SaveTest, NextAndPreviousBeepAtTheEnds) {
    tc.coins(3);
    open();
    click(frm->cmdPrevious);
    EXPECT_EQ(dialogs().beeps(), 1);
    EXPECT_EQ(frm->txtDescr->text(), "Coin 0001");
    click(frm->cmdNext);
    click(frm->cmdNext);
    // The count runs on through the test, so staying at 1 means that the two moves inside the
    // collection were silent.
    EXPECT_EQ(dialogs().beeps(), 1);
    EXPECT_EQ(frm->txtDescr->text(), "Coin 0003");
    click(frm->cmdNext);
    EXPECT_EQ(dialogs().beeps(), 2);
    EXPECT_EQ(frm->txtDescr->text(), "Coin 0003");
    // Lands on coin 2, which shows that the refused Next left the position on coin 3 instead of
    // moving past the end.
    click(frm->cmdPrevious);
    EXPECT_EQ(frm->txtDescr->text(), "Coin 0002");
}

TEST_F(SaveTest, NavigationInAnEmptyCollectionDoesNothing) {
    open();
    for (QPushButton* button : {frm->cmdFirst, frm->cmdPrevious, frm->cmdNext, frm->cmdLast})
        click(button);
    EXPECT_EQ(dialogs().beeps(), 0);
    EXPECT_FALSE(programEnded());
}

const QString DeleteQuestion = QStringLiteral("Are you sure that you want to delete this Coin record?");

// Follows three coins: No keeps them all, Yes on coin 1 shows coin 2, and Yes on the last coin, 3,
// has no follower and so falls back to coin 2.
TEST_F(SaveTest, DeleteShowsTheFollowingCoinOrTheOneBeforeTheLast) {
    tc.coins(3);
    open();
    dialogs().expectMessage(DeleteQuestion, MsgButtons::YesNo, MsgIcon::None, "Delete Coin").answer(MsgResult::No);
    click(frm->cmdDelete);
    EXPECT_EQ(tc.rowCount("Coin"), 3);

    dialogs().expectMessage(DeleteQuestion, MsgButtons::YesNo, MsgIcon::None, "Delete Coin").answer(MsgResult::Yes);
    click(frm->cmdDelete);
    EXPECT_EQ(tc.rowCount("Coin"), 2);
    EXPECT_EQ(frm->txtDescr->text(), "Coin 0002");

    click(frm->cmdLast);
    dialogs().expectMessage(DeleteQuestion, MsgButtons::YesNo, MsgIcon::None, "Delete Coin").answer(MsgResult::Yes);
    click(frm->cmdDelete);
    EXPECT_EQ(tc.rowCount("Coin"), 1);
    EXPECT_TRUE(tc.coinField(3, "descr").isNull());
    EXPECT_EQ(frm->txtDescr->text(), "Coin 0002");
    EXPECT_TRUE(inBrowseSet());
}

TEST_F(SaveTest, DeletingTheOnlyCoinLeavesBlankDisabledFieldsAndThenAsksNothing) {
    // The year is filled so that its box has something to lose when the fields are blanked.
    tc.coin({{"descr", "Only"}, {"Year", std::int16_t(1900)}});
    open();
    dialogs().expectMessage(DeleteQuestion, MsgButtons::YesNo, MsgIcon::None, "Delete Coin").answer(MsgResult::Yes);
    click(frm->cmdDelete);
    EXPECT_EQ(tc.rowCount("Coin"), 0);
    EXPECT_EQ(frm->txtDescr->text(), "");
    EXPECT_EQ(frm->txtYear->text(), "");
    EXPECT_FALSE(frm->txtDescr->isEnabled());

    click(frm->cmdDelete); // no question: an unexpected one fails the test
    EXPECT_FALSE(programEnded());
}

// A save makes up to 100 attempts before it asks. With 99 failures the hundredth attempt succeeds
// unnoticed; with 100 the question appears, and Yes starts trying again.
TEST_F(SaveTest, LockedRowIsTriedAgainSilentlyThenTheUserIsAsked) {
    tc.coins(2);
    open();
    const QString question = QStringLiteral("Could not update locked record.  Do you wish to try again?");

    typeText(frm->txtDescr, "a");
    DBEngine::failNextWrites(99, Err::CouldNotUpdate);
    click(frm->cmdUpdate);
    EXPECT_EQ(column(1, "descr").toString(), "Coin 0001a");

    typeText(frm->txtDescr, "b");
    // Uses the other lock error, which must lead to the same retries and the same question.
    DBEngine::failNextWrites(100, Err::RecordLocked);
    dialogs().expectMessage(question, MsgButtons::YesNo, MsgIcon::None, "Locked Record").answer(MsgResult::Yes);
    click(frm->cmdUpdate);
    EXPECT_EQ(column(1, "descr").toString(), "Coin 0001ab");

    // Deleting retries as well: five failures pass silently, and the only question is the one
    // about the deletion.
    DBEngine::failNextWrites(5, Err::CouldNotUpdate);
    dialogs().expectMessage(DeleteQuestion, MsgButtons::YesNo, MsgIcon::None, "Delete Coin").answer(MsgResult::Yes);
    click(frm->cmdDelete);
    EXPECT_EQ(tc.rowCount("Coin"), 1);
    EXPECT_FALSE(programEnded());
}

TEST_F(SaveTest, LockedRowAnsweredNoEndsTheProgramWithoutSaving) {
    tc.coins(1);
    open();
    typeText(frm->txtDescr, "a");
    DBEngine::failNextWrites(100, Err::CouldNotUpdate);
    dialogs()
        .expectMessage("Could not update locked record.  Do you wish to try again?", MsgButtons::YesNo, MsgIcon::None,
                       "Locked Record")
        .answer(MsgResult::No);
    click(frm->cmdUpdate);
    EXPECT_TRUE(programEnded());
    // The failure setting is static in DBEngine and outlives this test, so it is cleared to keep
    // it from the writes of later ones.
    DBEngine::failNextWrites(0, 0);
}

} // namespace
