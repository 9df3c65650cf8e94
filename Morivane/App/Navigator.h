#pragma once

#include "Services/System/PageNavigation.h"

#include <QStringList>

// The application's page navigation, owned by the application state. Only the
// last page asked for is kept; it lives for the run and is never stored.
class Navigator : public PageNavigation
{
    Q_OBJECT
public:
    // The command-line option that names a page to open at start.
    static inline const QString kPageOption = QStringLiteral("--page");
    // The setting that names a page to open at start (left in place).
    static inline const QString kPageKey = QStringLiteral("page");

    using PageNavigation::PageNavigation;

    std::optional<QString> pending() const override { return m_pending; }
    void go(const QString &page) override;
    std::optional<QString> take() override;

    // The page `--page NAME` names in `arguments`, if any.
    static std::optional<QString> pageArgument(const QStringList &arguments);

private:
    std::optional<QString> m_pending;
};
