/*
 * Reads a command line into a request and writes a request back as arguments, in a form the
 * reading side accepts.
 */
#include "UI/Shell/LaunchRequest.h"

namespace {
const QString kPage = QStringLiteral("--page");
const QString kPanel = QStringLiteral("--panel");
const QString kScheme = QStringLiteral("morivane:");
} // namespace

LaunchRequest LaunchRequest::fromArguments(const QStringList &arguments)
{
    LaunchRequest request;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The next argument becomes the page, whatever it is; a `--page` with nothing after it
        // matches no branch and is dropped.
        if (argument == kPage && i + 1 < arguments.size()) {
            request.page = arguments.at(++i);
        } else if (argument.startsWith(kPage + QLatin1Char('='))) {
            request.page = argument.mid(kPage.size() + 1);
        } else if (argument == kPanel) {
            request.panel = true;
        } else if (argument.startsWith(kScheme) && !request.link) {
            // the desktop entry's %u: one link
            request.link = argument;
        }
    }
    if (request.page && request.page->isEmpty())
        request.page.reset();
    return request;
}

QStringList LaunchRequest::arguments() const
{
    // No program name comes first here, while fromArguments() skips index 0: put one in front
    // before parsing this list again.
    QStringList list;
    if (page)
        list << kPage << *page;
    if (link)
        list << *link;
    if (panel)
        list << kPanel;
    return list;
}
