/*
 * Checks how focus, key, help and date-box helpers behave on real widgets. The focus tests share a
 * window whose handlers write to a log; each test sends keys, clicks or focus calls and compares
 * the whole log, so an extra or misplaced event fails as surely as a lost one. They need an active
 * window, since Qt gives keyboard focus only there. The remaining tests build their own widgets
 * and check key codes and handler order, help number lookup, and the signals and focus events of
 * the date box.
 */
#include "platform/ui/date_combo.h"
#include "platform/ui/focus_events.h"
#include "platform/ui/help_context.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window with three boxes; a and b report their focus events into `log`, c has no handlers.
class FocusWindow : public ::testing::Test {
protected:
    // Runs before each test and ends with the window active, the focus in a and an empty log,
    // which the tests take as their starting point.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        a = new QLineEdit(window.get());
        b = new QLineEdit(window.get());
        c = new QLineEdit(window.get());
        layout->addWidget(a);
        layout->addWidget(b);
        layout->addWidget(c);
        for (auto [box, name] : {std::pair{a, "a"}, std::pair{b, "b"}}) {
            // The name is copied into the handler because the loop variable is gone by the time an
            // event arrives; the log is reached through the fixture.
            FocusEvents::onGotFocus(box, [this, n = QString::fromLatin1(name)] { log << "got " + n; });
            FocusEvents::onLostFocus(box, [this, n = QString::fromLatin1(name)] { log << "lost " + n; });
        }
        // The window is not shown yet, so this only marks a as the control to get the focus when
        // the window becomes active.
        a->setFocus();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_EQ(QApplication::focusWidget(), a);
        // Drops what the first activation logged, so that each test sees its own events only.
        log.clear();
    }

    // Opens a modal dialog with a focusable button of its own and closes it from its event loop.
    static void showModalDialog() {
        QDialog dialog;
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setFocus();
        // Two steps of 50 ms: the dialog is first made the active window and only then accepted,
        // so the activation really leaves the test window in between. Both timers are tied to the
        // dialog and run inside its exec().
        QTimer::singleShot(50, &dialog, [&dialog] {
            QApplication::setActiveWindow(&dialog);
            QTimer::singleShot(50, &dialog, &QDialog::accept);
        });
        dialog.exec();
    }

    // Owns the three boxes through Qt's parent relation; the pointers below are valid only as long
    // as the window is.
    std::unique_ptr<QWidget> window;
    QLineEdit* a = nullptr;
    QLineEdit* b = nullptr;
    QLineEdit* c = nullptr;
    QStringList log;
};

TEST_F(FocusWindow, MovesBetweenControlsRaiseLostThenGot) {
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(log, QStringList({"lost a", "got b"}));

    log.clear();
    QTest::keyClick(b, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(log, QStringList({"lost b", "got a"}));

    log.clear();
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"lost a", "got b"}));

    // Leaving b is logged at once although c reports nothing, and a then gets the focus without a
    // second loss for b.
    log.clear();
    c->setFocus(); // by code, to a control without handlers
    a->setFocus();
    EXPECT_EQ(log, QStringList({"lost b", "got a"}));
}

// The focus leaves a and returns to it only because the active window changes. The handlers must
// not take that for a move between controls, so the log stays empty.
TEST_F(FocusWindow, AnotherWindowTakingTheActivationRaisesNothing) {
    showModalDialog();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

TEST_F(FocusWindow, MessageFromLostFocusDoesNotRunTheChecksAgain) {
    // The leave check of a: a message, then the focus goes back to a. b never had the focus as far as
    // its handlers know, so it raises nothing; a's own check runs exactly once.
    FocusEvents::onLostFocus(a, [this] {
        // This handler is added to the one from SetUp and does not replace it, which is why "lost
        // a" is still logged. The dialog takes the activation while the Tab is still being
        // handled, the situation in which a check could be started again.
        showModalDialog();
        QApplication::setActiveWindow(window.get());
        a->setFocus();
    });
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), a);
    // One loss and one gain for a, with no entry for b, although the Tab was on its way there.
    EXPECT_EQ(log, QStringList({"lost a", "got a"}));
}

