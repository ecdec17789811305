// The edit cycle of the record window: modes, change handlers, navigation, Add New, Update, Cancel,
// Delete, the checks before a save, the save itself and the sort order.

#include "common/catalog_sort.h"
#include "common/date_format.h"
#include "common/handle_error.h"
#include "common/program_state.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/ole_date.h"
#include "platform/runtime/rounding.h"
#include "platform/runtime/variant.h"
#include "platform/ui/date_combo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/focus_events.h"
#include "records/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <limits>
#include <optional>

namespace {

// The caption of cmdAddNew doubles as state: cmdAddNew_Click compares it with AddAnotherCaption to
// tell whether a new coin is already being entered. Set the button's text only through these two
// constants, or that comparison fails.
const QString AddNewCaption = QStringLiteral("&Add New");
const QString AddAnotherCaption = QStringLiteral("&Add Another");

constexpr int KeyBackspace = 8;
constexpr int KeyDelete = 46;

// Connects a signal to a handler so that an error nobody trapped ends the program the usual way.
template <typename Sender, typename Signal, typename Handler>
void wire(Sender* sender, Signal signal, frmMain* window, Handler handler) {
    // The inner lambda takes no arguments, so it fits signals with any argument list. Naming the
    // window as context drops the connection when the window is destroyed.
    QObject::connect(sender, signal, window, [handler]() { runUntrapped(handler); });
}

// Next and Previous: a step that passes the end of the coins beeps and comes back to the coin at that end.
void stepOrBeep(void (Recordset::*step)(), bool (Recordset::*passedEnd)() const, void (Recordset::*toEnd)()) {
    (rsCoin.*step)();
    // With three coins and the third current, MoveNext passes the end, so the beep sounds and
    // MoveLast returns to the third. The caller can therefore show a coin whichever way the step
    // went.
    if ((rsCoin.*passedEnd)()) {
        Dialogs::instance().beep();
        (rsCoin.*toEnd)();
    }
}

} // namespace

// The issue date as the save stores it: a four-character Year gives the century, the date box the year
// within it. A correction that gives no date (29 February moved out of a leap year, a Year text whose
// first two characters are no century) falls back to the date as typed rather than losing it.
Variant frmMain::issueDateValue(const QString& dateText, const QString& yearText) {
    const Locale locale = Locale::current();
    const std::optional<double> typed = locale.readDate(dateText);
    if (!typed)
        return Variant::null();
    // Only a Year of exactly four characters can supply the century; with a blank or shorter one
    // the date is kept as it was read.
    if (yearText.size() == 4 && locale.isNumber(yearText)) {
        const OleDate::Parts d = OleDate::toParts(*typed);
        bool ok = false;
        // Only the first two characters of the Year count here. A date read as 15 March 1995 with
        // Year "1890" gives "18" and "95", so 1895 is stored and not 1890.
        const int year = QString(yearText.left(2) + QString::number(d.year).right(2)).toInt(&ok);
        if (ok && year >= std::numeric_limits<std::int16_t>::min() &&
            year <= std::numeric_limits<std::int16_t>::max()) {
            const QString text = FormatDate(std::int16_t(d.month), std::int16_t(d.day), std::int16_t(year));
            // The reading is lenient (a "-" may pass for a separator), so the result must be the very day
            // that was asked for.
            if (const std::optional<double> corrected = locale.readDate(text)) {
                const OleDate::Parts c = OleDate::toParts(*corrected);
                if (c.year == year && c.month == d.month && c.day == d.day)
                    return Variant::date(*corrected);
            }
        }
    }
    // Reached when no correction applies or the corrected day does not exist: 29 February 2000
    // with Year "1900" asks for 29 February 1900, which is no date, so the year 2000 stays.
    return Variant::date(*typed);
}

