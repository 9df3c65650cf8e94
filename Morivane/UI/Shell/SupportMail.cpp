/*
 * Builds a mailto link from the version, system name and display sizes and hands it to the
 * desktop. open gathers the values, url escapes them into a query, and body lays out the text.
 */
#include "UI/Shell/SupportMail.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QUrlQuery>

namespace SupportMail {

QString body(const QString &version, const QString &system, const QList<QSizeF> &screens)
{
    QStringList sizes;
    // Fractions are cut, not rounded: 1536.8 by 864 reads 1536×864.
    for (const QSizeF &size : screens)
        sizes.append(QString::number(qint64(size.width())) + QChar(0x00D7) + QString::number(qint64(size.height())));
    // One arg call fills the three places together, so a "%1" inside a value is not replaced in
    // turn.
    return QCoreApplication::translate("SupportMail", "\n\n—\nMorivane %1 · %2 · écrans %3")
        .arg(version, system, sizes.join(QStringLiteral(", ")));
}

QString subject()
{
    return QCoreApplication::translate("SupportMail", "Morivane : un problème");
}

QUrl url(const QString &version, const QString &system, const QList<QSizeF> &screens)
{
    QUrl mail(QStringLiteral("mailto:") + kAddress);
    QUrlQuery query;
    // every reserved character escaped, so a "&" or "+" in a name stays text
    const auto encode = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    // Once encoded, "a & b" reads a%20%26%20b and a line break reads %0A.
    query.addQueryItem(QStringLiteral("subject"), encode(subject()));
    query.addQueryItem(QStringLiteral("body"), encode(body(version, system, screens)));
    mail.setQuery(query);
    return mail;
}

QList<QSizeF> screenSizes()
{
    QList<QSizeF> sizes;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        sizes.append(primary->geometry().size().toSizeF());
    // With no primary screen the loop lists every display.
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            sizes.append(screen->geometry().size().toSizeF());
    }
    return sizes;
}

bool open(const QString &version)
{
    return QDesktopServices::openUrl(url(version, QSysInfo::prettyProductName(), screenSizes()));
}

} // namespace SupportMail
