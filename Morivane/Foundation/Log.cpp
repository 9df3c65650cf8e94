/*
 * Defines the logging categories and a message handler that writes each message to standard error
 * as one UTF-8 line. Qt's own handler stays in place until installHandler() is called; from then
 * on, messages with and without a category both pass through `write`.
 */
#include "Foundation/Log.h"

Q_LOGGING_CATEGORY(lcApp, "com.corvalisstudio.Morivane.app")
Q_LOGGING_CATEGORY(lcCatalog, "com.corvalisstudio.Morivane.catalogue")
Q_LOGGING_CATEGORY(lcFond, "com.corvalisstudio.Morivane.fond")
Q_LOGGING_CATEGORY(lcMeteo, "com.corvalisstudio.Morivane.météo")
Q_LOGGING_CATEGORY(lcRotation, "com.corvalisstudio.Morivane.rotation")
Q_LOGGING_CATEGORY(lcSon, "com.corvalisstudio.Morivane.son")
Q_LOGGING_CATEGORY(lcHotkeys, "com.corvalisstudio.Morivane.hotkeys")
Q_LOGGING_CATEGORY(lcBridge, "com.corvalisstudio.Morivane.widget")
Q_LOGGING_CATEGORY(lcUpdates, "com.corvalisstudio.Morivane.mise-à-jour")

#include <QCoreApplication>

#include <cstdio>

namespace Log {

namespace {
void write(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QByteArray line;
    // Qt gives messages logged without a category the name "default"; those get no prefix.
    if (context.category && qstrcmp(context.category, "default") != 0)
        line = QByteArray(context.category) + ": ";
    switch (type) {
    case QtWarningMsg: line += QCoreApplication::translate("Log", "avertissement : ").toUtf8(); break;
    case QtCriticalMsg: line += QCoreApplication::translate("Log", "erreur : ").toUtf8(); break;
    case QtFatalMsg: line += QCoreApplication::translate("Log", "fatal : ").toUtf8(); break;
    default: break;
    }
    line += message.toUtf8();
    line += '\n';
    // The line is built whole and written in one call, so that output from another thread does not
    // land in the middle of it. It is flushed at once because Qt aborts the process after a fatal
    // message.
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
} // namespace

void installHandler()
{
    qInstallMessageHandler(write);
}

} // namespace Log