TEST_F(FocusWindow, FocusGivenBackBeforeTheWindowIsActiveAgainIsTheControls) {
    // A window system that hands the activation back only after the leave check has returned: the
    // check gives the focus back to a while its window is not active yet, and a receives it with the
    // reactivation. a holds the focus then, so leaving it again runs its check again.
    bool refuse = true;
    // Refuses the first attempt to leave and lets the second pass. Unlike the test before, it does
    // not activate the window again before it calls setFocus().
    FocusEvents::onLostFocus(a, [this, &refuse] {
        if (!refuse)
            return;
        // Cleared before the dialog opens, so a nested call of this handler would return at once
        // instead of opening another dialog.
        refuse = false;
        showModalDialog();
        a->setFocus();
    });
    QTest::keyClick(a, Qt::Key_Tab);
    // The activation comes back only now, after the handler has returned, and a must be the
    // control that receives it.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(QApplication::focusWidget(), a);
    EXPECT_EQ(log, QStringList({"lost a", "got a"}));

    log.clear();
    // The handler no longer refuses, so this Tab ends in b. "lost a" shows that a was taken as the
    // focus holder again after the refusal.
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(log, QStringList({"lost a", "got b"}));
}

TEST_F(FocusWindow, FirstFocusAfterTheWindowIsShownCountsAsGotFocus) {
    window->hide();
    // Cleared after hiding, so anything raised by hiding the window does not count. The focus is
    // then moved to b while the window is hidden, and only "got b" may follow when it is shown.
    log.clear();
    b->setFocus();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(log, QStringList({"got b"}));
}

TEST(KeyEvents, PlatformKeyCodes) {
    // The codes stand for keys, not characters: minus and underscore both give 189, and letters
    // and digits give the codes of their capital letter or digit.
    const std::pair<int, int> cases[] = {
        {Qt::Key_Backspace, 8},    {Qt::Key_Tab, 9},          {Qt::Key_Return, 13},  {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},       {Qt::Key_End, 35},         {Qt::Key_Home, 36},    {Qt::Key_Left, 37},
        {Qt::Key_Down, 40},        {Qt::Key_Delete, 46},      {Qt::Key_0, 48},       {Qt::Key_9, 57},
        {Qt::Key_A, 65},           {Qt::Key_Z, 90},           {Qt::Key_F1, 112},     {Qt::Key_F4, 115},
        {Qt::Key_Minus, 189},      {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190}, {Qt::Key_Slash, 191},
        {Qt::Key_Apostrophe, 222},
    };
    for (auto [qtKey, code] : cases)
        EXPECT_EQ(KeyEvents::platformKeyCode(qtKey), code) << qtKey;
}

