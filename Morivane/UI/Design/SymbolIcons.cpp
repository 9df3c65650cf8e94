/*
 * Finds a symbol's ligature by looking its name up in the shared table.
 */
#include "UI/Design/SymbolIcons.h"

#include "Shared/SystemSymbols.h"

QString SymbolIcons::ligature(const QString &name)
{
    return SystemSymbols::materialIcons().value(name);
}
