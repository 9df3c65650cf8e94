#pragma once

#include "LoginItem.h"

#include <QList>

namespace Platform::Testing {

// A login item whose status and failures the test sets; records the requests.
class TestLoginItem : public LoginItem
{
public:
    Status status() const override { return m_status; }
    std::optional<QString> enable() override { return change(true); }
    std::optional<QString> disable() override { return change(false); }

    void setStatus(Status status) { m_status = status; }
    // The next change fails with `message`; the status stays.
    void failNext(QString message) { m_failure = std::move(message); }
    // What a successful enable leaves (the system may want the user's approval).
    void setStatusAfterEnable(Status status) { m_afterEnable = status; }
    QList<bool> requests() const { return m_requests; }

private:
    std::optional<QString> change(bool on)
    {
        m_requests.append(on);
        if (m_failure)
            return std::exchange(m_failure, std::nullopt);
        m_status = on ? m_afterEnable : Status::NotRegistered;
        return std::nullopt;
    }

    Status m_status = Status::NotRegistered;
    Status m_afterEnable = Status::Enabled;
    std::optional<QString> m_failure;
    QList<bool> m_requests;
};

} // namespace Platform::Testing
