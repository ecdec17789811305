// The leave checks of the amount, quantity and date boxes, the three totals, and the total boxes
// passing the focus on, driven by focus moves on an active record window.

#include "edit_window_fixture.h"

#include <functional>

namespace {

// Shared by the price and catalogue value boxes, where a blank is allowed. The face value has its
// own wording, and the quantity may not be blank.
const QString AmountMessage = QStringLiteral("You must enter a valid number or leave the field blank");
const QString QuantityMessage = QStringLiteral("You must enter a number in the Quantity field");

// Opens the record window on one stored coin. The tests put text into a box, move the focus away,
// and look at the box's text, its total, the focus and any message shown.
class LeaveCheckTest : public RecordWindowTest {
protected:
    // The order matters: the window takes its locale and its coin while loading, so both must be
    // in place before open.
    void openWith(const TestCollection::Columns& coin, const char* locale = "en_US") {
        useLocale(locale);
        id = tc.coin(coin);
        open();
    }
    // Leaves the focused box the way a user does.
    void leave() { pressTab(); }

    // Key of the coin openWith stored, for looking at its columns in the database later; 0 until
    // then.
    int id = 0;
};

// One price and quantity as typed in a locale, with the plain numbers they stand for. The expected
// texts are built from those numbers by money, so they follow the locale too.
struct TotalCase {
    const char* locale;
    const char* price;    // typed into Price Paid
    const char* quantity; // already in Quantity
    double amount;
    double total;
};

// GoogleTest finds this overload through the namespace of TotalCase, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TotalCase& c, std::ostream* os) {
    *os << c.locale << ": price " << c.price << " x quantity " << c.quantity;
}

class AmountTotalTest : public LeaveCheckTest, public ::testing::WithParamInterface<TotalCase> {};

// The total comes from the amount as typed, before its currency formatting rounds it.
TEST_P(AmountTotalTest, LeavingAPriceWritesItsCurrencyTextAndTheTotal) {
    const TotalCase& c = GetParam();
    openWith({{"descr", "Dime"}, {"quantity", std::int32_t(1)}}, c.locale);
    // The quantity goes in before the price, so it is already there when leaving the price works
    // out the total.
    enterText(frm->txtQuantity, c.quantity);
    enterText(frm->txtPricePaid, c.price);
    leave();
    EXPECT_EQ(frm->txtPricePaid->text(), money(c.amount));
    EXPECT_EQ(frm->txtTotalPaid->text(), money(c.total));
}

// The 0.125 row is the one that catches early rounding: 0.125 x 3 is 0.375, while a price first
// rounded to cents would give 0.36 or 0.39. The $1,000.5 and 1.000,5 rows have grouping signs and
// a fractional quantity: 1000.5 x 2.5 = 2501.25.
INSTANTIATE_TEST_SUITE_P(Locales, AmountTotalTest,
                         ::testing::Values(TotalCase{"en_US", "2.50", "4", 2.5, 10.0},
                                           TotalCase{"en_US", "0.125", "3", 0.125, 0.375},
                                           TotalCase{"en_US", "$1,000.5", "2.5", 1000.5, 2501.25},
                                           TotalCase{"de_DE", "2,50", "4", 2.5, 10.0},
                                           TotalCase{"de_DE", "1.000,5", "2,5", 1000.5, 2501.25}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // typed texts cannot be used. The index keeps cases of one locale
                             // apart, as in en_US_0 and en_US_1.
                             return std::string(info.param.locale) + "_" + std::to_string(info.index);
                         });

TEST_F(LeaveCheckTest, ShownCurrencyTextIsAcceptedAndStartsNoEdit) {
    // The stored total of 1 deliberately disagrees with 3 x 12.5. Seeing 37.5 later proves that
    // leaving the box computed it, not that the stored value was shown.
    openWith({{"descr", "Dime"},
              {"quantity", std::int32_t(3)},
              {"pricepaid", Currency::fromDouble(12.5)},
              {"totalpaid", Currency::fromDouble(1)}});
    showPageOf(frm->txtPricePaid);
    setFocus(frm->txtPricePaid);
    EXPECT_EQ(frm->txtPricePaid->selectedText(), money(12.5));
    setFocus(frm->txtCatValue);
    EXPECT_EQ(frm->txtPricePaid->text(), money(12.5));
    EXPECT_EQ(frm->txtTotalPaid->text(), money(37.5));
    // The same text written back is no change, and a total is never one.
    EXPECT_TRUE(inBrowseSet());
}

