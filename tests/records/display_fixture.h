#pragma once

// The record window over a small test collection: constructed, then loaded, as the start-up does.

#include "common/program_state.h"
#include "records/frmMain.h"
#include "support/test_collection.h"
#include "support/window_test.h"

#include <QLocale>
#include <memory>

class DisplayTest : public WindowTest {
protected:
    ~DisplayTest() override { QLocale::setDefault(m_previousLocale); }

    // The window's locale is the system's: chosen before the window loads, like the user's settings.
    static void useLocale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }

    // The collection's folder becomes the current directory, then the window loads.
    frmMain* load() {
        tc.enter();
        frm = std::make_unique<frmMain>();
        frm->Form_Load();
        return frm.get();
    }

    TestCollection tc;
    std::unique_ptr<frmMain> frm;

private:
    QLocale m_previousLocale;
};
