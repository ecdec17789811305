#include "platform/ui/date_combo.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

DateCombo::DateCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // The list stays empty: Enter must not add the typed text as an entry, and there is nothing to complete.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxCount(0);
    // QLineEdit raises textChanged only when its text really changes, also when set from code.
    connect(lineEdit(), &QLineEdit::textChanged, this, &DateCombo::textChanged);
    lineEdit()->installEventFilter(this);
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

bool DateCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Q_EMIT clicked();
    return QComboBox::eventFilter(watched, event);
}

void DateCombo::mouseReleaseEvent(QMouseEvent* event) {
    QComboBox::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
}