TEST_F(LeaveCheckTest, EmptiedAmountEmptiesItsTotalWhateverTheQuantity) {
    openWith({{"descr", "Dime"},
              {"quantity", std::int32_t(2)},
              {"priceask", Currency::fromDouble(5)},
              {"totalsales", Currency::fromDouble(10)}});
    // Setting the text directly does not move the focus, so the bad quantity stays in its box for
    // the price check to meet. An empty amount needs no multiplication and clears its total all
    // the same.
    frm->txtQuantity->setText("abc");
    enterText(frm->txtPriceAsk, "");
    setFocus(frm->txtPricePaid);
    EXPECT_EQ(frm->txtTotalSales->text(), "");
}

TEST_F(LeaveCheckTest, AmountThatIsNoNumberIsRefusedAndKeepsItsTotal) {
    openWith({{"descr", "Dime"},
              {"quantity", std::int32_t(2)},
              {"catvalue", Currency::fromDouble(5)},
              {"totalval", Currency::fromDouble(10)}});
    enterText(frm->txtCatValue, "abc");
    // The answer must be queued before the focus moves, because the message comes up while the box
    // is being left.
    dialogs().expectMessage(AmountMessage).answer(MsgResult::OK);
    leave();
    // A refusal gives the focus back and keeps the typed text for correction. The total stays at
    // the 10 of the last valid amount.
    EXPECT_EQ(focused(), frm->txtCatValue);
    EXPECT_EQ(frm->txtCatValue->text(), "abc");
    EXPECT_EQ(frm->txtTotalVal->text(), money(10));
}

TEST_F(LeaveCheckTest, FaceValueIsFormattedAndSelectedButHasNoTotal) {
    // The stored total of 7 does not equal 2 x 1, so a recalculation wrongly set off by the face
    // value would show up as 2.
    openWith({{"descr", "Dime"},
              {"quantity", std::int32_t(2)},
              {"pricepaid", Currency::fromDouble(1)},
              {"totalpaid", Currency::fromDouble(7)}});
    enterText(frm->txtFace, "10");
    leave();
    EXPECT_EQ(frm->txtFace->text(), money(10));
    EXPECT_EQ(frm->txtTotalPaid->text(), money(7));

    // Entering by code or by Tab selects exactly the box's own text.
    setFocus(frm->txtFace);
    EXPECT_EQ(frm->txtFace->selectionStart(), 0);
    EXPECT_EQ(frm->txtFace->selectedText(), money(10));
    // The catalogue number box comes just before the face value in the tab order, so one Tab
    // enters the box the way a user does.
    setFocus(frm->txtCatNum);
    pressTab();
    ASSERT_EQ(focused(), frm->txtFace);
    EXPECT_EQ(frm->txtFace->selectedText(), money(10));

    enterText(frm->txtFace, "ten");
    dialogs()
        .expectMessage("You must enter a valid number for face value or leave the field blank")
        .answer(MsgResult::OK);
    leave();
    EXPECT_EQ(focused(), frm->txtFace);
}

TEST_F(LeaveCheckTest, EnteringAnAmountOrTheQuantitySelectsItsWholeText) {
    openWith({{"descr", "Dime"},
              {"quantity", std::int32_t(12)},
              {"face", Currency::fromDouble(0.1)},
              {"pricepaid", Currency::fromDouble(2)},
              {"catvalue", Currency::fromDouble(3)},
              {"priceask", Currency::fromDouble(4)}});
    const std::pair<const char*, std::function<void(QLineEdit*)>> ways[] = {
        {"by code", [](QLineEdit* box) { setFocus(box); }},
        // The click that gives the focus also places the caret; the whole text must stay selected.
        {"by a click",
         [](QLineEdit* box) {
             click(box);
             // Lets events still queued after the click run first, so the selection is checked in
             // its final state.
             processEvents();
         }},
    };
    for (const auto& [way, enter] : ways) {
        for (QLineEdit* box : {frm->txtFace, frm->txtQuantity, frm->txtPricePaid, frm->txtCatValue, frm->txtPriceAsk}) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + way);
            showPageOf(box);
            enter(box);
            // In an empty box the comparison of selected text and whole text would prove nothing.
            ASSERT_FALSE(box->text().isEmpty());
            EXPECT_EQ(box->selectionStart(), 0);
            EXPECT_EQ(box->selectedText(), box->text());
            // Moves the focus out again, so that the next way of entering is a real entry and not
            // a second visit to a box already focused.
            setFocus(frm->txtDescr);
        }
    }
    EXPECT_TRUE(inBrowseSet());
}

