// The leave checks of the record window's amount, quantity and date boxes, and the three totals.

#include "common/handle_error.h"
#include "platform/runtime/locale.h"
#include "platform/ui/date_combo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/focus_events.h"
#include "records/frmMain.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <optional>

namespace {

const QString AmountMessage = QStringLiteral("You must enter a valid number or leave the field blank");

// A widget that can hold the focus at this moment.
bool canTakeFocus(const QWidget* widget) {
    return widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus);
}

void selectWhole(QLineEdit* box) {
    box->setSelection(0, int(box->text().size()));
}

// A click that gives a box the focus goes on to put the caret where it pressed, which would undo the
// selection; it is made again once that click has been handled.
void selectWholeText(QLineEdit* box) {
    selectWhole(box);
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        QTimer::singleShot(0, box, [box] {
            if (box->hasFocus())
                selectWhole(box);
        });
    }
}

} // namespace

void frmMain::connectChecks() {
    const auto onGot = [this](QWidget* box, void (frmMain::*handler)()) {
        FocusEvents::onGotFocus(box, [this, handler] { runUntrapped([&] { (this->*handler)(); }); });
    };
    const auto onLost = [this](QWidget* box, void (frmMain::*handler)()) {
        FocusEvents::onLostFocus(box, [this, handler] { runUntrapped([&] { (this->*handler)(); }); });
    };

    onGot(txtFace, &frmMain::txtFace_GotFocus);
    onGot(txtPricePaid, &frmMain::txtPricePaid_GotFocus);
    onGot(txtCatValue, &frmMain::txtCatValue_GotFocus);
    onGot(txtPriceAsk, &frmMain::txtPriceAsk_GotFocus);
    onGot(txtQuantity, &frmMain::txtQuantity_GotFocus);
    onGot(txtTotalPaid, &frmMain::txtTotalPaid_GotFocus);
    onGot(txtTotalVal, &frmMain::txtTotalVal_GotFocus);
    onGot(txtTotalSales, &frmMain::txtTotalSales_GotFocus);

    onLost(txtFace, &frmMain::txtFace_LostFocus);
    onLost(txtPricePaid, &frmMain::txtPricePaid_LostFocus);
    onLost(txtCatValue, &frmMain::txtCatValue_LostFocus);
    onLost(txtPriceAsk, &frmMain::txtPriceAsk_LostFocus);
    onLost(txtQuantity, &frmMain::txtQuantity_LostFocus);
    onLost(dcIssueDate, &frmMain::dcIssueDate_LostFocus);
    onLost(dcSoldDate, &frmMain::dcSoldDate_LostFocus);
}

void frmMain::txtFace_GotFocus() {
    selectWholeText(txtFace);
}
void frmMain::txtPricePaid_GotFocus() {
    selectWholeText(txtPricePaid);
}
void frmMain::txtCatValue_GotFocus() {
    selectWholeText(txtCatValue);
}
void frmMain::txtPriceAsk_GotFocus() {
    selectWholeText(txtPriceAsk);
}
void frmMain::txtQuantity_GotFocus() {
    selectWholeText(txtQuantity);
}

void frmMain::txtTotalPaid_GotFocus() {
    passFocus(txtTotalPaid, dcPurchaseDate);
}
void frmMain::txtTotalVal_GotFocus() {
    passFocus(txtTotalVal, dcSoldDate);
}
void frmMain::txtTotalSales_GotFocus() {
    passFocus(txtTotalSales, dcSoldDate);
}

// A total box never keeps the focus. While the collection is empty its date box is disabled; the focus
// then goes on along the tab order as a Tab would take it, past the other total boxes.
void frmMain::passFocus(QWidget* totalBox, QWidget* target) {
    if (!totalBox->hasFocus())
        return;
    QWidget* next = target;
    while (next && next != totalBox &&
           (!canTakeFocus(next) || next == txtTotalPaid || next == txtTotalVal || next == txtTotalSales))
        next = next->nextInFocusChain();
    if (next && next != totalBox)
        next->setFocus(Qt::TabFocusReason);
}

