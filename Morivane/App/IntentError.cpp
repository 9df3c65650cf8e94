/*
 * Words each kind of error twice: as a translated message for the user and as a fixed name for
 * programs.
 */
#include "App/IntentError.h"

QString IntentError::message() const
{
    switch (m_kind) {
    case Kind::NotReady: return tr("Morivane n'est pas encore prêt.");
    case Kind::Empty: return tr("Le catalogue est vide.");
    case Kind::UnknownAmbiance: return tr("Cette ambiance n'existe plus.");
    // For these two the detail is the whole message, so whoever creates the error must pass a full
    // sentence.
    case Kind::PoseFailed:
    case Kind::InvalidValue: return m_detail;
    case Kind::NotLoaded:
        // No detail means the catalogue is still loading; a detail is the reason why loading
        // failed.
        return m_detail.isEmpty() ? tr("Le catalogue n'est pas encore chargé.")
                                  : tr("Le catalogue n'a pas pu être chargé : %1").arg(m_detail);
    case Kind::NotPlaying: return tr("L'ambiance n'a pas pu démarrer : %1").arg(m_detail);
    // The detail only serves as a flag here and is not shown.
    case Kind::NothingNext: return m_detail.isEmpty() ? tr("Pas de musique.") : tr("Aucun autre morceau à jouer.");
    }
    return {};
}

// Not passed through tr(), so the names stay the same in every language.
QString IntentError::name() const
{
    switch (m_kind) {
    case Kind::NotReady: return QStringLiteral("NotReady");
    case Kind::Empty: return QStringLiteral("Empty");
    case Kind::UnknownAmbiance: return QStringLiteral("UnknownAmbiance");
    case Kind::PoseFailed: return QStringLiteral("PoseFailed");
    case Kind::InvalidValue: return QStringLiteral("InvalidValue");
    case Kind::NotLoaded: return QStringLiteral("NotLoaded");
    case Kind::NotPlaying: return QStringLiteral("NotPlaying");
    case Kind::NothingNext: return QStringLiteral("NothingNext");
    }
    return {};
}
