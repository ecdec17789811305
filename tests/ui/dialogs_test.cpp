#include "platform/runtime/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "support/qt_printers.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Runs `inspect` on the modal window of type T as soon as it is open (the Qt dialogs block in exec()).
template <typename T> void whenOpen(std::function<void(T*)> inspect) {
    // Call this before the blocking call, once for each dialog. The timer is served by the event
    // loop that the dialog runs in exec(), so it looks every 10 ms until the active modal window
    // is a T; a modal window of another type is left alone.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, inspect] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before the inspector runs, so a nested event loop in there cannot start it a
            // second time. The timer is deleted later because this lambda is running from its own
            // signal.
            timer->stop();
            timer->deleteLater();
            inspect(dialog);
        }
    });
    timer->start();
}

// Googletest builds a new fixture for each test, so each starts with its own service. The tests
// call it through this pointer and not through Dialogs::instance().
struct QtDialogsTest : ::testing::Test {
    std::unique_ptr<Dialogs> qt = makeQtDialogs();
};

TEST(QtNameFilters, WindowsFilterBecomesQtNameFilters) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    // The filter is read as pairs of description and patterns. "Report|*.rpt|Dangling" has three
    // parts, so the last description has no patterns and is dropped. Semicolons become blanks and
    // "*.*" becomes "*". Patterns in a description are folded in only if they equal the real ones:
    // "Old (*.txt)" with *.rpt keeps its text and gets " (*.rpt)" added.
    const Case cases[] = {
        {"", {}},
        {"Pictures|*.bmp;*.jpg|All files|*.*", {"Pictures (*.bmp *.jpg)", "All files (*)"}},
        {"Report|*.rpt|Dangling", {"Report (*.rpt)"}},
        // The program's descriptions name their patterns already: shown once, in the form Qt filters by.
        {"Text Files (*.txt)|*.txt|All Files (*.*)|*.*", {"Text Files (*.txt)", "All Files (*)"}},
        {"Report Files (*.rpt)|*.rpt", {"Report Files (*.rpt)"}},
        {"Pictures (*.bmp;*.jpg)|*.bmp;*.jpg", {"Pictures (*.bmp *.jpg)"}},
        {"Old (*.txt)|*.rpt", {"Old (*.txt) (*.rpt)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

TEST_F(QtDialogsTest, MessageBoxShowsExactTextTitleButtonsAndIcon) {
    struct Case {
        MsgButtons buttons;
        MsgIcon icon;
        QString title;
        QMessageBox::StandardButton press;
        QMessageBox::StandardButtons expectedButtons;
        QMessageBox::Icon expectedIcon;
        QString expectedTitle;
        MsgResult expected;
    };
    // The first case leaves the title empty and expects "Numora". The two YesNo cases press
    // different buttons, so a fixed result could not pass both.
    const Case cases[] = {
        {MsgButtons::OK,
         MsgIcon::None,
         {},
         QMessageBox::Ok,
         QMessageBox::Ok,
         QMessageBox::NoIcon,
         "Numora",
         MsgResult::OK},
        {MsgButtons::YesNo, MsgIcon::Exclamation, "Locked Record", QMessageBox::Yes, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Warning, "Locked Record", MsgResult::Yes},
        {MsgButtons::YesNo, MsgIcon::Stop, "Delete", QMessageBox::No, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Critical, "Delete", MsgResult::No},
    };
    // Two blanks after the full stop and markup-like text must reach the box unchanged.
    const QString text = QStringLiteral("Could not save <b>1</b>.  Try again?");
    for (const Case& c : cases) {
        // Set by the inspector and checked after the call, so a box that was answered without ever
        // being inspected does not pass. The lambda may capture locals by reference because
        // messageBox() returns only after the box is closed.
        bool seen = false;
        whenOpen<QMessageBox>([&](QMessageBox* box) {
            seen = true;
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->windowTitle(), c.expectedTitle);
            EXPECT_EQ(box->standardButtons(), c.expectedButtons);
            EXPECT_EQ(box->icon(), c.expectedIcon);
            // Clicking a standard button ends the box's exec(), and the result of messageBox()
            // comes from the button pressed.
            box->button(c.press)->click();
        });
        EXPECT_EQ(qt->messageBox(text, c.buttons, c.icon, c.title), c.expected);
        EXPECT_TRUE(seen);
    }
}

TEST_F(QtDialogsTest, InputBoxGivesTheTextOrEmptyOnCancel) {
    // The preset "1" is replaced by "3" before accepting, so the result must come from the edited
    // field and not from the default passed in.
    whenOpen<QInputDialog>([](QInputDialog* dialog) {
        EXPECT_EQ(dialog->labelText(), "Quantity sold:");
        EXPECT_EQ(dialog->windowTitle(), "Numora");
        EXPECT_EQ(dialog->textValue(), "1");
        dialog->setTextValue("3");
        dialog->accept();
    });
    EXPECT_EQ(qt->inputBox("Quantity sold:", {}, "1"), "3");

    // Rejecting must not hand back the default "1". The comparison below accepts a null as well as
    // an empty string, since QString treats the two as equal.
    whenOpen<QInputDialog>([](QInputDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Sell");
        dialog->reject();
    });
    EXPECT_EQ(qt->inputBox("Quantity sold:", "Sell", "1"), QString());
}

TEST_F(QtDialogsTest, SaveFileDialogTakesFilterAndNameAndGivesTheChoice) {
    QTemporaryDir dir;
    FileDialogRequest request;
    request.title = "Save Report";
    request.filter = "Text|*.txt|HTML|*.htm;*.html";
    // Filter numbers count from 1, so 2 selects the HTML entry, as the check on
    // selectedNameFilter() shows.
    request.filterIndex = 2;
    request.initialDir = dir.path();
    request.fileName = "report.htm";
    whenOpen<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Save Report");
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Text (*.txt)", "HTML (*.htm *.html)"}));
        EXPECT_EQ(dialog->selectedNameFilter(), "HTML (*.htm *.html)");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The choice moves from the second filter to the first and from report.htm to out.txt. The
        // request is both input and output: after the call its filterIndex must be 1 and its
        // fileName the full chosen path, the same path that saveFile() returns.
        dialog->selectNameFilter("Text (*.txt)");
        dialog->selectFile(dir.filePath("out.txt"));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it, QDialog's is public
    });
    EXPECT_EQ(qt->saveFile(request), dir.filePath("out.txt"));
    EXPECT_EQ(request.fileName, dir.filePath("out.txt"));
    EXPECT_EQ(request.filterIndex, 1);
}

