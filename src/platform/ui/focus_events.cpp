#include "platform/ui/focus_events.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace {

// Focus that comes or goes with the window's activation, or with a popup or the menu bar, is no move
// between the window's controls.
bool movesBetweenControls(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason && reason != Qt::NoFocusReason;
}

// Which control of one window holds the focus as the handlers see it. Kept per window rather than per
// control: when a LostFocus handler opens a message box, the control that Qt has already given the
// focus gets it back with the reactivation, and that must not count as its GotFocus (the real one, if
// the focus stays there, follows when Qt delivers the move itself).
class WindowFocus : public QObject {
public:
    explicit WindowFocus(QWidget* window) : QObject(window) {
        setObjectName(QStringLiteral("numora_window_focus"));
        window->installEventFilter(this);
    }

    static WindowFocus* of(QWidget* window) {
        if (auto* existing =
                window->findChild<WindowFocus*>(QStringLiteral("numora_window_focus"), Qt::FindDirectChildrenOnly))
            return existing;
        return new WindowFocus(window);
    }

    QPointer<QWidget> current; // the control whose GotFocus ran last and whose LostFocus has not run
    bool started = false;      // a control of the window has had the focus since the window was shown
    int leaving = 0;           // LostFocus handlers running (they may open message boxes)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Hide) {
            current = nullptr;
            started = false;
        }
        return false;
    }
};

class ControlFocus : public QObject {
public:
    explicit ControlFocus(QWidget* control) : QObject(control), m_control(control) {
        setObjectName(QStringLiteral("numora_control_focus"));
        control->installEventFilter(this);
    }

    static ControlFocus* of(QWidget* control) {
        if (auto* existing =
                control->findChild<ControlFocus*>(QStringLiteral("numora_control_focus"), Qt::FindDirectChildrenOnly))
            return existing;
        return new ControlFocus(control);
    }

    std::vector<std::function<void()>> got;
    std::vector<std::function<void()>> lost;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_control)
            return false;
        if (event->type() == QEvent::FocusIn) {
            const QPointer<QWidget> control(m_control);
            focusIn(static_cast<QFocusEvent*>(event)->reason());
            // A GotFocus handler that passed the focus on: the control has already lost it again, so it
            // must not go on to act as focused (a line edit would select its text and leave its caret
            // blinking in a box that has no focus).
            return !control || !control->hasFocus();
        }
        if (event->type() == QEvent::FocusOut)
            focusOut(static_cast<QFocusEvent*>(event)->reason());
        return false;
    }

private:
    void focusIn(Qt::FocusReason reason) {
        WindowFocus* window = WindowFocus::of(m_control->window());
        if (window->current == m_control)
            return;
        // The first focus after the window is shown comes with its activation and counts as a move. So
        // does one that comes with the activation while no control holds the focus and no LostFocus
        // handler is running: a handler's message box took the activation and the focus that the handler
        // gave meanwhile (to the refused box) is only delivered once the window is active again, which
        // the window system may do after the handler has returned.
        if (!movesBetweenControls(reason) && window->started && (window->current || window->leaving > 0))
            return;
        window->started = true;
        window->current = m_control;
        run(got);
    }

    void focusOut(Qt::FocusReason reason) {
        if (!movesBetweenControls(reason))
            return;
        WindowFocus* window = WindowFocus::of(m_control->window());
        if (window->current != m_control)
            return;
        window->current = nullptr;
        ++window->leaving;
        const QPointer<WindowFocus> guard(window);
        run(lost);
        if (guard)
            --window->leaving;
    }

    void run(const std::vector<std::function<void()>>& handlers) {
        // A handler may add handlers or even delete the control; work on a copy and stop if it is gone.
        QPointer<QObject> alive(this);
        const auto copy = handlers;
        for (const auto& handler : copy) {
            handler();
            if (!alive)
                return;
        }
    }

    QWidget* m_control;
};

class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QWidget* control, std::function<void(int, int)> handler)
        : QObject(control), m_control(control), m_handler(std::move(handler)) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_control && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Tab and back-tab move the focus before any control sees them: they raise no KeyDown.
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            int shift = 0;
            if (key->modifiers() & Qt::ShiftModifier)
                shift |= 1;
            if (key->modifiers() & Qt::ControlModifier)
                shift |= 2;
            if (key->modifiers() & Qt::AltModifier)
                shift |= 4;
            // Every key raises KeyDown, also one without a code in our table (it comes with 0).
            m_handler(KeyEvents::platformKeyCode(key->key()), shift);
        }
        return false;
    }

private:
    QWidget* m_control;
    std::function<void(int, int)> m_handler;
};

} // namespace

namespace FocusEvents {

void onGotFocus(QWidget* control, std::function<void()> handler) {
    ControlFocus::of(control)->got.push_back(std::move(handler));
}

void onLostFocus(QWidget* control, std::function<void()> handler) {
    ControlFocus::of(control)->lost.push_back(std::move(handler));
}

} // namespace FocusEvents

namespace KeyEvents {

int platformKeyCode(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    // The punctuation keys of a US keyboard, shifted or not.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        return 0;
    }
}

void onKeyDown(QWidget* control, std::function<void(int keyCode, int shift)> handler) {
    new KeyDownFilter(control, std::move(handler)); // owned by the control
}

} // namespace KeyEvents
