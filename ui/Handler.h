#pragma once
// Binds a control's signal to a window's handler method so that a run-time
// error escaping the handler ends only that handler and shows the box for
// unhandled errors, as every event handler of the programs expects.

#include "Dialogs.h"

#include <QObject>

#include <functional>
#include <type_traits>

namespace ui {

// The method receives the signal's arguments when it takes them, else none:
//   connectGuarded(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
template <typename Sender, typename Signal, typename Window, typename Method>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Window* window,
                                       Method method) {
    return QObject::connect(sender, signal, window, [window, method](auto... args) {
        guarded(window, [&] {
            if constexpr (std::is_invocable_v<Method, Window*, decltype(args)...>)
                std::invoke(method, window, args...);
            else
                std::invoke(method, window);
        });
    });
}

} // namespace ui