TEST_F(QtDialogsTest, CancelRaisesOrGivesTheEmptyName) {
    FileDialogRequest request;
    request.filter = "All|*.*";
    // The request is used with its default cancelRaises here, which makes Cancel raise an error.
    whenOpen<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    try {
        qt->openFile(request);
        // Reached only if openFile() returns normally; without it a Cancel that raised nothing
        // would pass unnoticed.
        ADD_FAILURE() << "Cancel raised nothing";
    } catch (const RuntimeError& err) {
        EXPECT_EQ(err.number, Err::DialogCancelled);
    }

    // With raising switched off, the empty return value is what tells the caller of a Cancel, even
    // though the request already holds a name.
    request.cancelRaises = false;
    request.fileName = "kept.txt";
    whenOpen<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(qt->openFile(request), QString());
}

TEST(Dialogs, InstallReplacesTheServiceAndGivesTheOldOneBack) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    // Kept because install() takes over the ownership; the address is needed afterwards to
    // recognise the service.
    ScriptedDialogs* raw = scripted.get();
    std::unique_ptr<Dialogs> previous = Dialogs::install(std::move(scripted));
    EXPECT_EQ(&Dialogs::instance(), raw);
    // Puts the earlier service back for the tests that follow. The scripted one comes back in
    // `back` and is destroyed with it.
    std::unique_ptr<Dialogs> back = Dialogs::install(std::move(previous));
    EXPECT_EQ(back.get(), raw);
}

TEST(HourglassCursor, RestoredOnEveryWayOut) {
    // The test counts on starting without an override cursor; one left over would make the last
    // check meaningless.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        HourglassCursor outer;
        try {
            // Qt stacks override cursors. The error unwinds this scope, which must take off only
            // the inner cursor, so the wait cursor of `outer` is still there after the catch.
            HourglassCursor inner;
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            raiseError(Err::CouldNotUpdate);
        } catch (const RuntimeError&) {
        }
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Records the reason of each focus gain, to see that the keystroke moves the focus as a user's Tab.
class ReasonEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Starts as a value that differs from the expected Tab reason, so a control that never got the
    // focus fails the check.
    Qt::FocusReason lastReason = Qt::NoFocusReason;

protected:
    void focusInEvent(QFocusEvent* event) override {
        lastReason = event->reason();
        // The base class must still see the event, or the edit would miss its own focus handling.
        QLineEdit::focusInEvent(event);
    }
};

