#pragma once

#include "WidgetCenter.h"

#include <QList>

namespace Platform::Testing {

// Counts the reload requests; a widget is present when the test says so.
class TestWidgetCenter : public WidgetCenter
{
    Q_OBJECT
public:
    using WidgetCenter::WidgetCenter;

    void reloadAllTimelines() override { ++m_reloads; }
    bool isWidgetPresent() const override { return m_present; }

    // Kinds questions wait until the test answers them, oldest first.
    void currentKinds(KindsAnswer done) override { m_questions.append(std::move(done)); }
    qsizetype pendingQuestions() const { return m_questions.size(); }
    void answer(std::optional<QStringList> kinds)
    {
        if (m_questions.isEmpty())
            return;
        auto done = m_questions.takeFirst();
        done(std::move(kinds));
    }

    int reloads() const { return m_reloads; }
    void setWidgetPresent(bool present)
    {
        if (m_present == present)
            return;
        m_present = present;
        Q_EMIT widgetPresenceChanged(present);
    }

private:
    int m_reloads = 0;
    bool m_present = false;
    QList<KindsAnswer> m_questions;
};

} // namespace Platform::Testing