void frmMain::txtFace_LostFocus() {
    amountCheck(txtFace, nullptr,
                QStringLiteral("You must enter a valid number for face value or leave the field blank"));
}
void frmMain::txtPricePaid_LostFocus() {
    amountCheck(txtPricePaid, txtTotalPaid, AmountMessage);
}
void frmMain::txtCatValue_LostFocus() {
    amountCheck(txtCatValue, txtTotalVal, AmountMessage);
}
void frmMain::txtPriceAsk_LostFocus() {
    amountCheck(txtPriceAsk, txtTotalSales, AmountMessage);
}

void frmMain::amountCheck(QLineEdit* amount, QLineEdit* total, const QString& message) {
    if (mbRefusing)
        return;
    const Locale locale = Locale::current();
    const QString text = amount->text();
    if (text.isEmpty()) {
        if (total)
            total->clear();
        return;
    }
    if (const std::optional<double> value = locale.readNumber(text)) {
        // While the quantity is no number the product cannot be formed; the total keeps its text until
        // the quantity's own check has been passed.
        if (total) {
            if (const std::optional<double> quantity = locale.readNumber(txtQuantity->text()))
                total->setText(locale.formatCurrency(*value * *quantity));
        }
        amount->setText(locale.formatCurrency(*value));
        return;
    }
    Dialogs::instance().messageBox(message, MsgButtons::OK, MsgIcon::None);
    refuseFocus(amount);
}

void frmMain::txtQuantity_LostFocus() {
    if (mbRefusing)
        return;
    const Locale locale = Locale::current();
    const std::optional<double> quantity = locale.readNumber(txtQuantity->text());
    if (!quantity) {
        Dialogs::instance().messageBox(QStringLiteral("You must enter a number in the Quantity field"), MsgButtons::OK,
                                       MsgIcon::Stop);
        refuseFocus(txtQuantity);
        return;
    }
    const std::pair<QLineEdit*, QLineEdit*> totals[] = {
        {txtPricePaid, txtTotalPaid}, {txtCatValue, txtTotalVal}, {txtPriceAsk, txtTotalSales}};
    for (const auto& [amount, total] : totals) {
        if (const std::optional<double> value = locale.readNumber(amount->text()))
            total->setText(locale.formatCurrency(*value * *quantity));
    }
}

void frmMain::dcIssueDate_LostFocus() {
    dateCheck(dcIssueDate, QStringLiteral("You must enter a valid issue date, or leave the field blank."));
}
void frmMain::dcSoldDate_LostFocus() {
    dateCheck(dcSoldDate, QStringLiteral("You must enter a valid sold date, or leave the field blank."));
}

void frmMain::dateCheck(DateCombo* box, const QString& message) {
    if (mbRefusing)
        return;
    const QString text = box->text();
    if (text.isEmpty() || Locale::current().isDate(text))
        return;
    Dialogs::instance().messageBox(message, MsgButtons::OK, MsgIcon::None);
    refuseFocus(box);
}

// While the focus goes back to a refused box, the box that had just received it loses it again; its
// own check must not run then, or two boxes holding refused texts would refuse each other in turn.
void frmMain::refuseFocus(QWidget* box) {
    int page = -1;
    for (int i = 0; i < Tab1->count(); ++i) {
        if (Tab1->widget(i)->isAncestorOf(box))
            page = i;
    }
    mbRefusing = true;
    if (page >= 0 && Tab1->currentIndex() != page) {
        // The box lost the focus because its page is being taken away: bring the page back once that
        // switch has finished, since switching again from inside it would leave the tab and the page
        // shown at odds.
        QTimer::singleShot(0, this, [this, page, target = QPointer<QWidget>(box)] {
            Tab1->setCurrentIndex(page);
            if (target)
                target->setFocus(Qt::OtherFocusReason);
            mbRefusing = false;
        });
        return;
    }
    box->setFocus(Qt::OtherFocusReason);
    mbRefusing = false;
}