TEST(SendTabKey, MovesTheFocusToTheNextControlWithTheTabReason) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Qt's default tab order follows the order of creation, so `second` is the next stop after
    // `first`.
    auto* first = new ReasonEdit(&window);
    auto* second = new ReasonEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QApplication::setActiveWindow(&window);
    // Without an active window there is no focus widget, and the checks below would say nothing
    // about the Tab key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), first);

    sendTabKey();
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(second->lastReason, Qt::TabFocusReason);
    EXPECT_EQ(first->text(), QString()); // the Tab is not typed into the control
}

// --- the scripted service of the tests ---

TEST(ScriptedDialogs, GivesScriptedAnswersInOrder) {
    // While the scope lives, Dialogs::instance() gives the scripted service, so the calls below
    // meet the expectations queued here, in the same order.
    ScriptedDialogsScope d;
    d->expectMessage("Delete this coin?", MsgButtons::YesNo).answer(MsgResult::Yes);
    // The title is expected as "Numora" while the call below passes an empty one: the script
    // compares the title that would be shown.
    d->expectInput("Quantity sold:", "Numora", QString("1")).answer("2");
    d->expectSaveFile().title("Save").filter("Text|*.txt").answer("/tmp/x.txt", 1);
    d->expectOpenFile().cancel();

    Dialogs& dialogs = Dialogs::instance();
    EXPECT_EQ(dialogs.messageBox("Delete this coin?", MsgButtons::YesNo), MsgResult::Yes);
    EXPECT_EQ(dialogs.inputBox("Quantity sold:", {}, "1"), "2");
    FileDialogRequest save;
    save.title = "Save";
    save.filter = "Text|*.txt";
    // Starts at 0 so that the 1 given with the scripted answer can be seen to be written back.
    save.filterIndex = 0;
    EXPECT_EQ(dialogs.saveFile(save), "/tmp/x.txt");
    EXPECT_EQ(save.filterIndex, 1);
    FileDialogRequest open;
    // The scripted cancel follows the request's default, as the real dialog does, and raises an
    // error.
    EXPECT_THROW(dialogs.openFile(open), RuntimeError);
    dialogs.beep();
    dialogs.beep();
    // Beeps need no expectation; they are only counted.
    EXPECT_EQ(d->beeps(), 2);
    EXPECT_TRUE(d->allShown());
}

// EXPECT_NONFATAL_FAILURE catches the failures of its block and passes only if there is exactly
// one, containing the given text. Each block therefore differs from its script in a single point
// and has a scope of its own, which ends inside the block.
TEST(ScriptedDialogs, FailsOnDifferencesUnexpectedDialogsAndUnmetExpectations) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogsScope d;
            d->expectMessage("Saved.").answer(MsgResult::OK);
            Dialogs::instance().messageBox("Saved!");
        },
        "message text differs");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogsScope d;
            d->expectMessage("Saved.", MsgButtons::OK, MsgIcon::None, "Numora");
            Dialogs::instance().messageBox("Saved.", MsgButtons::OK, MsgIcon::Exclamation);
        },
        "message icon differs");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogsScope d;
            d->expectMessage("Saved.");
            Dialogs::instance().messageBox("Saved.", MsgButtons::OK, MsgIcon::None, "Other");
        },
        "message title differs");
    // An unscripted box reports its failure and still returns an answer, No for YesNo. If the
    // answer were different, the inner check would add a second failure and the outer one would
    // not hold.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogsScope d;
            EXPECT_EQ(Dialogs::instance().messageBox("Really?", MsgButtons::YesNo), MsgResult::No);
        },
        "unexpected message box");
    // Nothing is called here; the failure comes when the scope ends with its expectation still
    // open.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogsScope d;
            d->expectMessage("Never");
        },
        "never shown");
}

} // namespace
