/*
 * Backs the window fixture: construction resets the program state and installs a hook that throws,
 * and destruction puts the earlier hook back before a second reset. In between, the helpers act on
 * widgets through synthetic Qt input, and TearDown checks the dialog script while the fixture
 * still exists.
 */
#include "window_test.h"

#include "common/program_state.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

WindowTest::WindowTest() {
    resetProgramState();
    m_previousHook = setEndProgramHook([] { throw ProgramEnded(); });
}

WindowTest::~WindowTest() {
    setEndProgramHook(std::move(m_previousHook));
    resetProgramState();
}

void WindowTest::TearDown() {
    dialogs().verify();
}

void WindowTest::showActive(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window never became active";
}

void WindowTest::setFocus(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
}

void WindowTest::typeText(QWidget* control, const QString& text) {
    if (QApplication::focusWidget() != control)
        control->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(control, text);
}

void WindowTest::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers, QWidget* control) {
    QWidget* target = control ? control : QApplication::focusWidget();
    if (!target) {
        // A recorded failure does not stop the function, so the return keeps a null target out of
        // keyClick.
        ADD_FAILURE() << "no widget has the focus for the key";
        return;
    }
    QTest::keyClick(target, key, modifiers);
}

void WindowTest::click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

QWidget* WindowTest::focused() {
    return QApplication::focusWidget();
}

void WindowTest::processEvents() {
    QCoreApplication::processEvents();
    // processEvents() alone can leave deleteLater() requests pending outside an event loop; a null
    // receiver covers every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
