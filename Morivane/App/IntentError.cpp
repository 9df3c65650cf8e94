#include "App/IntentError.h"

QString IntentError::message() const
{
    switch (m_kind) {
    case Kind::NotReady: return tr("Morivane n'est pas encore prêt.");
    case Kind::Empty: return tr("Le catalogue est vide.");
    case Kind::UnknownAmbiance: return tr("Cette ambiance n'existe plus.");
    case Kind::PoseFailed:
    case Kind::InvalidValue: return m_detail;
    }
    return {};
}

QString IntentError::name() const
{
    switch (m_kind) {
    case Kind::NotReady: return QStringLiteral("NotReady");
    case Kind::Empty: return QStringLiteral("Empty");
    case Kind::UnknownAmbiance: return QStringLiteral("UnknownAmbiance");
    case Kind::PoseFailed: return QStringLiteral("PoseFailed");
    case Kind::InvalidValue: return QStringLiteral("InvalidValue");
    }
    return {};
}