TEST(KeyEvents, KeyDownRunsBeforeTheControlWithTheShiftState) {
    QLineEdit box;
    box.setText(QStringLiteral("ab"));
    std::vector<std::tuple<int, int, QString>> seen;
    // The handler records the box's text at the moment it runs. Backspace sees "ab" and the
    // following Delete sees "a", which proves that it runs before the control changes its text.
    KeyEvents::onKeyDown(&box, [&](int code, int shift) {
        if (code < 16 || code > 18) // the modifier keys raise KeyDown of their own
            seen.emplace_back(code, shift, box.text());
    });
    QTest::keyClick(&box, Qt::Key_Backspace);
    // The shift state is a sum of 1 for Shift, 2 for Ctrl and 4 for Alt, so Shift with Ctrl gives
    // 3. The cursor is at the end of the text, so Delete removes nothing.
    QTest::keyClick(&box, Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(&box, Qt::Key_Tab);
    const QString typed = box.text(); // whether Alt+X typed an x is the platform's affair
    QTest::keyClick(&box, Qt::Key_Minus);
    QTest::keyClick(&box, Qt::Key_Adiaeresis); // no code of its own, still a key pressed
    // Six keys are pressed and five recorded: the Tab does not reach the KeyDown handler.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], std::make_tuple(8, 0, QStringLiteral("ab")));
    EXPECT_EQ(seen[1], std::make_tuple(46, 3, QStringLiteral("a")));
    EXPECT_EQ(seen[2], std::make_tuple(88, 4, QStringLiteral("a")));
    EXPECT_EQ(seen[3], std::make_tuple(189, 0, typed));
    // The key without a code arrives as 0, and by then the minus of the press before is already in
    // the text.
    EXPECT_EQ(seen[4], std::make_tuple(0, 0, typed + u'-'));
}

TEST(HelpContext, ControlsAndMenuEntriesCarryTheirOwnOrTheirWindowsNumber) {
    QWidget window;
    auto* page = new QWidget(&window);
    auto* box = new QLineEdit(page);
    auto* other = new QLineEdit(page);
    QDialog dialog(&window);
    auto* dialogBox = new QLineEdit(&dialog);
    QAction entry(&window);
    // `other`, its page and the dialog get no number. get() gives 0 for `other`, while forWidget()
    // climbs from it past the page to the window and finds 5. From dialogBox the climb ends at the
    // dialog, so the 5 of the window behind it is not used.
    HelpContext::set(&window, 5);
    HelpContext::set(box, 21);
    HelpContext::set(&entry, 58);

    EXPECT_EQ(HelpContext::get(box), 21);
    EXPECT_EQ(HelpContext::get(other), 0);
    EXPECT_EQ(HelpContext::forWidget(box), 21);
    EXPECT_EQ(HelpContext::forWidget(other), 5);
    EXPECT_EQ(HelpContext::forWidget(&entry), 58);
    EXPECT_EQ(HelpContext::forWidget(dialogBox), 0); // a dialog does not borrow its owner's number
    EXPECT_EQ(HelpContext::forWidget(nullptr), 0);
}

TEST(DateCombo, TextChangesOnlyWhenTheTextReallyChanges) {
    DateCombo box;
    // Attached before the first change, since a spy counts only the signals sent after it was
    // made.
    QSignalSpy changed(&box, &DateCombo::textChanged);
    box.setText(QStringLiteral("5/30/1998"));
    box.setText(QStringLiteral("5/30/1998"));
    EXPECT_EQ(changed.count(), 1);
    box.setText({});
    EXPECT_EQ(changed.count(), 2);
    // Typed key by key, so the two characters add two signals to the two before.
    QTest::keyClicks(&box, QStringLiteral("12"));
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    EXPECT_EQ(changed.count(), 4);
}

TEST(DateCombo, DropDownReplacesTheListAndEnterAddsNoEntry) {
    QWidget window;
    auto* box = new DateCombo(&window);
    box->setMaxLength(4);
    window.show();
    QSignalSpy dropped(box, &DateCombo::dropDown);
    // F4 and Alt+Down are the two keys that open a combo box. Each must send dropDown once, while
    // the box's own list stays hidden.
    QTest::keyClick(box, Qt::Key_F4);
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(dropped.count(), 2);
    EXPECT_FALSE(box->view()->isVisible());

    QTest::keyClicks(box, QStringLiteral("123456"));
    // An editable Qt combo box normally adds the typed text to its list on Enter; the count of 0
    // shows that this one does not. The text is "1234" because the maximum length of 4 cuts off
    // the rest.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral("1234"));
    EXPECT_EQ(box->count(), 0);
}

} // namespace

namespace {

// The box contains a line edit that can hold the focus itself, yet the handlers are set on the
// box. Going in, typing and going out must give one gain and one loss, with nothing extra from
// inside.
TEST(DateCombo, FocusEventsComeFromTheBoxAsAWhole) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* box = new DateCombo(&window);
    layout->addWidget(before);
    layout->addWidget(box);
    QStringList log;
    FocusEvents::onGotFocus(box, [&] { log << "got"; });
    FocusEvents::onLostFocus(box, [&] { log << "lost"; });
    before->setFocus();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(before, Qt::Key_Tab);
    // Sent to the widget that has the focus, whichever part of the box that is, as a user's keys
    // would be.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1/2/2000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // Clicks the inner line edit directly; the gain must still be reported by the box, which makes
    // the third entry of the log.
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(box->text(), QStringLiteral("1/2/2000"));
    EXPECT_EQ(log, QStringList({"got", "lost", "got"}));
}

} // namespace
