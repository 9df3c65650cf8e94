/*
 * Keeps the display list in memory; `setDisplays` replaces it whole and emits `changed`
 * afterwards, so directly connected slots already read the new list.
 */
#pragma once

#include "Displays.h"

#include <QHash>

namespace Platform::Testing {

// Displays that a test sets and changes at will.
class TestDisplays : public Displays
{
    Q_OBJECT
public:
    using Displays::Displays;

    QList<DisplayInfo> displays() const override { return m_displays; }

    std::optional<QString> uuidForNumber(quint32 number) const override
    {
        // If numbers repeat, the first display in the list wins.
        for (const auto &d : m_displays)
            if (d.number == number)
                return d.uuid;
        return std::nullopt;
    }

    void setDisplays(QList<DisplayInfo> displays)
    {
        m_displays = std::move(displays);
        Q_EMIT changed();
    }

private:
    QList<DisplayInfo> m_displays;
};

} // namespace Platform::Testing
