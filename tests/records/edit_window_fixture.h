#pragma once

// A record window over a small test collection, driven like a user would drive it.

#include "common/program_state.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/ole_date.h"
#include "platform/ui/date_combo.h"
#include "records/frmMain.h"
#include "support/test_collection.h"
#include "support/window_test.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <optional>

class RecordWindowTest : public WindowTest {
protected:
    ~RecordWindowTest() override {
        QLocale::setDefault(m_previousLocale);
        if (frm) {
            // Closing as the backup does keeps the program running, so the next test starts afresh.
            gReopening = true;
            frm->close();
            processEvents();
            gReopening = false;
        }
    }

    // The locale is the system's for the window: chosen before the window loads, like the user's settings.
    void useLocale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }

    frmMain* open() {
        tc.enter();
        frm = frmMain::instance();
        showActive(frm);
        return frm;
    }

    // Brings the page holding `control` to the front, as a click on its tab would.
    void showPageOf(QWidget* control) {
        for (int page = 0; page < frm->Tab1->count(); ++page) {
            if (frm->Tab1->widget(page)->isAncestorOf(control))
                frm->Tab1->setCurrentIndex(page);
        }
    }

    // Enters the control and types the text after selecting what it held, so the text replaces it.
    void enterText(QWidget* control, const QString& text) {
        showPageOf(control);
        setFocus(control);
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(control, Qt::Key_Delete);
        else
            QTest::keyClicks(control, text);
    }

    // Toggles a check box with the space bar (a click's hit area depends on the layout's width).
    void tick(QCheckBox* box) {
        showPageOf(box);
        setFocus(box);
        QTest::keyClick(box, Qt::Key_Space);
    }

    Variant column(int coinid, const char* name) const { return tc.coinField(coinid, QString::fromLatin1(name)); }

    static QString money(double value) { return Locale::current().formatCurrency(value); }

    static std::optional<OleDate::Parts> dateOf(const Variant& v) {
        if (!v.isDate())
            return std::nullopt;
        return OleDate::toParts(v.toDate());
    }

    // The buttons and menu entries that tell browse mode from edit mode.
    bool inBrowseSet() const {
        return !frm->cmdFirst->isHidden() && !frm->cmdPrevious->isHidden() && !frm->cmdNext->isHidden() &&
               !frm->cmdLast->isHidden() && !frm->cmdPicture->isHidden() && !frm->cmdFind->isHidden() &&
               !frm->cmdDelete->isHidden() && !frm->cmdSoldSome->isHidden() && !frm->cmdAddNew->isHidden() &&
               frm->cmdCancel->isHidden() && frm->cmdUpdate->isHidden() && frm->mnuSort[1]->isEnabled() &&
               frm->mnuSort[2]->isEnabled() && frm->mnuSort[3]->isEnabled() && frm->mnuExit->isEnabled() &&
               !frm->isChanging() && !frm->isAdding();
    }
    bool inEditSet() const {
        return frm->cmdFirst->isHidden() && frm->cmdPrevious->isHidden() && frm->cmdNext->isHidden() &&
               frm->cmdLast->isHidden() && frm->cmdPicture->isHidden() && frm->cmdFind->isHidden() &&
               frm->cmdDelete->isHidden() && frm->cmdSoldSome->isHidden() && frm->cmdAddNew->isHidden() &&
               !frm->cmdCancel->isHidden() && !frm->cmdUpdate->isHidden() && !frm->mnuSort[1]->isEnabled() &&
               !frm->mnuSort[2]->isEnabled() && !frm->mnuSort[3]->isEnabled() && !frm->mnuExit->isEnabled() &&
               frm->isChanging() && !frm->isAdding();
    }

    TestCollection tc;
    frmMain* frm = nullptr;

private:
    QLocale m_previousLocale;
};
