#pragma once
// Binds a control's event to a window's handler so that a run-time error
// escaping the handler ends only that handler and shows the box for
// unhandled errors, as every event handler of the programs expects. This is
// the one way the windows bind their control handlers.

#include "Dialogs.h"
#include "MouseMove.h"

#include <QAbstractButton>
#include <QAction>
#include <QObject>

#include <functional>
#include <type_traits>

namespace ui {

// Events that are not one plain signal of the control.
struct MenuChosenEvent {};
struct SelectedEvent {};
struct MouseMoveEvent {};
// A menu item was chosen. A check-mark item's handler decides about its own
// check mark: the menu's automatic toggle is taken back before it runs.
inline constexpr MenuChosenEvent MenuChosen{};
// A radio button became selected, by the user or by the program; a click on
// the button already selected runs nothing.
inline constexpr SelectedEvent Selected{};
// The mouse moved over the control, with or without a pressed button; the
// handler may take x and y in the control's coordinates.
inline constexpr MouseMoveEvent MouseMove{};

namespace detail {

// A method of the window or any callable; either receives the event's
// arguments when it takes them, else none.
template <typename Window, typename Handler, typename... Args>
void invokeHandler(Window* window, const Handler& handler, const Args&... args) {
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<const Handler&, Window*, const Args&...>)
            std::invoke(handler, window, args...);
        else
            std::invoke(handler, window);
    } else if constexpr (std::is_invocable_v<const Handler&, const Args&...>) {
        std::invoke(handler, args...);
    } else {
        std::invoke(handler);
    }
}

template <typename Window, typename Handler, typename... Args>
void runGuarded(Window* window, const Handler& handler, const Args&... args) {
    guarded(window, [&] { invokeHandler(window, handler, args...); });
}

} // namespace detail

//   connectGuarded(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
//   connectGuarded(Image1, &ui::ImageWidget::mouseDown, this, &TForm1::Image1MouseDown);
template <typename Sender, typename Signal, typename Window, typename Handler>
requires std::is_member_function_pointer_v<Signal> QMetaObject::Connection
connectGuarded(Sender* sender, Signal signal, Window* window, Handler handler) {
    return QObject::connect(sender, signal, window, [window, handler](auto... args) {
        detail::runGuarded(window, handler, args...);
    });
}

//   connectGuarded(Otevt1, ui::MenuChosen, this, &TForm1::Otevt1Click);
template <typename Window, typename Handler>
QMetaObject::Connection connectGuarded(QAction* item, MenuChosenEvent, Window* window,
                                       Handler handler) {
    return QObject::connect(item, &QAction::triggered, window, [item, window, handler] {
        if (item->isCheckable())
            item->setChecked(!item->isChecked());
        detail::runGuarded(window, handler);
    });
}

//   connectGuarded(RadioButton1, ui::Selected, this, &TForm1::RadioButton1Click);
template <typename Window, typename Handler>
QMetaObject::Connection connectGuarded(QAbstractButton* button, SelectedEvent, Window* window,
                                       Handler handler) {
    return QObject::connect(button, &QAbstractButton::toggled, window,
                            [window, handler](bool selected) {
                                if (selected)
                                    detail::runGuarded(window, handler);
                            });
}

//   connectGuarded(Label3, ui::MouseMove, this, &TForm2::Label3MouseMove);
template <typename Window, typename Handler>
void connectGuarded(QWidget* control, MouseMoveEvent, Window* window, Handler handler) {
    onMouseMove(control,
                [window, handler](int x, int y) { detail::runGuarded(window, handler, x, y); });
}

} // namespace ui