// Everything the user can alter leads to MakingChange, directly or through a click handler. The
// three total boxes are left out because they are filled from the amounts and the quantity, whose
// own changes start the edit.
void frmMain::connectEditCycle() {
    for (QLineEdit* box : {txtDescr, txtCatNum, txtFace, txtYear, txtQuantity, txtSerNum, txtMetal, txtErrors,
                           txtPricePaid, txtCatValue, txtPriceAsk, txtMisc1, txtMisc2})
        wire(box, &QLineEdit::textChanged, this, [this] { MakingChange(); });
    wire(txtNotes, &QPlainTextEdit::textChanged, this, [this] { MakingChange(); });

    for (DateCombo* box : {dcIssueDate, dcPurchaseDate, dcSoldDate}) {
        wire(box, &DateCombo::textChanged, this, [this] { MakingChange(); });
        wire(box, &DateCombo::clicked, this, [this] { MakingChange(); });
    }

    for (QComboBox* combo : {cmbCon, cmbCou, cmbMin, cmbCat, cmbTyp, cmbFor, cmbBou}) {
        wire(combo, &QComboBox::currentIndexChanged, this, [this] { MakingChange(); });
        // Picking an entry from the list counts even when it is the one already chosen.
        wire(combo, &QComboBox::activated, this, [this] { MakingChange(); });
        KeyEvents::onKeyDown(
            combo, [this, combo](int keyCode, int) { runUntrapped([&] { codeCombo_KeyDown(combo, keyCode); }); });
    }

    // The toggled signal also fires when ShowRecord or ClearFields sets a check box, so these
    // handlers run during a fill as well. MakingChange then returns at once because mbChanging is
    // set.
    wire(chkSold, &QCheckBox::toggled, this, [this] { chkSold_Click(); });
    wire(chkWantList, &QCheckBox::toggled, this, [this] { chkWantList_Click(); });
    wire(chkForSale, &QCheckBox::toggled, this, [this] { chkForSale_Click(); });

    wire(cmdFirst, &QPushButton::clicked, this, [this] { cmdFirst_Click(); });
    wire(cmdPrevious, &QPushButton::clicked, this, [this] { cmdPrevious_Click(); });
    wire(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    wire(cmdLast, &QPushButton::clicked, this, [this] { cmdLast_Click(); });
    wire(cmdAddNew, &QPushButton::clicked, this, [this] { cmdAddNew_Click(); });
    wire(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    wire(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    wire(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });

    for (int index = 1; index <= 3; ++index) {
        // The index is captured by value, since the loop variable no longer exists when the menu
        // entry is chosen.
        wire(mnuSort[index], &QAction::triggered, this, [this, index] { mnuSort_Click(index); });
    }
}

// Turns the first change to a displayed coin into an edit. mbChanging has two uses: FillGuard sets
// it while controls are being filled, and here it stays set for the length of the edit, so later
// changes return early. While a coin is being added mbAdding does that work, because ClearFields
// leaves mbChanging false.
void frmMain::MakingChange() {
    if (mbChanging || mbAdding)
        return;
    mbChanging = true;
    EnterEditMode();
    // Hidden here and not in EnterEditMode, because adding a coin also enters that mode but needs
    // the button for Add Another.
    cmdAddNew->hide();
}

// Takes away whatever would move to another row, reopen the recordset or close the window during
// an edit. Navigation and sorting both end in ShowRecord, which would overwrite what has been
// typed. Menu entries are tested for null before use.
void frmMain::EnterEditMode() {
    for (QPushButton* button : {cmdFirst, cmdPrevious, cmdNext, cmdLast, cmdPicture, cmdFind, cmdDelete})
        button->hide();
    cmdCancel->show();
    cmdUpdate->show();
    cmdSoldSome->hide();
    for (int index = 1; index <= 3; ++index) {
        if (mnuSort[index])
            mnuSort[index]->setEnabled(false);
    }
    if (mnuExit)
        mnuExit->setEnabled(false);
}

// Restores what EnterEditMode took away, and also cmdAddNew, which MakingChange hides. The flags
// mbChanging and mbAdding and the Add New caption are not touched; cmdUpdate_Click and
// cmdCancel_Click reset those themselves.
void frmMain::ExitEditMode() {
    for (QPushButton* button : {cmdFirst, cmdPrevious, cmdNext, cmdLast, cmdPicture, cmdFind, cmdDelete, cmdAddNew})
        button->show();
    cmdCancel->hide();
    cmdUpdate->hide();
    cmdSoldSome->show();
    for (int index = 1; index <= 3; ++index) {
        if (mnuSort[index])
            mnuSort[index]->setEnabled(true);
    }
    if (mnuExit)
        mnuExit->setEnabled(true);
}

// Backspace or Delete empties the choice, which SaveRecord then stores as Null. MakingChange runs
// for whatever key is reported, not just for these two.
void frmMain::codeCombo_KeyDown(QComboBox* combo, int keyCode) {
    if (keyCode == KeyBackspace || keyCode == KeyDelete)
        combo->setCurrentIndex(-1);
    MakingChange();
}

void frmMain::chkSold_Click() {
    MakingChange();
    // Ticking Sold withdraws the coin from sale, because ValidateRecord refuses the two together.
    // Unticking fires chkForSale_Click in turn, whose MakingChange has nothing left to do. Ticking
    // For Sale does not untick Sold, so that order still reaches the check in ValidateRecord.
    if (chkSold->isChecked() && chkForSale->isChecked())
        chkForSale->setChecked(false);
}

void frmMain::chkWantList_Click() {
    MakingChange();
    // ValidateRecord reads this label back to name the price box in its message, so the text has
    // to follow the check box.
    lblPrice->setText(chkWantList->isChecked() ? QStringLiteral("Will Pay") : QStringLiteral("Price Paid"));
}

void frmMain::chkForSale_Click() {
    MakingChange();
}

void frmMain::cmdFirst_Click() {
    // ShowRecord reads the fields of the current row, so with no coins neither the move nor the
    // display is attempted.
    if (rsCoin.RecordCount() > 0) {
        rsCoin.MoveFirst();
        ShowRecord();
    }
}

void frmMain::cmdLast_Click() {
    if (rsCoin.RecordCount() > 0) {
        rsCoin.MoveLast();
        ShowRecord();
    }
}

void frmMain::cmdNext_Click() {
    if (rsCoin.RecordCount() > 0) {
        stepOrBeep(&Recordset::MoveNext, &Recordset::EOF, &Recordset::MoveLast);
        ShowRecord();
    }
}

void frmMain::cmdPrevious_Click() {
    if (rsCoin.RecordCount() > 0) {
        stepOrBeep(&Recordset::MovePrevious, &Recordset::BOF, &Recordset::MoveFirst);
        ShowRecord();
    }
}

// The first click only prepares the window: no row exists until Add Another or Update saves one.
// Each later click checks and saves the coin on screen, then blanks the boxes for the next, with
// mbAdding still set.
void frmMain::cmdAddNew_Click() {
    if (cmdAddNew->text() == AddAnotherCaption) {
        bool ok = false;
        ValidateRecord(ok);
        if (!ok)
            return;
        // SaveRecord only sets fields and calls Update, so the new row has to be opened before it.
        onErrorResumeNext([] { rsCoin.AddNew(); });
        onErrorResumeNext([this] { SaveRecord(); });
    } else {
        mbAdding = true;
        onErrorResumeNext([this] {
            // DisableFields has switched the entry controls off if the collection was empty, so
            // they must come back before the first coin can be typed.
            if (rsCoin.RecordCount() == 0)
                EnableFields();
        });
        EnterEditMode();
        cmdAddNew->setText(AddAnotherCaption);
    }
    // Both paths end with blank boxes, apart from the quantity, which ClearFields sets to "1".
    onErrorResumeNext([this] { ClearFields(); });
    txtDescr->setFocus();
}

// Saves the coin on screen as a new row or over the current one, then finds it again by its key
// and shows it as stored. If the check refuses, nothing has changed and the edit goes on.
void frmMain::cmdUpdate_Click() {
    bool ok = false;
    ValidateRecord(ok);
    if (!ok)
        return;

    // The key is read before the save, because the row is looked up by it afterwards.
    std::int32_t key = 0;
    if (mbAdding) {
        onErrorResumeNext([] { rsCoin.AddNew(); });
        onErrorResumeNext([&key] {
            const Variant id = rsCoin.field(QStringLiteral("coinid"));
            // A Null coinid on the new row is taken as 1.
            key = id.isNull() ? 1 : id.toLong();
        });
        onErrorResumeNext([this] { SaveRecord(); });
        cmdAddNew->setText(AddNewCaption);
    } else {
        onErrorResumeNext([&key] { key = rsCoin.field(QStringLiteral("coinid")).toLong(); });
        onErrorResumeNext([] { rsCoin.Edit(); });
        onErrorResumeNext([this] { SaveRecord(); });
    }

    onErrorResumeNext([key] { rsCoin.FindFirst(QStringLiteral("CoinID = ") + QString::number(key)); });
    // If the key is not found, the first coin becomes the current one, so that ShowRecord has a
    // row to display.
    onErrorResumeNext([] {
        if (rsCoin.NoMatch())
            rsCoin.MoveFirst();
    });
    onErrorResumeNext([this] { ShowRecord(); });
    ExitEditMode();
    mbAdding = false;
    mbChanging = false;
}

void frmMain::cmdCancel_Click() {
    // A picture loaded or pasted during the abandoned edit belongs to that edit: keeping it pending would
    // write it as the picture of whatever coin is saved next.
    gPictureChanged = false;
    // Nothing needs undoing in rsCoin: typed values stay in the controls until a save calls AddNew
    // or Edit. The window goes to the last coin, whichever one was being edited.
    if (rsCoin.RecordCount() > 0) {
        rsCoin.MoveLast();
        ShowRecord();
    } else {
        ClearFields();
        DisableFields();
    }
    ExitEditMode();
    cmdAddNew->setText(AddNewCaption);
    mbChanging = false;
    mbAdding = false;
}

void frmMain::cmdDelete_Click() {
    bool empty = false;
    // BOF and EOF both true means that there are no rows, so there is nothing to ask about.
    onErrorResumeNext([&empty] { empty = rsCoin.BOF() && rsCoin.EOF(); });
    if (empty)
        return;
    if (Dialogs::instance().messageBox(QStringLiteral("Are you sure that you want to delete this Coin record?"),
                                       MsgButtons::YesNo, MsgIcon::None,
                                       QStringLiteral("Delete Coin")) == MsgResult::No)
        return;
    // This comes before the deletion, while the coin is still the current row.
    onErrorResumeNext([this] { pictureDeleteStep(); });
    onErrorResumeNext([] { retryWrite([] { rsCoin.Delete(); }); });
    onErrorResumeNext([] { rsCoin.MoveNext(); });
    onErrorResumeNext([this] {
        if (rsCoin.RecordCount() > 0) {
            // Deleting the third of three coins makes MoveNext run past the end, and MovePrevious
            // brings the window back to the second. Deleting the only coin takes the other branch,
            // which blanks and disables the controls.
            if (rsCoin.EOF())
                rsCoin.MovePrevious();
            ShowRecord();
        } else {
            ClearFields();
            DisableFields();
        }
    });
}

// Checks the controls before a save, changing no data. The result stays false until the last line,
// so each early return refuses the save; the first failed check shows its message, moves the focus
// and ends the method.
void frmMain::ValidateRecord(bool& ok) {
    ok = false;
    Dialogs& dialogs = Dialogs::instance();
    const Locale locale = Locale::current();
    const auto refuse = [&](QWidget* box, const QString& message, const QString& title) {
        dialogs.messageBox(message, MsgButtons::OK, MsgIcon::None, title);
        // An amount refused for its range may sit on a page other than the one shown.
        for (int page = 0; page < Tab1->count(); ++page) {
            // The page is brought forward before setFocus, so that the box is visible when it
            // receives the focus.
            if (Tab1->widget(page)->isAncestorOf(box))
                Tab1->setCurrentIndex(page);
        }
        box->setFocus();
    };

    // One of the three is enough to identify a coin; only when all are empty is the save refused.
    if (txtDescr->text().isEmpty() && txtFace->text().isEmpty() && txtCatNum->text().isEmpty()) {
        refuse(txtDescr,
               QStringLiteral("You must enter a description, a catalog number or a face value for this coin or "
                              "click the Cancel button."),
               applicationTitle());
        return;
    }
    if (!locale.isNumber(txtQuantity->text())) {
        refuse(txtQuantity, QStringLiteral("You must enter number in the quantity field."),
               QStringLiteral("Non-numeric Quantity Entered"));
        return;
    }
    if (chkForSale->isChecked() && chkSold->isChecked()) {
        refuse(chkWantList, QStringLiteral("A Coin cannot be for sale and sold at the same time."),
               QStringLiteral("Sale Status Error"));
        return;
    }
    if (chkWantList->isChecked() && chkForSale->isChecked()) {
        refuse(chkWantList, QStringLiteral("A Coin cannot be both for sale and on your want list at the same time."),
               QStringLiteral("Want List Error"));
        return;
    }

    // Numbers the columns cannot hold would make the save fail half-way and end the program; they are
    // refused here instead, so the user keeps the edit and can correct the box.
    const auto wholeNumberFits = [&](const QString& text, double low, double high) {
        const std::optional<double> value = locale.readNumber(text);
        // Text that is no number passes here. For the Year, SaveRecord stores such text as Null;
        // the quantity has already been tested above.
        if (!value)
            return true;
        // The limits apply to the rounded value: a Year of 32767.4 becomes 32767 and passes, while
        // 32767.5 becomes 32768 and is refused.
        const double rounded = roundHalfEven(*value);
        return rounded >= low && rounded <= high;
    };
    if (!wholeNumberFits(txtYear->text(), std::numeric_limits<std::int16_t>::min(),
                         std::numeric_limits<std::int16_t>::max())) {
        refuse(txtYear, QStringLiteral("The year must be a whole number from -32768 to 32767."), applicationTitle());
        return;
    }
    if (!wholeNumberFits(txtQuantity->text(), std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max())) {
        refuse(txtQuantity, QStringLiteral("The quantity must be a whole number from -2147483648 to 2147483647."),
               applicationTitle());
        return;
    }

    struct AmountBox {
        QLineEdit* box;
        // Null for the price paid, whose name on screen changes with the want list box; the
        // message then takes it from lblPrice.
        const char* caption;
        QLineEdit* focus; // a total box passes the focus on, so its amount takes it
    };
    const AmountBox amounts[] = {
        {txtFace, "Face Value", txtFace},
        {txtPricePaid, nullptr, txtPricePaid},
        {txtTotalPaid, "Total Paid", txtPricePaid},
        {txtCatValue, "Catalog Value", txtCatValue},
        {txtTotalVal, "Total Value", txtCatValue},
        {txtPriceAsk, "Selling Price", txtPriceAsk},
        {txtTotalSales, "Total Sales", txtPriceAsk},
    };
    for (const AmountBox& amount : amounts) {
        const std::optional<double> value = locale.readNumber(amount.box->text());
        if (!value)
            continue;
        // The conversion is tried only for the error it raises when the amount is out of range;
        // its result is thrown away and SaveRecord converts again.
        try {
            (void)Currency::fromDouble(*value);
        } catch (const RuntimeError&) {
            const QString caption = amount.caption ? QString::fromLatin1(amount.caption) : lblPrice->text();
            // The integer division drops the part below a whole currency unit: 9223372036854775807
            // becomes 9223372036854770000, which at 10000 units to one is 922337203685477. The
            // message thus quotes a round limit that is itself within range.
            const Currency largest = Currency::fromUnits(std::numeric_limits<std::int64_t>::max() / 10000 * 10000);
            refuse(amount.focus,
                   QStringLiteral("The amount in %1 is too large. Amounts must lie between %2 and %3.")
                       .arg(caption, locale.formatCurrency(-largest), locale.formatCurrency(largest)),
                   applicationTitle());
            return;
        }
    }
    ok = true;
}

// Copies the controls into the open row of rsCoin and writes it. The caller must have called
// AddNew or Edit first, and ValidateRecord must have passed, since the quantity and the ranges are
// not checked again here.
void frmMain::SaveRecord() {
    const Locale locale = Locale::current();
    // The value arrives as a function and is worked out inside onErrorResumeNext, so reading and
    // converting a box is covered along with setting its column. That is why the helpers below
    // return lambdas instead of values.
    const auto write = [](const char* column, const auto& value) {
        onErrorResumeNext([&] { rsCoin.setField(QString::fromLatin1(column), value()); });
    };
    const auto text = [](const QLineEdit* box) { return [box] { return Variant(box->text()); }; };
    // An empty or unreadable amount becomes Null, not zero, and moneyRule later shows it as an
    // empty box.
    const auto money = [&locale](const QLineEdit* box) {
        return [&locale, box] {
            const std::optional<double> value = locale.readNumber(box->text());
            return value ? Variant(Currency::fromDouble(*value)) : Variant::null();
        };
    };
    const auto flag = [](const QCheckBox* box) { return [box] { return Variant(box->isChecked()); }; };
    // No choice is stored as Null, the counterpart of lookupRule, which shows a Null key as no
    // choice.
    const auto code = [](const QComboBox* combo) {
        return [combo] {
            return combo->currentIndex() >= 0 ? Variant(std::int32_t(combo->currentData().toInt())) : Variant::null();
        };
    };
    const auto date = [&locale](const DateCombo* box) {
        return [&locale, box] {
            const std::optional<double> value = locale.readDate(box->text());
            return value ? Variant::date(*value) : Variant::null();
        };
    };

    write("descr", text(txtDescr));
    write("catnum", text(txtCatNum));
    // A derived column, written in the same save as catnum so the two stay in step; the catalog
    // number sort in mnuSort_Click orders by it.
    write("catsort", [this] { return Variant(catalogSortKey(txtCatNum->text())); });
    write("face", money(txtFace));
    write("Year", [&] {
        const std::optional<double> value = locale.readNumber(txtYear->text());
        return value ? Variant(Variant(*value).toInteger()) : Variant::null();
    });
    write("wantlist", flag(chkWantList));
    write("quantity", [&] { return Variant(Variant(locale.numberValue(txtQuantity->text())).toLong()); });
    write("conid", code(cmbCon));
    write("couid", code(cmbCou));
    write("minid", code(cmbMin));
    write("catid", code(cmbCat));
    write("typid", code(cmbTyp));
    write("forid", code(cmbFor));
    write("SerNum", text(txtSerNum));
    write("Metal", text(txtMetal));
    write("Errors", text(txtErrors));
    // Unlike the other two dates, this one takes its century from the Year box where possible.
    write("issuedate", [this] { return issueDateValue(dcIssueDate->text(), txtYear->text()); });
    write("bouid", code(cmbBou));
    write("pricepaid", money(txtPricePaid));
    // The totals are stored as their boxes show them and are not multiplied out again here.
    write("totalpaid", money(txtTotalPaid));
    write("PurchaseDate", date(dcPurchaseDate));
    write("catvalue", money(txtCatValue));
    write("totalval", money(txtTotalVal));
    write("SoldDate", date(dcSoldDate));
    write("forsale", flag(chkForSale));
    write("sold", flag(chkSold));
    write("priceask", money(txtPriceAsk));
    write("totalsales", money(txtTotalSales));
    write("notes", [this] { return Variant(txtNotes->toPlainText()); });
    write("misc1", text(txtMisc1));
    write("misc2", text(txtMisc2));

    if (gPictureChanged)
        onErrorResumeNext([this] { pictureSaveStep(); });

    // The values set above are written by this call, so it has to come last. It is not wrapped in
    // onErrorResumeNext here; both callers wrap the whole of SaveRecord.
    retryWrite([] { rsCoin.Update(); });
}

// The picture steps belong to the picture window; until it exists a save or a deletion has no picture
// to write or remove.
void frmMain::pictureSaveStep() {}
void frmMain::pictureDeleteStep() {}

// Ticks the chosen entry and reopens the coins in that order. Index is the entry chosen, while the
// lower-case index is only the loop counter. Since rsCoin is replaced, the old position is lost
// and the display restarts at the first coin; EnterEditMode disables these entries so that this
// cannot happen during an edit.
void frmMain::mnuSort_Click(int Index) {
    for (int index = 1; index <= 3; ++index)
        mnuSort[index]->setChecked(index == Index);

    QString sql;
    switch (Index) {
    case 2:
        // Coins that share a catsort key are ordered by the catalog number as typed.
        sql = QStringLiteral("Select * from Coin order by catsort, catnum");
        break;
    case 3:
        sql = QStringLiteral("Select * from Coin order by Year");
        break;
    default:
        sql = QStringLiteral("Select * from Coin order by descr");
        break;
    }
    rsCoin = dbCoin.OpenRecordset(sql, dbOpenDynaset);
    // Set again after each reopening, because rsCoin has just been replaced.
    rsCoin.setLockEdits(false);
    if (rsCoin.RecordCount() == 0) {
        ClearFields();
        DisableFields();
    } else {
        rsCoin.MoveLast();
        rsCoin.MoveFirst();
        ShowRecord();
    }
}
