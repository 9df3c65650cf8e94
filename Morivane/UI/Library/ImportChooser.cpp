/*
 * Runs one file-open request at a time and turns its answer into a signal. choose() builds the
 * request and starts run(), which raises the showing flag, waits for the answer, then emits chosen
 * or fallbackWanted. With no chooser set, choose() asks for the fallback straight away.
 */
#include "UI/Library/ImportChooser.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWindow>

namespace {
Platform::FileChooser *g_provided = nullptr;
}

ImportChooser::ImportChooser(QObject *parent)
    : QObject(parent)
    , m_chooser(g_provided)
{
}

// The constructor copies this pointer, so a call here reaches only objects made afterwards;
// existing ones need setChooser().
void ImportChooser::provide(Platform::FileChooser *chooser)
{
    g_provided = chooser;
}

QUrl ImportChooser::picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(QDir(pictures).exists() ? pictures : QDir::homePath());
}

QList<Platform::FileChooser::Filter> ImportChooser::filters(const QStringList &nameFilters)
{
    // The lazy first group leaves only the last parentheses as patterns: "Photos (RAW) (*.dng)"
    // gives "Photos (RAW)" and "*.dng". Text without parentheses serves as both label and
    // patterns.
    static const QRegularExpression form(QStringLiteral("^(.*?)\\s*\\(([^)]*)\\)\\s*$"));
    QList<Platform::FileChooser::Filter> list;
    for (const auto &nameFilter : nameFilters) {
        const auto match = form.match(nameFilter);
        if (match.hasMatch())
            list.append({match.captured(1), match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
        else
            list.append({nameFilter, nameFilter.split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    return list;
}

void ImportChooser::choose(QWindow *window)
{
    if (m_showing)
        return;
    if (!m_chooser) {
        Q_EMIT fallbackWanted();
        return;
    }
    Platform::FileChooser::Request request;
    request.title = m_title;
    request.acceptLabel = m_acceptLabel;
    request.filters = filters(m_nameFilters);
    request.folder = picturesFolder().toLocalFile();
    request.multiple = true;
    // The window id goes in as hexadecimal, so id 255 becomes "x11:ff". On other platforms no
    // parent is named.
    if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
        request.parentWindow = QStringLiteral("x11:") + QString::number(window->winId(), 16);
    auto running = run(std::move(request));
    Q_UNUSED(running)
}

QCoro::Task<> ImportChooser::run(Platform::FileChooser::Request request)
{
    // The object may be destroyed while the chooser is open, so no member is touched after the
    // wait until this pointer is checked.
    QPointer<ImportChooser> self(this);
    // Set before the first suspension, so a second choose() already finds the flag raised.
    setShowing(true);
    auto asking = m_chooser->openFiles(std::move(request));
    const auto answer = co_await std::move(asking);
    if (!self)
        co_return;
    setShowing(false);
    switch (answer.outcome) {
    case Platform::FileChooser::Outcome::chosen:
        if (!answer.files.isEmpty())
            Q_EMIT chosen(answer.files);
        break;
    case Platform::FileChooser::Outcome::cancelled:
        break;
    case Platform::FileChooser::Outcome::unavailable:
        Q_EMIT fallbackWanted();
        break;
    }
}

void ImportChooser::setShowing(bool showing)
{
    if (m_showing == showing)
        return;
    m_showing = showing;
    Q_EMIT showingChanged();
}
