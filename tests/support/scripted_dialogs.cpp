/*
 * Plays the user in tests by answering dialogs from a queue of expectations. The expect methods
 * append an entry and return a small handle that fills in the answer; when the program opens a
 * dialog, next() takes the front entry, the details are compared, the entry's action runs and the
 * scripted answer goes back. Differences are reported as non-fatal test failures, so the program
 * under test keeps running. ScriptedDialogsScope swaps this service in, and on its way out
 * verifies the queue and restores the former service.
 */
#include "scripted_dialogs.h"

#include "platform/runtime/runtime_error.h"

#include <gtest/gtest.h>

namespace {

const char* kindName(ScriptedDialogs::Kind kind) {
    switch (kind) {
    case ScriptedDialogs::Kind::Message:
        return "message box";
    case ScriptedDialogs::Kind::Input:
        return "input box";
    case ScriptedDialogs::Kind::OpenFile:
        return "open-file dialog";
    case ScriptedDialogs::Kind::SaveFile:
        return "save-file dialog";
    }
    return "dialog";
}

const char* buttonsName(MsgButtons buttons) {
    return buttons == MsgButtons::YesNo ? "Yes/No" : "OK";
}

const char* iconName(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Stop:
        return "stop";
    case MsgIcon::Exclamation:
        return "exclamation";
    case MsgIcon::None:
        break;
    }
    return "none";
}

// An empty title stands for the application title, so both spellings compare equal to an
// expectation that uses the default.
QString shownTitle(const QString& title) {
    return title.isEmpty() ? applicationTitle() : title;
}

// ADD_FAILURE() does not end the test, so one dialog can report several differences at once. T
// must support both == and output to a stream, which is why enum values are turned into names and
// QStrings into std::string first.
template <typename T> void checkEqual(const char* what, const T& expected, const T& actual, const QString& where) {
    if (!(expected == actual))
        ADD_FAILURE() << what << " differs (dialog expected at " << where.toStdString() << ")\n  expected: \""
                      << expected << "\"\n  actual:   \"" << actual << "\"";
}

void checkText(const char* what, const QString& expected, const QString& actual, const QString& where) {
    checkEqual(what, expected.toStdString(), actual.toStdString(), where);
}

} // namespace

// Returns the handle so that answer() can follow in the same statement; answer() returns nothing
// and so closes the chain.
ScriptedDialogs::Message& ScriptedDialogs::Message::then(std::function<void()> action) {
    m_e.action = std::move(action);
    return *this;
}

void ScriptedDialogs::Message::answer(MsgResult result) {
    m_e.result = result;
}

ScriptedDialogs::Input& ScriptedDialogs::Input::then(std::function<void()> action) {
    m_e.action = std::move(action);
    return *this;
}

// Clears the cancelled flag that add() sets for inputs; without that the text would be dropped by
// inputBox().
void ScriptedDialogs::Input::answer(const QString& text) {
    m_e.answerText = text;
    m_e.cancelled = false;
}

void ScriptedDialogs::Input::cancel() {
    m_e.answerText.clear();
    m_e.cancelled = true;
}

ScriptedDialogs::File& ScriptedDialogs::File::title(const QString& title) {
    m_e.title = title;
    return *this;
}

ScriptedDialogs::File& ScriptedDialogs::File::fileName(const QString& proposed) {
    m_e.fileName = proposed;
    return *this;
}

ScriptedDialogs::File& ScriptedDialogs::File::filter(const QString& filter) {
    m_e.filter = filter;
    return *this;
}

ScriptedDialogs::File& ScriptedDialogs::File::filterIndex(int index) {
    m_e.filterIndex = index;
    return *this;
}

ScriptedDialogs::File& ScriptedDialogs::File::then(std::function<void()> action) {
    m_e.action = std::move(action);
    return *this;
}

// An index of 0 keeps the filter index of the request; a positive one replaces it.
void ScriptedDialogs::File::answer(const QString& path, int chosenFilterIndex) {
    m_e.answerText = path;
    m_e.chosenFilterIndex = chosenFilterIndex;
    m_e.cancelled = false;
}

void ScriptedDialogs::File::cancel() {
    m_e.answerText.clear();
    m_e.cancelled = true;
}

ScriptedDialogs::Expectation& ScriptedDialogs::add(Kind kind, const std::source_location& where) {
    // The handles keep a reference to this entry. A deque leaves references to its elements intact
    // when more are appended at the end, so a handle stays usable until its entry is taken from
    // the queue or cleared by verify().
    Expectation& e = m_expected.emplace_back();
    e.kind = kind;
    // The location comes from a default argument evaluated at the call, so failures name the line
    // of the test that queued the dialog.
    e.where = QString::fromUtf8(where.file_name()) + QLatin1Char(':') + QString::number(where.line());
    // Unanswered file dialogs and inputs behave as cancelled.
    e.cancelled = kind != Kind::Message;
    return e;
}

ScriptedDialogs::Message ScriptedDialogs::expectMessage(const QString& text, MsgButtons buttons, MsgIcon icon,
                                                        const QString& title, std::source_location where) {
    Expectation& e = add(Kind::Message, where);
    e.text = text;
    e.buttons = buttons;
    e.icon = icon;
    e.title = title;
    e.result = buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::OK;
    return Message(e);
}

ScriptedDialogs::Input ScriptedDialogs::expectInput(const QString& prompt, const QString& title,
                                                    const std::optional<QString>& defaultText,
                                                    std::source_location where) {
    Expectation& e = add(Kind::Input, where);
    e.text = prompt;
    e.title = title;
    e.defaultText = defaultText;
    return Input(e);
}

