#pragma once

#include "platform/ui/dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>

// The Dialogs service of the tests: each dialog the program opens must have been expected, in order;
// its text, buttons, icon and title are checked (a GoogleTest failure on a difference) and the scripted
// answer is given. A dialog nobody expected fails the test and is answered like a cancel (OK, No, the
// empty text, a cancelled file dialog). Expectations left unmet fail the test at verify().
//
//   ScriptedDialogsScope dialogs;
//   dialogs->expectMessage("Delete this coin?", MsgButtons::YesNo).answer(MsgResult::Yes);
//   dialogs->expectSaveFile().filter("Text|*.txt").answer("/tmp/x.txt");
//   ... run the window ...
//   EXPECT_EQ(dialogs->beeps(), 1);
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile };

    struct Expectation {
        Kind kind = Kind::Message;
        QString text; // message text or input prompt
        MsgButtons buttons = MsgButtons::OK;
        MsgIcon icon = MsgIcon::None;
        std::optional<QString> title;       // always checked for messages and inputs ("Numora" by default)
        std::optional<QString> defaultText; // inputs
        std::optional<QString> fileName;    // file dialogs: the proposed name, when checked
        std::optional<QString> filter;
        std::optional<int> filterIndex;
        MsgResult result = MsgResult::OK;
        QString answerText; // input text or chosen path
        bool cancelled = false;
        int chosenFilterIndex = 0;    // 0: leave the request's index
        std::function<void()> action; // runs while the dialog is "open", before the answer
        QString where;                // for failure messages
    };

    class Message {
    public:
        explicit Message(Expectation& e) : m_e(e) {}
        Message& then(std::function<void()> action);
        void answer(MsgResult result);

    private:
        Expectation& m_e;
    };

    class Input {
    public:
        explicit Input(Expectation& e) : m_e(e) {}
        Input& then(std::function<void()> action);
        void answer(const QString& text);
        void cancel(); // the empty text

    private:
        Expectation& m_e;
    };

    class File {
    public:
        explicit File(Expectation& e) : m_e(e) {}
        File& title(const QString& title);
        File& fileName(const QString& proposed);
        File& filter(const QString& filter);
        File& filterIndex(int index);
        File& then(std::function<void()> action);
        void answer(const QString& path, int chosenFilterIndex = 0);
        void cancel();

    private:
        Expectation& m_e;
    };

    // A message box; the answer defaults to OK (or No for Yes/No) if answer() is not called.
    Message expectMessage(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                          const QString& title = applicationTitle(),
                          std::source_location where = std::source_location::current());
    Input expectInput(const QString& prompt, const QString& title = applicationTitle(),
                      const std::optional<QString>& defaultText = std::nullopt,
                      std::source_location where = std::source_location::current());
    File expectOpenFile(std::source_location where = std::source_location::current());
    File expectSaveFile(std::source_location where = std::source_location::current());

    int beeps() const { return m_beeps; }
    // Texts of every message box shown so far, in order (expected or not).
    const QStringList& messages() const { return m_messages; }
    bool allShown() const { return m_expected.empty(); }
    // Fails the test for every expectation not met, then forgets them.
    void verify();

    MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(FileDialogRequest& request) override;
    QString saveFile(FileDialogRequest& request) override;
    void beep() override { ++m_beeps; }

private:
    Expectation& add(Kind kind, const std::source_location& where);
    std::optional<Expectation> next(Kind kind, const QString& shown);
    QString file(Kind kind, FileDialogRequest& request);

    std::deque<Expectation> m_expected;
    QStringList m_messages;
    int m_beeps = 0;
};

// Installs a ScriptedDialogs for its lifetime; verifies it and puts the previous service back at the end.
class ScriptedDialogsScope {
public:
    ScriptedDialogsScope();
    ~ScriptedDialogsScope();
    ScriptedDialogsScope(const ScriptedDialogsScope&) = delete;
    ScriptedDialogsScope& operator=(const ScriptedDialogsScope&) = delete;

    ScriptedDialogs& dialogs() { return *m_dialogs; }
    ScriptedDialogs* operator->() { return m_dialogs; }

private:
    ScriptedDialogs* m_dialogs; // owned by the Dialogs service while installed
    std::unique_ptr<Dialogs> m_previous;
};
