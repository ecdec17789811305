#include "platform/ui/date_combo.h"

#include <QLineEdit>

DateCombo::DateCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // The list stays empty: Enter must not add the typed text as an entry, and there is nothing to complete.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxCount(0);
    // QLineEdit raises textChanged only when its text really changes, also when set from code.
    connect(lineEdit(), &QLineEdit::textChanged, this, &DateCombo::textChanged);
    // A combo box's click is the choice of an entry of its list, not a mouse click into its text: looking
    // into a date box must not start an edit.
    connect(this, &QComboBox::activated, this, &DateCombo::clicked);
}

QString DateCombo::text() const {
    return lineEdit()->text();
}

void DateCombo::setText(const QString& text) {
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void DateCombo::setMaxLength(int length) {
    lineEdit()->setMaxLength(length);
}

void DateCombo::showPopup() {
    Q_EMIT dropDown();
}
