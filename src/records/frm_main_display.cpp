// The record display: filling the controls from the current coin, blanking them, and switching the entry
// controls off and on.

#include "common/program_state.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/variant.h"
#include "platform/ui/date_combo.h"
#include "records/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Sets mbChanging for a fill and clears it on every way out.
class FillGuard {
public:
    explicit FillGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FillGuard() { m_flag = false; }
    FillGuard(const FillGuard&) = delete;
    FillGuard& operator=(const FillGuard&) = delete;

private:
    bool& m_flag;
};

// A value set from code raises the change event only when it differs, as a user's edit would. QLineEdit,
// QComboBox and QCheckBox already behave so; QPlainTextEdit raises textChanged on every setPlainText.
void setBox(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

void setBox(DateCombo* box, const QString& text) {
    box->setText(text);
}

void setBox(QPlainTextEdit* box, const QString& text) {
    // The box keeps line ends as "\n"; notes written with CR LF show the same lines.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (box->toPlainText() != lines)
        box->setPlainText(lines);
}

QString textRule(const Variant& v) {
    return v.textOrEmpty();
}

QString moneyRule(const Variant& v) {
    if (!v.isNumeric())
        return {};
    return Locale::current().formatCurrency(v.toCurrency());
}

// A number written as the program writes numbers; a Null one (a quantity that another program left
// empty) shows as an empty box rather than a value the row does not hold.
QString numberRule(const Variant& v) {
    if (!v.isNumeric())
        return {};
    return v.toString();
}

QString dateRule(const Variant& v) {
    if (!v.isDate())
        return {};
    return Locale::current().shortDate(v.toDate());
}

bool flagRule(const Variant& v) {
    return v.isNumeric() && v.toBool();
}

// The first entry carrying the key. A key that has no entry (its code was deleted) chooses nothing, so
// the list never shows the choice of the coin shown before.
void lookupRule(QComboBox* combo, const Variant& v) {
    int index = -1;
    if (v.isNumeric()) {
        const int key = v.toLong();
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemData(i).toInt() == key) {
                index = i;
                break;
            }
        }
    }
    combo->setCurrentIndex(index);
}

} // namespace

void frmMain::ShowRecord() {
    FillGuard guard(mbChanging);
    const Recordset& rs = rsCoin;

    setBox(txtDescr, textRule(rs["descr"]));
    setBox(txtCatNum, textRule(rs["catnum"]));
    setBox(txtFace, moneyRule(rs["face"]));
    setBox(txtYear, numberRule(rs["Year"]));
    chkWantList->setChecked(flagRule(rs["wantlist"]));
    lblPrice->setText(chkWantList->isChecked() ? QStringLiteral("Will Pay") : QStringLiteral("Price Paid"));
    setBox(txtQuantity, numberRule(rs["quantity"]));
    lookupRule(cmbCon, rs["conid"]);
    lookupRule(cmbCou, rs["couid"]);
    lookupRule(cmbMin, rs["minid"]);
    lookupRule(cmbCat, rs["catid"]);
    lookupRule(cmbTyp, rs["typid"]);
    lookupRule(cmbFor, rs["forid"]);
    setBox(txtSerNum, textRule(rs["SerNum"]));
    setBox(txtMetal, textRule(rs["Metal"]));
    setBox(txtErrors, textRule(rs["Errors"]));
    setBox(dcIssueDate, dateRule(rs["issuedate"]));
    lookupRule(cmbBou, rs["bouid"]);
    setBox(txtPricePaid, moneyRule(rs["pricepaid"]));
    setBox(txtTotalPaid, moneyRule(rs["totalpaid"]));
    setBox(dcPurchaseDate, dateRule(rs["PurchaseDate"]));
    setBox(txtCatValue, moneyRule(rs["catvalue"]));
    setBox(txtTotalVal, moneyRule(rs["totalval"]));
    setBox(dcSoldDate, dateRule(rs["SoldDate"]));
    chkForSale->setChecked(flagRule(rs["forsale"]));
    chkSold->setChecked(flagRule(rs["sold"]));
    setBox(txtPriceAsk, moneyRule(rs["priceask"]));
    setBox(txtTotalSales, moneyRule(rs["totalsales"]));
    setBox(txtNotes, textRule(rs["notes"]));
    setBox(txtMisc1, textRule(rs["misc1"]));
    setBox(txtMisc2, textRule(rs["misc2"]));

    pictureShowStep();
}

void frmMain::ClearFields() {
    FillGuard guard(mbChanging);

    setBox(txtDescr, {});
    setBox(txtCatNum, {});
    setBox(txtFace, {});
    setBox(txtYear, {});
    chkWantList->setChecked(false);
    setBox(txtQuantity, QStringLiteral("1"));
    for (QComboBox* combo : {cmbCon, cmbCou, cmbMin, cmbCat, cmbTyp, cmbFor})
        combo->setCurrentIndex(-1);
    setBox(txtSerNum, {});
    setBox(txtMetal, {});
    setBox(txtErrors, {});
    setBox(dcIssueDate, {});
    cmbBou->setCurrentIndex(-1);
    setBox(txtPricePaid, {});
    setBox(txtTotalPaid, {});
    setBox(dcPurchaseDate, {});
    setBox(txtCatValue, {});
    setBox(txtTotalVal, {});
    setBox(dcSoldDate, {});
    chkForSale->setChecked(false);
    chkSold->setChecked(false);
    setBox(txtPriceAsk, {});
    setBox(txtTotalSales, {});
    setBox(txtNotes, {});
    setBox(txtMisc1, {});
    setBox(txtMisc2, {});

    pictureClearStep();
}

namespace {

void setEntryControlsEnabled(frmMain& w, bool enabled) {
    QWidget* controls[] = {w.txtDescr,       w.txtCatNum,   w.txtFace,    w.txtYear,     w.chkWantList, w.txtQuantity,
                           w.cmbCon,         w.cmbCou,      w.cmbMin,     w.cmbCat,      w.cmbTyp,      w.cmbFor,
                           w.txtSerNum,      w.txtMetal,    w.txtErrors,  w.dcIssueDate, w.cmbBou,      w.txtPricePaid,
                           w.dcPurchaseDate, w.txtCatValue, w.dcSoldDate, w.chkForSale,  w.chkSold,     w.txtPriceAsk,
                           w.txtNotes,       w.txtMisc1,    w.txtMisc2};
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

} // namespace

void frmMain::DisableFields() {
    setEntryControlsEnabled(*this, false);
}

void frmMain::EnableFields() {
    setEntryControlsEnabled(*this, true);
}

void frmMain::pictureShowStep() {}

void frmMain::pictureClearStep() {}
