// Vorlet — the note a password prompt shows while Caps Lock is on.
// SPDX-License-Identifier: MIT
#include "app/capslocknote.h"

#include <cstdlib>

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "editor/messages.h"

// Last: the X11 headers define names (None, Bool, Status) that others use.
#include <xcb/xcb.h>

namespace vorlet::ui {
namespace {

std::function<bool()>& probe()
{
    static std::function<bool()> probe;
    return probe;
}

bool capsLockNow()
{
    return probe() ? probe()() : capsLockIsOn();
}

} // namespace

bool capsLockIsOn()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // The core protocol's pointer query reports the keyboard's modifiers,
    // the lock modifier among them, without any extension.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root),
                                                               nullptr);
    if (!reply)
        return false;
    const bool locked = (reply->mask & XCB_MOD_MASK_LOCK) != 0;
    std::free(reply);
    return locked;
}

void setCapsLockProbe(std::function<bool()> newProbe)
{
    probe() = std::move(newProbe);
}

CapsLockNote::CapsLockNote(QWidget& prompt, std::initializer_list<QWidget*> controls, std::function<void()> changed)
    : QObject(&prompt), m_prompt(prompt), m_label(new QLabel(&prompt)), m_changed(std::move(changed))
{
    m_label->setObjectName(QStringLiteral("lblCapsLock"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->hide();
    // The prompt tells when it gains or loses the keyboard; its controls
    // get the keys.
    prompt.installEventFilter(this);
    for (QWidget* control : controls)
        control->installEventFilter(this);
}

int CapsLockNote::place(int left, int bottom, int gap)
{
    if (!m_shown)
        return 0;
    const QSize size = m_label->sizeHint();
    m_label->setGeometry(left, bottom + gap, size.width(), size.height());
    return gap + size.height();
}

void CapsLockNote::refresh()
{
    const bool show = m_prompt.isVisible() && m_prompt.isActiveWindow() && capsLockNow();
    if (show == m_shown)
        return;
    m_shown = show;
    m_label->setText(show ? QLatin1String(vorlet::editor::messages::kCapsLockNote) : QString());
    m_label->setVisible(show);
    if (m_changed)
        m_changed();
}

bool CapsLockNote::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // After the event has done its work: the key's own change of the
        // lock, the keyboard's new place.
        QMetaObject::invokeMethod(this, &CapsLockNote::refresh, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vorlet::ui
