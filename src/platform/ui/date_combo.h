#pragma once

#include <QComboBox>

// A date box: an editable combo box whose drop-down shows the date picker instead of a list (the list
// has no entries). text()/setText() work on the edit text; textChanged is raised only when the text
// really changes; dropDown() is raised in place of the popup; clicked() when the user clicks it.
class DateCombo : public QComboBox {
    Q_OBJECT

public:
    explicit DateCombo(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setMaxLength(int length);

    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

Q_SIGNALS:
    void textChanged(const QString& text);
    void dropDown();
    void clicked();
};
