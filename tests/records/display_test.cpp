// Showing a coin in the record window, blanking the window, and switching the entry controls.

#include "common/list_codes.h"
#include "display_fixture.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/ole_date.h"
#include "platform/ui/date_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>

namespace {

// Stores coins, brings them into the record window and compares what the user would read with
// expected texts and list positions. A value goes from tc.coin into the stored row, load() opens
// the window on the first coin, and ShowRecord copies the current row of rsCoin into the controls.
// Moving rsCoin is a separate step, so the tests call ShowRecord after each move. The same tests
// check that filling is not taken for a user's edit, because the controls raise change events in
// both cases.
Variant money(double value) {
    return Variant(Currency::fromDouble(value));
}
// The result of fromParts is dereferenced unchecked, so the parts must form a real calendar date.
Variant date(int year, int month, int day) {
    return Variant::date(*OleDate::fromParts(year, month, day));
}
// Stored as a 16-bit integer, so the value has to lie between -32768 and 32767; negative years
// such as -50 are fine.
Variant year(int value) {
    return Variant(std::int16_t(value));
}

// Every box and check of the window, as the user reads them.
QStringList shown(const frmMain& w) {
    auto check = [](const QCheckBox* c) { return c->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear"); };
    // Other tests rely on these positions: shownCoin lists its texts in the same order, and the
    // ClearFields test addresses Want List as 4, the price label as 5, Quantity as 6, For Sale as
    // 24 and Sold as 25. A control inserted here shifts them.
    return {w.txtDescr->text(),        w.txtCatNum->text(),     w.txtFace->text(),       w.txtYear->text(),
            check(w.chkWantList),      w.lblPrice->text(),      w.txtQuantity->text(),   w.cmbCon->currentText(),
            w.cmbCou->currentText(),   w.cmbMin->currentText(), w.cmbCat->currentText(), w.cmbTyp->currentText(),
            w.cmbFor->currentText(),   w.txtSerNum->text(),     w.txtMetal->text(),      w.txtErrors->text(),
            w.dcIssueDate->text(),     w.cmbBou->currentText(), w.txtPricePaid->text(),  w.txtTotalPaid->text(),
            w.dcPurchaseDate->text(),  w.txtCatValue->text(),   w.txtTotalVal->text(),   w.dcSoldDate->text(),
            check(w.chkForSale),       check(w.chkSold),        w.txtPriceAsk->text(),   w.txtTotalSales->text(),
            w.txtNotes->toPlainText(), w.txtMisc1->text(),      w.txtMisc2->text()};
}

std::array<int, 8> choices(const frmMain& w) {
    // Slot 0 belongs to no list and stays 0, so expected arrays begin with 0; the other slots hold
    // -1 where nothing is chosen.
    std::array<int, 8> indexes{};
    for (int code = 1; code <= 7; ++code)
        indexes[std::size_t(code)] = w.codeCombos[std::size_t(code)]->currentIndex();
    return indexes;
}

struct LocaleCase {
    const char* locale;
    // One text for each entry of shown(), in its order.
    QStringList expected;
};

// The locale names the case in test listings; the expected texts are shown by the failing assertion.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.locale;
}

class FillRulesTest : public DisplayTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(FillRulesTest, EveryColumnIsShownByItsRule) {
    // The locale is set before the window is filled, since amounts and dates become text at that
    // moment.
    useLocale(GetParam().locale);
    TestCollection::Columns codes;
    // Indexed by list code, with a null for the unused 0. Code 5 is the mint, so "Mexico City" has
    // to turn up in the mint box.
    const char* codeNames[] = {nullptr,     "Commemorative", "Uncirculated", "Mexico",
                               "Proof set", "Mexico City",   "Dealer",       "Silver"};
    for (int code = 1; code <= 7; ++code) {
        tc.code(code, QStringLiteral("Other %1").arg(code)); // the coin's code is not the first entry
        // tc.code returns the key of the entry it adds. The key goes into the coin's column for
        // that list, and the window has to turn it back into the entry's name.
        codes.push_back({QLatin1String(codeList(code).keyColumn), tc.code(code, QString::fromUtf8(codeNames[code]))});
    }
    // The values are picked for their edges: a negative year and amount, a zero price beside a
    // Null total, a half cent, a two-line note and an empty text. For en_US, 0.125 becomes $0.13,
    // -2.5 becomes ($2.50), the zero shows as $0.00 and the Null as an empty box.
    TestCollection::Columns coin = {
        {"descr", "Peso"},
        {"catnum", "KM-455"},
        {"face", money(1234.5)},
        {"Year", year(-50)},
        {"quantity", std::int32_t(3)},
        {"wantlist", true},
        {"SerNum", "A123"},
        {"Metal", ".720 silver"},
        {"Errors", "double die"},
        {"issuedate", date(1913, 1, 1)},
        {"pricepaid", money(0)},
        {"totalpaid", Variant::null()},
        {"PurchaseDate", date(1998, 5, 30)},
        {"catvalue", money(-2.5)},
        {"totalval", money(1000000)},
        {"SoldDate", Variant::null()},
        {"forsale", true},
        {"priceask", money(0.125)},
        {"totalsales", money(7)},
        {"notes", "Line one\r\nLine two"},
        {"misc1", "box 4"},
        {"misc2", ""},
    };
    coin.insert(coin.end(), codes.begin(), codes.end());
    tc.coin(coin);
    load();