TEST_F(LeaveCheckTest, QuantityRecomputesOnlyTheTotalsOfNumericAmounts) {
    // The three amounts differ on purpose: the price paid is 1.5, the catalogue value is left
    // blank, and the asking price gets a text that is no number. Only the first can be multiplied.
    openWith({{"descr", "Dime"},
              {"quantity", std::int32_t(1)},
              {"pricepaid", Currency::fromDouble(1.5)},
              {"totalpaid", Currency::fromDouble(1.5)},
              {"totalval", Currency::fromDouble(8)},
              {"totalsales", Currency::fromDouble(9)}});
    showPageOf(frm->txtPriceAsk);
    frm->txtPriceAsk->setText("x"); // a refused text still in the box
    enterText(frm->txtQuantity, "3");
    leave();
    EXPECT_EQ(frm->txtTotalPaid->text(), money(4.5));
    // A blank amount does not clear its total here; that happens when the amount box itself is
    // left. So 8 and 9 stay, while the total paid becomes 3 x 1.5 = 4.5.
    EXPECT_EQ(frm->txtTotalVal->text(), money(8));
    EXPECT_EQ(frm->txtTotalSales->text(), money(9));
    EXPECT_EQ(frm->txtQuantity->text(), "3");

    enterText(frm->txtQuantity, "2.5");
    leave();
    // The fraction counts in full, 2.5 x 1.5 = 3.75, and the quantity box keeps its text instead
    // of being rounded to a whole number.
    EXPECT_EQ(frm->txtTotalPaid->text(), money(3.75));
    EXPECT_EQ(frm->txtQuantity->text(), "2.5");
}

TEST_F(LeaveCheckTest, QuantityThatIsNoNumberIsRefusedWithTheStopIcon) {
    openWith({{"descr", "Dime"}, {"pricepaid", Currency::fromDouble(2)}, {"totalpaid", Currency::fromDouble(2)}});
    // Blank is refused just like a word, unlike in the amount boxes.
    for (const char* text : {"", "two"}) {
        SCOPED_TRACE(text);
        enterText(frm->txtQuantity, text);
        dialogs().expectMessage(QuantityMessage, MsgButtons::OK, MsgIcon::Stop).answer(MsgResult::OK);
        leave();
        EXPECT_EQ(focused(), frm->txtQuantity);
        // The refused quantity never reaches the multiplication, so the total keeps its stored
        // value.
        EXPECT_EQ(frm->txtTotalPaid->text(), money(2));
    }
}

TEST_F(LeaveCheckTest, AmountLeftWhileTheQuantityIsNoNumberKeepsItsTotal) {
    openWith({{"descr", "Dime"}, {"pricepaid", Currency::fromDouble(2)}, {"totalpaid", Currency::fromDouble(2)}});
    showPageOf(frm->txtQuantity);
    frm->txtQuantity->setText("many");
    enterText(frm->txtPricePaid, "3");
    // The price is valid by itself, so it is formatted and the focus may go. Only the
    // multiplication is skipped, without a message and without an error that would end the
    // program.
    setFocus(frm->txtCatValue);
    EXPECT_EQ(frm->txtPricePaid->text(), money(3));
    EXPECT_EQ(frm->txtTotalPaid->text(), money(2));
    EXPECT_FALSE(programEnded());
}

TEST_F(LeaveCheckTest, QuantityLeftInBrowseModeRecomputesWithoutStartingAnEdit) {
    openWith({{"descr", "Dime"},
              {"quantity", std::int32_t(2)},
              {"catvalue", Currency::fromDouble(4)},
              {"totalval", Currency::fromDouble(1)}});
    setFocus(frm->txtQuantity);
    leave();
    // Passing through the quantity shows 2 x 4 = 8 in place of the stored 1. This is display only:
    // the window stays in browse mode and the database still holds 1.
    EXPECT_EQ(frm->txtTotalVal->text(), money(8));
    EXPECT_TRUE(inBrowseSet());
    EXPECT_DOUBLE_EQ(column(id, "totalval").toDouble(), 1.0);
}

TEST_F(LeaveCheckTest, DateBoxesAreCheckedOnLeavingExceptThePurchaseDate) {
    openWith({{"descr", "Dime"}});
    struct Case {
        DateCombo* box;
        const char* text;
        const char* message; // null: accepted
    };
    // There is no month 13, so accepting 13/5/2000 under en_US means that a day-first reading is
    // tried as well. 31/31/01 fits neither order and is refused for the issue date, yet the
    // purchase date lets the same text pass.
    const Case cases[] = {
        {frm->dcIssueDate, "", nullptr},
        {frm->dcIssueDate, "5/30/1998", nullptr},
        {frm->dcIssueDate, "13/5/2000", nullptr},
        {frm->dcIssueDate, "31/31/01", "You must enter a valid issue date, or leave the field blank."},
        {frm->dcSoldDate, "not yet", "You must enter a valid sold date, or leave the field blank."},
        {frm->dcSoldDate, "1998-05-30", nullptr},
        {frm->dcPurchaseDate, "31/31/01", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box->objectName().toStdString()) + " " + c.text);
        enterText(c.box, c.text);
        if (c.message)
            dialogs().expectMessage(c.message).answer(MsgResult::OK);
        setFocus(frm->txtDescr);
        EXPECT_EQ(c.box->text(), c.text); // never reformatted
        // The cast gives both branches of the conditional a common pointer type. A refused box has
        // taken the focus back; an accepted one has let it go to the description.
        EXPECT_EQ(focused(), c.message ? static_cast<QWidget*>(c.box) : frm->txtDescr);
        // Emptying the box makes it acceptable again; otherwise the next case would be refused on
        // leaving this one, with no message expected.
        if (c.message)
            enterText(c.box, "");
    }
}

