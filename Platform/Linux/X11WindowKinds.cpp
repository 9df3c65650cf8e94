/*
 * Marks a window as floating by passing its native id to X11WindowHints.
 */
#include "X11WindowKinds.h"

#include "X11WindowHints.h"

#include <QWindow>

namespace Platform {

void X11WindowKinds::markFloating(QWindow &window)
{
    X11WindowHints::markAsFloating(quint32(window.winId()));
}

} // namespace Platform
