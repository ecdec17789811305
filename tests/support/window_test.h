#pragma once

#include "scripted_dialogs.h"

#include "common/program_end.h"

#include <QString>
#include <Qt>
#include <gtest/gtest.h>

class QAbstractButton;
class QWidget;

// The fixture of window tests: fresh program state, scripted dialogs, and an EndProgram that throws
// ProgramEnded (handlers run through runUntrapped stop there; see common/handle_error.h). Unmet dialog
// expectations fail the test at its end.
//
//   TEST_F(FrmMainTest, ...) {
//       dialogs().expectMessage("...").answer(MsgResult::OK);
//       showActive(&frm);
//       typeText(frm.txtDescr, "Buffalo nickel");
//       pressTab();
//       EXPECT_TRUE(programEnded());
//   }
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;
    void TearDown() override;

    ScriptedDialogs& dialogs() { return m_dialogs.dialogs(); }
    static bool programEnded() { return programHasEnded(); }

    // Shows the window, makes it the active one and waits until it is (a test failure if it never is).
    static void showActive(QWidget* window);
    // Gives the focus as code does (SetFocus), with the other-focus reason.
    static void setFocus(QWidget* control);
    // Types the text into the control (key by key, as a user would), giving it the focus first.
    static void typeText(QWidget* control, const QString& text);
    // A key on the focused widget (or on `control` when given).
    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* control = nullptr);
    static void pressTab() { pressKey(Qt::Key_Tab); }
    static void pressBacktab() { pressKey(Qt::Key_Backtab, Qt::ShiftModifier); }
    // A mouse click in the middle of the widget (a button takes the focus as with a user's click).
    static void click(QWidget* widget);
    static QWidget* focused();
    // Lets posted events and deferred deletes run.
    static void processEvents();

private:
    ScriptedDialogsScope m_dialogs;
    EndProgramHook m_previousHook;
};
