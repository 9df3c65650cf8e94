#pragma once

#include <QCoreApplication>

// The interface texts that do not belong to a QObject: `Texts::tr("…")` with
// the French text as the key and the fallback.
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(Texts)
};
