#include "DisplayIdentity.h"

#include <QStringList>
#include <QUuid>

namespace Platform::DisplayIdentity {

namespace {
// Our own namespace for display identifiers; never change it, or every
// remembered display would be forgotten.
const QUuid kNamespace(QStringLiteral("7689e42f-8412-42fb-a195-21e1b7393b3a"));
} // namespace

std::optional<QString> uuid(const QString &manufacturer, const QString &model, const QString &serialNumber,
                            const QString &connector)
{
    if (manufacturer.isEmpty() && model.isEmpty() && serialNumber.isEmpty())
        return std::nullopt;
    QStringList parts = {QStringLiteral("display"), manufacturer, model, serialNumber};
    if (serialNumber.isEmpty())
        parts.append(connector);
    // a unit separator cannot occur in any of the texts
    const auto name = parts.join(QChar(0x1f)).toUtf8();
    return QUuid::createUuidV5(kNamespace, name).toString(QUuid::WithoutBraces).toUpper();
}

} // namespace Platform::DisplayIdentity