TEST_F(LeaveCheckTest, TotalBoxesPassTheFocusToTheirDateBox) {
    openWith({{"descr", "Dime"},
              {"quantity", std::int32_t(1)},
              {"pricepaid", Currency::fromDouble(2)},
              {"totalpaid", Currency::fromDouble(2)},
              {"priceask", Currency::fromDouble(4)},
              {"totalsales", Currency::fromDouble(4)}});
    showPageOf(frm->txtTotalPaid);
    setFocus(frm->txtPricePaid);
    // Tab moves from the price to its total box, which hands the focus straight on to the purchase
    // date. The other two totals both lead to the sold date, whether reached by click or by Tab.
    pressTab();
    EXPECT_EQ(focused(), frm->dcPurchaseDate);
    click(frm->txtTotalVal);
    EXPECT_EQ(focused(), frm->dcSoldDate);
    setFocus(frm->txtPriceAsk);
    pressTab();
    EXPECT_EQ(focused(), frm->dcSoldDate);
    EXPECT_TRUE(inBrowseSet());
    // A total box that passed the focus on never shows itself as focused: a line edit tabbed into would
    // select its text and start its caret blinking.
    for (const QLineEdit* total : {frm->txtTotalPaid, frm->txtTotalVal, frm->txtTotalSales})
        EXPECT_FALSE(total->hasSelectedText()) << total->objectName().toStdString();
}

TEST_F(LeaveCheckTest, WithTheFieldsDisabledATotalBoxPassesTheFocusOnAlongTheTabOrder) {
    useLocale("en_US");
    // No coin was added, so the window opens with its fields disabled and the date box that
    // normally receives the focus cannot take it.
    open();
    ASSERT_FALSE(frm->dcPurchaseDate->isEnabled());
    showPageOf(frm->txtTotalPaid);
    click(frm->txtTotalPaid);
    QWidget* now = focused();
    // Where the focus ends is left open; what matters is that it does not rest on a total box and
    // that passing it along comes to an end.
    EXPECT_NE(now, frm->txtTotalPaid);
    EXPECT_NE(now, frm->txtTotalVal);
    EXPECT_NE(now, frm->txtTotalSales);
    EXPECT_FALSE(programEnded());
}

TEST_F(LeaveCheckTest, TwoRefusedBoxesNeverRefuseEachOtherInTurn) {
    openWith({{"descr", "Dime"}});
    showPageOf(frm->txtCatValue);
    // Placed without moving the focus, so this bad text has not been checked yet when the click
    // below enters its box.
    frm->txtPriceAsk->setText("xyz");
    enterText(frm->txtCatValue, "abc");
    dialogs().expectMessage(AmountMessage).answer(MsgResult::OK);
    click(frm->txtPriceAsk);
    processEvents();
    // Taking the focus back makes the asking price box lose it while it holds a bad text. That
    // loss must not run its check, or the two boxes would send the focus back and forth; exactly
    // one message proves it.
    EXPECT_EQ(focused(), frm->txtCatValue);
    EXPECT_EQ(dialogs().messages().size(), 1);

    // Corrected, the box lets the focus go; the other box is checked when it is left in turn.
    enterText(frm->txtCatValue, "1");
    click(frm->txtPriceAsk);
    EXPECT_EQ(focused(), frm->txtPriceAsk);
    // Now the asking price is left by the user's own click, so its check does run and it is the
    // one that keeps the focus.
    dialogs().expectMessage(AmountMessage).answer(MsgResult::OK);
    click(frm->txtCatValue);
    EXPECT_EQ(focused(), frm->txtPriceAsk);
}

TEST_F(LeaveCheckTest, RefusedBoxOnAPageNoLongerShownBringsItsPageBack) {
    openWith({{"descr", "Dime"}});
    enterText(frm->txtCatValue, "abc");
    dialogs().expectMessage(AmountMessage).answer(MsgResult::OK);
    frm->Tab1->setCurrentIndex(2); // the Notes page: the box loses the focus as its page hides
    processEvents();
    // Focus cannot rest on a box whose page is hidden, so the refusal has to switch back to page 1
    // before the catalogue value can have it again.
    EXPECT_EQ(frm->Tab1->currentIndex(), 1);
    EXPECT_EQ(focused(), frm->txtCatValue);
}

} // namespace
