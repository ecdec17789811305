#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

// Every message box, input box, file dialog and beep of the program goes through this service, so that
// tests can script the answers.
enum class MsgButtons { OK, YesNo };
enum class MsgIcon { None, Stop, Exclamation };
enum class MsgResult { OK, Yes, No };

struct FileDialogRequest {
    QString title;
    QString fileName;    // proposed name; the chosen name on return
    QString filter;      // "Description|pattern|Description|pattern"
    int filterIndex = 1; // 1-based; the chosen one on return
    QString initialDir;
    bool cancelRaises = true; // Cancel raises 32755 (true) or returns the empty name (false)
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Title empty: the application's title "Numora".
    virtual MsgResult messageBox(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                                 const QString& title = {}) = 0;
    // Cancel gives the empty text.
    virtual QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {}) = 0;
    // Return the chosen path (also left in request.fileName); on Cancel raise 32755 or return "".
    virtual QString openFile(FileDialogRequest& request) = 0;
    virtual QString saveFile(FileDialogRequest& request) = 0;
    virtual void beep() = 0;

    static Dialogs& instance();
    // Installs the service the program uses (the Qt one unless a test installs its own); returns the old one.
    static std::unique_ptr<Dialogs> install(std::unique_ptr<Dialogs> dialogs);
};

QString applicationTitle(); // "Numora"

// The name filters of Qt's file dialog for a filter written "Description|pattern|Description|pattern"
// (patterns separated by ";"). "*.*" becomes "*", which on Linux also matches names without a dot.
QStringList qtNameFilters(const QString& filter);

// The Qt version of the service: QMessageBox, QInputDialog and QFileDialog, parented to the active window.
std::unique_ptr<Dialogs> makeQtDialogs();

// The hourglass pointer for the lifetime of the object, restored on every way out.
class HourglassCursor {
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;
};

// One TAB keystroke sent to the focused widget (the focus moves on as if the user pressed Tab).
void sendTabKey();
