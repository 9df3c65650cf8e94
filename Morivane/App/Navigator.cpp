/*
 * Keeps the last page asked for until a caller takes it, and finds a start page among the
 * command-line arguments.
 */
#include "App/Navigator.h"

void Navigator::go(const QString &page)
{
    // Stored before the signal, so that a listener calling take() at once finds this page.
    m_pending = page;
    Q_EMIT navigateRequested(page);
}

std::optional<QString> Navigator::take()
{
    return std::exchange(m_pending, std::nullopt);
}

std::optional<QString> Navigator::pageArgument(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == kPageOption && i + 1 < arguments.size())
            return arguments.at(i + 1);
        if (argument.startsWith(kPageOption + QLatin1Char('=')))
            return argument.mid(kPageOption.size() + 1);
    }
    return std::nullopt;
}
