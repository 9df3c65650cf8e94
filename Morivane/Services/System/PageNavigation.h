#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The one road to a page of the gallery window: a page name is kept as the
// pending page and announced; the gallery root routes what it hears and, when
// it is created, the page still pending. Main thread only.
class PageNavigation : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~PageNavigation() override = default;

    // The last page asked for and not yet routed.
    virtual std::optional<QString> pending() const = 0;
    // Keeps `page` as the pending page, then announces it.
    Q_INVOKABLE virtual void go(const QString &page) = 0;
    // The pending page, leaving none.
    virtual std::optional<QString> take() = 0;

Q_SIGNALS:
    void navigateRequested(const QString &page);
};
