#pragma once

#include <QComboBox>

// A date box: an editable combo box whose drop-down shows the date picker instead of a list (the list
// has no entries). text()/setText() work on the edit text; textChanged is raised only when the text
// really changes; dropDown() is raised in place of the popup; clicked() when an entry of the list is chosen
// (the combo box's click), which the empty list never offers.
class DateCombo : public QComboBox {
    Q_OBJECT

public:
    explicit DateCombo(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setMaxLength(int length);

    void showPopup() override;

Q_SIGNALS:
    void textChanged(const QString& text);
    void dropDown();
    void clicked();
};