// Only the properties set through the returned handle are compared later; an expectation with none
// of them accepts any open-file request.
ScriptedDialogs::File ScriptedDialogs::expectOpenFile(std::source_location where) {
    return File(add(Kind::OpenFile, where));
}

ScriptedDialogs::File ScriptedDialogs::expectSaveFile(std::source_location where) {
    return File(add(Kind::SaveFile, where));
}

// Takes the front expectation and returns it if the kind matches. With an empty queue or another
// kind it records a failure and returns nothing, and the caller answers as for a cancel.
std::optional<ScriptedDialogs::Expectation> ScriptedDialogs::next(Kind kind, const QString& shown) {
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": \"" << shown.toStdString() << "\"";
        return std::nullopt;
    }
    // The entry is moved out and removed before the kind is compared, so a mismatch uses it up
    // too. Owning a copy also lets its action open a further dialog, which then finds the next
    // entry at the front.
    Expectation e = std::move(m_expected.front());
    m_expected.pop_front();
    if (e.kind != kind) {
        ADD_FAILURE() << "a " << kindName(kind) << " (\"" << shown.toStdString() << "\") came where a "
                      << kindName(e.kind) << " (\"" << e.text.toStdString() << "\") was expected at "
                      << e.where.toStdString();
        return std::nullopt;
    }
    return e;
}

MsgResult ScriptedDialogs::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    // Recorded before the matching, so messages() also lists boxes nobody expected.
    m_messages << text;
    const MsgResult unexpected = buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::OK;
    std::optional<Expectation> e = next(Kind::Message, text);
    if (!e)
        return unexpected;
    checkText("message text", e->text, text, e->where);
    checkEqual("message buttons", std::string(buttonsName(e->buttons)), std::string(buttonsName(buttons)), e->where);
    checkEqual("message icon", std::string(iconName(e->icon)), std::string(iconName(icon)), e->where);
    checkText("message title", e->title.value_or(applicationTitle()), shownTitle(title), e->where);
    // Runs after the checks and before the answer is returned, as if the user did something while
    // the box was open.
    if (e->action)
        e->action();
    // With Yes/No any result except OK fits; with a plain OK box only OK does. Scripting Yes for
    // an OK box therefore fails the test and returns OK.
    const bool fits = buttons == MsgButtons::YesNo ? e->result != MsgResult::OK : e->result == MsgResult::OK;
    if (!fits) {
        ADD_FAILURE() << "the scripted answer does not fit the buttons " << buttonsName(buttons) << " at "
                      << e->where.toStdString();
        return unexpected;
    }
    return e->result;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    std::optional<Expectation> e = next(Kind::Input, prompt);
    if (!e)
        return {};
    checkText("input prompt", e->text, prompt, e->where);
    checkText("input title", e->title.value_or(applicationTitle()), shownTitle(title), e->where);
    if (e->defaultText)
        checkText("input default", *e->defaultText, defaultText, e->where);
    if (e->action)
        e->action();
    // A cancel gives a null QString, and so does an expectation whose answer() was never called.
    return e->cancelled ? QString() : e->answerText;
}

// Shared by both file dialogs. The request carries values both ways: its fields are compared with
// the expectation first, and only an accepted answer writes the chosen path and filter index back.
QString ScriptedDialogs::file(Kind kind, FileDialogRequest& request) {
    std::optional<Expectation> e = next(kind, request.title);
    if (e) {
        if (e->title)
            checkText("file dialog title", *e->title, request.title, e->where);
        if (e->fileName)
            checkText("file dialog's proposed name", *e->fileName, request.fileName, e->where);
        if (e->filter)
            checkText("file dialog filter", *e->filter, request.filter, e->where);
        if (e->filterIndex)
            checkEqual("file dialog filter index", *e->filterIndex, request.filterIndex, e->where);
        if (e->action)
            e->action();
    }
    // A missing expectation, one of the wrong kind and a scripted cancel all end here. Depending
    // on the request, the caller sees an exception or an empty path; the request is left as it
    // was.
    if (!e || e->cancelled) {
        if (request.cancelRaises)
            raiseError(Err::DialogCancelled);
        return {};
    }
    request.fileName = e->answerText;
    if (e->chosenFilterIndex > 0)
        request.filterIndex = e->chosenFilterIndex;
    return request.fileName;
}

QString ScriptedDialogs::openFile(FileDialogRequest& request) {
    return file(Kind::OpenFile, request);
}

QString ScriptedDialogs::saveFile(FileDialogRequest& request) {
    return file(Kind::SaveFile, request);
}

void ScriptedDialogs::verify() {
    for (const Expectation& e : m_expected)
        ADD_FAILURE() << "expected " << kindName(e.kind) << " never shown: \"" << e.text.toStdString() << "\" ("
                      << e.where.toStdString() << ")";
    // Emptying the queue keeps a second verify() from reporting the same entries again.
    m_expected.clear();
}

ScriptedDialogsScope::ScriptedDialogsScope() {
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The plain pointer is taken before ownership moves to the Dialogs service, as the unique_ptr
    // is empty afterwards.
    m_dialogs = dialogs.get();
    m_previous = Dialogs::install(std::move(dialogs));
}

ScriptedDialogsScope::~ScriptedDialogsScope() {
    // Has to come before the swap: the installed service owns the object, so m_dialogs must not be
    // used once another one takes its place.
    m_dialogs->verify();
    // The previous service may be none (the Qt one is then made again on first use).
    Dialogs::install(std::move(m_previous));
}
