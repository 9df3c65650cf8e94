#pragma once

#include <QList>
#include <QRect>

namespace Platform::X11WindowHints {

// Marks one of our windows, created but not yet shown, as the desktop's:
// below every other window, on every workspace, out of the task bar and the
// pager. Nothing happens outside X11.
void markAsDesktop(quint32 window);

// Marks one of our windows, created but not yet shown, as a small panel of
// the tray: a utility window above the others, on every workspace, out of
// the task bar and the pager. Nothing happens outside X11.
void markAsTrayPanel(quint32 window);

// Lets the pointer reach `window` only inside `areas` (in its own pixels):
// elsewhere clicks go to what lies beneath. Nothing happens outside X11.
void setInputShape(quint32 window, const QList<QRect> &areas);

// Whether a compositing manager runs on the default screen, so that the
// transparent parts of a window show what lies beneath. False outside X11.
bool hasCompositor();

// The input areas `window` has now, for the tests; none when unknown.
QList<QRect> inputShape(quint32 window);

} // namespace Platform::X11WindowHints