    // Joined into one string, so that a failure prints both versions as readable lines.
    EXPECT_EQ(shown(*frm).join(u'|').toStdString(), GetParam().expected.join(u'|').toStdString());
    EXPECT_FALSE(frm->isChanging());
}

// The coin above as the window shows it; the texts that depend on the locale come from the case.
QStringList shownCoin(const char* face, const char* issueDate, const char* pricePaid, const char* purchaseDate,
                      const char* catValue, const char* totalVal, const char* priceAsk, const char* totalSales) {
    // The list texts stand in window order, not in code order: "Uncirculated" of code 2 comes
    // before "Commemorative" of code 1. Year and quantity are fixed because they show no grouping
    // or symbol. The note comes back with a bare line feed, as QPlainTextEdit returns it.
    return {"Peso",
            "KM-455",
            face,
            "-50",
            "ticked",
            "Will Pay",
            "3",
            "Uncirculated",
            "Mexico",
            "Mexico City",
            "Commemorative",
            "Silver",
            "Proof set",
            "A123",
            ".720 silver",
            "double die",
            issueDate,
            "Dealer",
            pricePaid,
            "",
            purchaseDate,
            catValue,
            totalVal,
            "",
            "ticked",
            "clear",
            priceAsk,
            totalSales,
            "Line one\nLine two",
            "box 4",
            ""};
}

// The two locales differ in more than separators: the negative amount is in brackets in one and
// has a minus sign in the other. The German amounts need the no-break space before the euro sign;
// an ordinary space would not match. The locale names also serve as test names, which may hold
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Locales, FillRulesTest,
    ::testing::Values(LocaleCase{"en_US", shownCoin("$1,234.50", "1/1/1913", "$0.00", "5/30/1998", "($2.50)",
                                                    "$1,000,000.00", "$0.13", "$7.00")},
                      LocaleCase{"de_DE",
                                 shownCoin("1.234,50\u00a0€", "01.01.1913", "0,00\u00a0€", "30.05.1998", "-2,50\u00a0€",
                                           "1.000.000,00\u00a0€", "0,13\u00a0€", "7,00\u00a0€")}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.locale); });

class ShowRecordTest : public DisplayTest {
protected:
    // Fixes the locale, because the tests below compare dollar amounts and month-first dates.
    void SetUp() override { useLocale("en_US"); }

    // Shows the coins one after the other in description order; returns the window after each.
    void showNext() {
        // Needs a further coin after the current one. The tests begin their descriptions with A, B
        // and C to fix which coin comes next.
        rsCoin.MoveNext();
        frm->ShowRecord();
    }
};

