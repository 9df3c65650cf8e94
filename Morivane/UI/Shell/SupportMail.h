#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QUrl>

// A support e-mail, prefilled with the version, the system and the
// displays, opened in the user's mail program.
namespace SupportMail {

inline const QString kAddress = QStringLiteral("support@morivane.app");

// "mailto:" the support address, with the subject and the body.
QUrl url(const QString &version, const QString &system, const QList<QSizeF> &screens);
// The body: two empty lines, a dash, then version, system and displays.
QString body(const QString &version, const QString &system, const QList<QSizeF> &screens);
QString subject();
// The connected displays' sizes, the primary one first.
QList<QSizeF> screenSizes();
// Opens it with this system's name and displays; answers whether a mail program took it.
bool open(const QString &version);

} // namespace SupportMail
