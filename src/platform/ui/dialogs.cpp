/*
 * Shows the program's message boxes, input boxes and file dialogs through a replaceable service,
 * and adds two small helpers for the wait cursor and a simulated Tab key. Callers reach the
 * service through Dialogs::instance(), which creates the Qt version on first use unless install()
 * has put another in the shared slot. File dialogs turn the request's filter text into Qt's form
 * with qtNameFilters and write the user's choice back into the request.
 */
#include "platform/ui/dialogs.h"

#include "platform/runtime/runtime_error.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

namespace {

// Serves message and input boxes; file dialogs pass request.title on unchanged.
QString effectiveTitle(const QString& title) {
    return title.isEmpty() ? applicationTitle() : title;
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

class QtDialogs : public Dialogs {
public:
    MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override {
        QMessageBox box(qtIcon(icon), effectiveTitle(title), text, QMessageBox::NoButton, QApplication::activeWindow());
        // Plain text: the program's messages hold file names and user input that must not be read as markup.
        box.setTextFormat(Qt::PlainText);
        if (buttons == MsgButtons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // Enter answers Yes, while Escape or closing the window answers No. Both calls refer
            // to buttons already in the box, so they must follow setStandardButtons.
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        const int result = box.exec();
        if (buttons == MsgButtons::YesNo)
            return result == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
        // With a single OK button the result is not looked at: closing the box also counts as OK.
        return MsgResult::OK;
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), effectiveTitle(title), prompt,
                                                   QLineEdit::Normal, defaultText, &ok);
        // A caller testing for empty text cannot tell Cancel from OK on an empty field.
        return ok ? text : QString();
    }

    QString openFile(FileDialogRequest& request) override { return run(request, QFileDialog::AcceptOpen); }
    QString saveFile(FileDialogRequest& request) override { return run(request, QFileDialog::AcceptSave); }

    void beep() override { QApplication::beep(); }

private:
    // Shared by openFile and saveFile. The request is changed only after the user accepts, so a
    // cancelled dialog leaves its name and filter index as they were.
    static QString run(FileDialogRequest& request, QFileDialog::AcceptMode mode) {
        QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialDir);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        const QStringList filters = qtNameFilters(request.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex counts from 1, so 2 selects filters.at(1). An index outside the list is
            // ignored and the dialog keeps its own initial choice.
            if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
                dialog.selectNameFilter(filters.at(request.filterIndex - 1));
        }
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            if (request.cancelRaises)
                raiseError(Err::DialogCancelled);
            return {};
        }
        request.fileName = dialog.selectedFiles().constFirst();
        // Gives -1 when there are no filters, and filterIndex then stays as it was.
        const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
        if (chosen >= 0)
            request.filterIndex = int(chosen) + 1;
        return request.fileName;
    }
};

// Holds the single service in use, empty until the first instance() or install(). Returning a
// reference lets both of them replace the content.
std::unique_ptr<Dialogs>& current() {
    static std::unique_ptr<Dialogs> dialogs;
    return dialogs;
}

} // namespace

Dialogs& Dialogs::instance() {
    auto& dialogs = current();
    if (!dialogs)
        dialogs = makeQtDialogs();
    return *dialogs;
}

// The old service is moved out before the assignment, which would otherwise destroy it. The result
// is null if none existed yet; installing null makes the next instance() create a fresh Qt
// service. A reference obtained earlier from instance() lives only as long as the returned pointer
// keeps its object.
std::unique_ptr<Dialogs> Dialogs::install(std::unique_ptr<Dialogs> dialogs) {
    std::unique_ptr<Dialogs> previous = std::move(current());
    current() = std::move(dialogs);
    return previous;
}

std::unique_ptr<Dialogs> makeQtDialogs() {
    return std::make_unique<QtDialogs>();
}

QString applicationTitle() {
    return QStringLiteral("Numora");
}

// Each complete pair yields exactly one entry, which keeps the list in step with the 1-based
// filterIndex. "Text Files (*.txt)|*.txt|All|*.*" gives "Text Files (*.txt)" and "All (*)".
QStringList qtNameFilters(const QString& filter) {
    QStringList result;
    if (filter.isEmpty())
        return result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A description without its pattern (an odd count) has nothing to filter with and is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // Two lists are kept because a description repeats the patterns as typed: "All Files
        // (*.*)" is matched against "*.*", though Qt is given "*".
        QStringList written;
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString p = pattern.trimmed();
            written << p;
            patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // A description that names its own patterns ("Text Files (*.txt)") would show them twice once Qt's
        // own list is added, and Qt filters only by a list separated by blanks: the list is written once.
        for (const QChar separator : {QLatin1Char(';'), QLatin1Char(' ')}) {
            const QString named = QLatin1Char('(') + written.join(separator) + QLatin1Char(')');
            // With no patterns written, named would be "()" and could cut a description that ends
            // that way.
            if (!written.isEmpty() && description.endsWith(named)) {
                description = description.chopped(named.size()).trimmed();
                break;
            }
        }
        result << description + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

// Qt keeps override cursors on a stack, so these objects can be nested: each one pushes a cursor
// and its destructor pops one.
HourglassCursor::HourglassCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassCursor::~HourglassCursor() {
    QApplication::restoreOverrideCursor();
}

void sendTabKey() {
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    // Sent at once through the application, so the focus has moved (with the Tab reason, raising the
    // focus events a user's Tab raises) when this returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(target, &press);
    // Focus is read again because the press may have moved it. The release goes to the newly
    // focused widget, as with a real keyboard, or to the old one if nothing has focus now.
    QWidget* now = QApplication::focusWidget();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(now ? now : target, &release);
}