TEST_F(ShowRecordTest, NullsShowEmptyAndZerosShowZero) {
    tc.coin({{"descr", "A nulls"},
             {"Year", Variant::null()},
             {"face", Variant::null()},
             {"issuedate", Variant::null()},
             {"quantity", Variant::null()}});
    // Each of these is a stored value that must not be mistaken for a missing one. 30 December
    // 1899 is day zero of an OLE date, so its number is 0 just like the year and the quantity.
    tc.coin({{"descr", "B zeros"},
             {"Year", year(0)},
             {"face", money(0)},
             {"quantity", std::int32_t(0)},
             {"issuedate", date(1899, 12, 30)}});
    load();
    // A quantity that another program left Null shows as an empty box, not as a number it does not hold.
    EXPECT_EQ(frm->txtYear->text(), QString());
    EXPECT_EQ(frm->txtFace->text(), QString());
    EXPECT_EQ(frm->dcIssueDate->text(), QString());
    EXPECT_EQ(frm->txtQuantity->text(), QString());
    showNext();
    EXPECT_EQ(frm->txtYear->text(), QStringLiteral("0"));
    EXPECT_EQ(frm->txtFace->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(frm->txtQuantity->text(), QStringLiteral("0"));
    // Shown as a date, where the Null of the coin before gave an empty box; a fill that tested the
    // number against zero would blank it.
    EXPECT_EQ(frm->dcIssueDate->text(), QStringLiteral("12/30/1899"));
}

TEST_F(ShowRecordTest, PriceLabelFollowsWantList) {
    // Ticked, clear, ticked: the label has to change in both directions, and the last coin leaves
    // "Will Pay" for ClearFields to undo.
    tc.coin({{"descr", "A"}, {"wantlist", true}});
    tc.coin({{"descr", "B"}, {"wantlist", false}});
    tc.coin({{"descr", "C"}, {"wantlist", true}});
    load();
    QStringList labels{frm->lblPrice->text()};
    showNext();
    labels << frm->lblPrice->text();
    showNext();
    labels << frm->lblPrice->text();
    frm->ClearFields();
    labels << frm->lblPrice->text();
    EXPECT_EQ(labels, QStringList({"Will Pay", "Price Paid", "Will Pay", "Price Paid"}));
}

// The tick of Sold clears For Sale through the box's change event, and fills go through that event
// too. From A to B, Sold goes from clear to ticked, so For Sale ends clear although B's row says
// true. From B to C, Sold does not change, no event comes, and For Sale shows what the row holds.
TEST_F(ShowRecordTest, SoldClearsForSaleOnlyWhenTheSoldBoxChanges) {
    tc.coin({{"descr", "A"}, {"forsale", false}, {"sold", false}});
    tc.coin({{"descr", "B"}, {"forsale", true}, {"sold", true}});
    tc.coin({{"descr", "C"}, {"forsale", true}, {"sold", true}});
    load();
    showNext();
    EXPECT_FALSE(frm->chkForSale->isChecked());
    EXPECT_TRUE(frm->chkSold->isChecked());
    // The window and the row differ here on purpose: the rule acts on the box, and nothing is
    // written back.
    EXPECT_TRUE(rsCoin.field("forsale").toBool()) << "showing a coin changes its row";
    showNext(); // Sold stays ticked, so nothing clears For Sale
    EXPECT_TRUE(frm->chkForSale->isChecked());
    EXPECT_TRUE(frm->chkSold->isChecked());
    // The boxes changed during the fills, yet no edit was started by it.
    EXPECT_TRUE(frm->cmdUpdate->isHidden());
}

TEST_F(ShowRecordTest, ListsChooseTheEntryOfTheKeyOrNone) {
    TestCollection::Columns all;
    TestCollection::Columns unknownCountry;
    for (int code = 1; code <= 7; ++code) {
        const QString column = QLatin1String(codeList(code).keyColumn);
        tc.code(code, QStringLiteral("First %1").arg(code));
        const int key = tc.code(code, QStringLiteral("Second %1").arg(code));
        all.push_back({column, key});
        // No country has the key 999, which gives a coin whose entry is gone from the list; its
        // six other keys are valid.
        unknownCountry.push_back({column, code == ListCode::Country ? Variant(std::int32_t(999)) : Variant(key)});
    }
    all.push_back({"descr", "A all codes"});
    unknownCountry.push_back({"descr", "C deleted country"});
    tc.coin(all);
    tc.coin({{"descr", "B no codes"}});
    tc.coin(unknownCountry);
    load();

    // Each list holds "First" and then "Second", and the coins refer to the second, at index 1. A
    // list that simply fell back to its first entry would show 0 and fail.
    const std::array<int, 8> second{0, 1, 1, 1, 1, 1, 1, 1};
    const std::array<int, 8> none{0, -1, -1, -1, -1, -1, -1, -1};
    std::array<int, 8> secondButCountry = second;
    secondButCountry[ListCode::Country] = -1;
    EXPECT_EQ(choices(*frm), second);
    showNext();
    EXPECT_EQ(choices(*frm), none);
    // Goes back to the coin with all codes, so that the unknown country follows a real choice.
    // Coming from B, where the box is already at -1, a choice left over from the previous coin
    // could not be noticed.
    rsCoin.MovePrevious();
    frm->ShowRecord();
    ASSERT_EQ(choices(*frm), second);
    rsCoin.MoveLast();
    frm->ShowRecord();
    // A key without an entry shows no choice, never the previous coin's.
    EXPECT_EQ(choices(*frm), secondButCountry);
}

// Counts the change events of every entry control and total box.
struct ChangeCounter {
    // The connected functions keep a pointer to this object, so it must stay in place for as long
    // as the window can still raise these events.
    explicit ChangeCounter(frmMain& w) {
        for (QLineEdit* box : w.findChildren<QLineEdit*>()) {
            // The line edit inside a date box is left out, because the date box is connected by
            // itself below; its changes would otherwise be noted twice.
            if (!qobject_cast<DateCombo*>(box->parentWidget()))
                QObject::connect(box, &QLineEdit::textChanged, [this, box] { changed << box->objectName(); });
        }
        for (DateCombo* box : w.findChildren<DateCombo*>())
            QObject::connect(box, &DateCombo::textChanged, [this, box] { changed << box->objectName(); });
        QObject::connect(w.txtNotes, &QPlainTextEdit::textChanged, [this] { changed << QStringLiteral("txtNotes"); });
        for (QComboBox* combo : w.findChildren<QComboBox*>())
            QObject::connect(combo, &QComboBox::currentIndexChanged, [this, combo] { changed << combo->objectName(); });
        for (QCheckBox* check : w.findChildren<QCheckBox*>())
            QObject::connect(check, &QCheckBox::toggled, [this, check] { changed << check->objectName(); });
    }
    // Names in the order of the events, repeats included, so a box that is blanked and then filled
    // again shows up twice.
    QStringList changed;
};

TEST_F(ShowRecordTest, FillsRaiseChangeEventsOnlyForValuesThatChange) {
    const int mexico = tc.code(ListCode::Country, "Mexico");
    tc.coin({{"descr", "A"},
             {"couid", mexico},
             {"face", money(1)},
             {"notes", "two\r\nlines"},
             {"sold", true},
             {"issuedate", date(1950, 1, 2)}});
    tc.coin({{"descr", "B"},
             {"couid", mexico},
             {"face", money(1)},
             {"notes", "two\r\nlines"},
             {"sold", true},
             {"issuedate", date(1950, 1, 2)}});
    load();
    // Made after load(), so the first fill of the window is not in the list.
    ChangeCounter counter(*frm);

    // Filling with equal values has to be silent. For the note this takes some care: the row holds
    // a carriage return and line feed, the box returns a line feed alone, and a direct comparison
    // would find a difference each time.
    frm->ShowRecord(); // the same coin again
    EXPECT_EQ(counter.changed, QStringList()) << counter.changed.join(", ").toStdString();
    showNext(); // a coin that differs only in its description
    EXPECT_EQ(counter.changed, QStringList({"txtDescr"}));

    frm->ClearFields();
    // The first blanking does change boxes, so its events are dropped; the second finds them blank
    // already and must raise none.
    counter.changed.clear();
    frm->ClearFields();
    EXPECT_EQ(counter.changed, QStringList());
}

TEST_F(ShowRecordTest, FillsLeaveTheWindowInBrowseModeAndTheNextChangeStartsAnEdit) {
    tc.coin({{"descr", "A"}});
    tc.coin({{"descr", "B"}, {"wantlist", true}, {"sold", true}});
    load();
    showActive(frm.get());
    // The second coin ticks Want List and Sold, and the blanking and the return to A clear them
    // again, so boxes change in both directions before the mode is checked.
    showNext();
    frm->ClearFields();
    rsCoin.MoveFirst();
    frm->ShowRecord();
    EXPECT_FALSE(frm->isChanging());
    EXPECT_TRUE(frm->cmdUpdate->isHidden());
    EXPECT_FALSE(frm->cmdDelete->isHidden());

    // Shows that the fills have not left change handling switched off: the next typed character
    // has to start an edit.
    typeText(frm->txtCatNum, QStringLiteral("KM-1"));
    EXPECT_TRUE(frm->isChanging());
    EXPECT_FALSE(frm->cmdUpdate->isHidden());
}

TEST_F(ShowRecordTest, ClearFieldsBlanksEverythingButTheQuantity) {
    const int dealer = tc.code(ListCode::Seller, "Dealer");
    const int mexico = tc.code(ListCode::Country, "Mexico");
    tc.coin({{"descr", "Peso"},
             {"catnum", "KM-1"},
             {"face", money(1)},
             {"Year", year(1950)},
             {"wantlist", true},
             {"quantity", std::int32_t(4)},
             {"couid", mexico},
             {"bouid", dealer},
             {"issuedate", date(1950, 1, 1)},
             {"PurchaseDate", date(2001, 1, 1)},
             {"SoldDate", date(2002, 1, 1)},
             {"totalpaid", money(4)},
             {"forsale", true},
             {"notes", "n"},
             {"misc1", "m1"},
             {"misc2", "m2"},
             {"Errors", "e"}});
    load();
    frm->ClearFields();
    // Starts from 31 empty texts, one for each entry of shown(), and sets the exceptions: the
    // three check boxes, the price label and the quantity. The quantity returns to 1, not to the
    // coin's 4 and not to an empty box.
    QStringList expected(31, QString());
    expected[4] = QStringLiteral("clear");
    expected[5] = QStringLiteral("Price Paid");
    expected[6] = QStringLiteral("1");
    expected[24] = QStringLiteral("clear");
    expected[25] = QStringLiteral("clear");
    EXPECT_EQ(shown(*frm), expected);
    EXPECT_EQ(choices(*frm), (std::array<int, 8>{0, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_FALSE(frm->isChanging());
}

TEST_F(ShowRecordTest, DisableAndEnableSwitchTheEntryControlsOnly) {
    load();
    // No coin is stored here, so the test sets the enabled state itself instead of relying on how
    // load() leaves the controls.
    frm->EnableFields();
    const QList<QWidget*> entry = {
        frm->txtDescr,       frm->txtCatNum,   frm->txtFace,    frm->txtYear,     frm->chkWantList, frm->txtQuantity,
        frm->cmbCon,         frm->cmbCou,      frm->cmbMin,     frm->cmbCat,      frm->cmbTyp,      frm->cmbFor,
        frm->txtSerNum,      frm->txtMetal,    frm->txtErrors,  frm->dcIssueDate, frm->cmbBou,      frm->txtPricePaid,
        frm->dcPurchaseDate, frm->txtCatValue, frm->dcSoldDate, frm->chkForSale,  frm->chkSold,     frm->txtPriceAsk,
        frm->txtNotes,       frm->txtMisc1,    frm->txtMisc2};
    // Every other control of the window: the total boxes, the buttons and the tab.
    QList<QWidget*> others;
    // The prefixes pick the window's own controls and pass over labels and the unnamed inner parts
    // of combo boxes. Whatever is not in the entry list then counts as a control that must stay
    // enabled.
    static const QRegularExpression controlName(QStringLiteral("^(txt|chk|cmb|dc|cmd|Tab1)"));
    for (QWidget* w : frm->findChildren<QWidget*>(controlName)) {
        if (!entry.contains(w))
            others << w;
    }
    // Guards the search: if the pattern found nothing, the loop over the other controls would pass
    // without checking anything.
    ASSERT_TRUE(others.contains(frm->txtTotalPaid));
    ASSERT_TRUE(others.contains(frm->cmdSoldSome));

    frm->DisableFields();
    for (QWidget* w : entry)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // A widget counts as disabled when its parent is. Switching off a whole page would therefore
    // fail here, for the total boxes and Sold Some stand on a page with entry controls.
    for (QWidget* w : others)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    frm->EnableFields();
    for (QWidget* w : entry)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

} // namespace
