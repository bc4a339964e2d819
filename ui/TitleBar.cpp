/*
 * Blanks the X11 name of top-level windows whose Qt title is empty, and reads back the name a
 * window has. An event filter on the application watches for the moments when Qt may have written
 * a name of its own, then overwrites the properties through Qt's own xcb connection. Without such
 * a connection, or before the native window exists, nothing is written and shownTitle gives
 * nullopt.
 */
#include "TitleBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

// Null without a QGuiApplication or when Qt runs on a platform other than X11; callers take that
// as nothing to do.
xcb_connection_t* x11Connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Waits for the server's reply, which the caller of xcb has to free. The 0 asks the server to
// create the atom if it does not exist yet.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t value = reply->atom;
    std::free(reply);
    return value;
}

void clearShownName(const QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    // internalWinId() is 0 until there is a native window; winId() would create one.
    if (!connection || !window.internalWinId())
        return;
    const auto id = xcb_window_t(window.internalWinId());
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    // Both properties are replaced by zero bytes of text, because a window manager may fall back
    // to WM_NAME when _NET_WM_NAME is of no use.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_NAME"),
                        utf8, 8, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, utf8, 8, 0,
                        nullptr);
    // xcb buffers requests, so without the flush the old name could stay visible until something
    // else is sent.
    xcb_flush(connection);
}

class EmptyTitleKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Qt has named the platform's window before it sends these.
        if (type == QEvent::WindowTitleChange || type == QEvent::Show ||
            type == QEvent::WinIdChange) {
            auto* window = qobject_cast<QWidget*>(watched);
            // The filter sees the events of every object in the application, so child widgets and
            // windows with a title are sorted out here.
            if (window && window->isWindow() && window->windowTitle().isEmpty())
                clearShownName(*window);
        }
        return false;
    }
};

} // namespace

void keepEmptyTitlesEmpty() {
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    // Set only once an application exists, so a call made too early can be repeated. The
    // application owns the filter as its parent.
    installed = true;
    QCoreApplication::instance()->installEventFilter(
        new EmptyTitleKeeper(QCoreApplication::instance()));
}

std::optional<QString> shownTitle(const QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window.internalWinId())
        return std::nullopt;
    // The length counts 32-bit units, so up to 16384 bytes are read. A cleared name comes back as
    // an empty string, not as nullopt.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, xcb_window_t(window.internalWinId()),
                         atom(connection, "_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    const QString name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                           xcb_get_property_value_length(reply));
    std::free(reply);
    return name;
}

} // namespace ui
