/*
 * Answers permission and delivery calls from values the test sets beforehand, and counts or
 * records those calls. The coroutines await nothing, so they have no suspension of their own
 * between recording a call and producing its result.
 */
#pragma once

#include "Notifications.h"

#include <QList>

namespace Platform::Testing {

// Records delivered notifications; the authorisation and the answers are the test's.
class TestNotifications : public Notifications
{
    Q_OBJECT
public:
    using Notifications::Notifications;

    QCoro::Task<NotificationAuthorization> authorization() override
    {
        ++m_authorizationReads;
        co_return m_authorization;
    }
    QCoro::Task<bool> requestAuthorization() override
    {
        ++m_requests;
        // The prepared answer applies just once: after it turns NotDetermined into, say, Denied,
        // later requests return false whatever `m_answer` holds, until `setAuthorization` resets
        // the state.
        if (m_authorization == NotificationAuthorization::NotDetermined)
            m_authorization = m_answer;
        co_return m_authorization == NotificationAuthorization::Authorized;
    }
    QCoro::Task<bool> deliver(NotificationRequest request) override
    {
        // Recorded before the result is chosen, so `delivered` also lists requests answered with
        // false.
        m_delivered.append(std::move(request));
        co_return m_accepts;
    }
    bool openSettings() override
    {
        ++m_settingsOpened;
        return m_opensSettings;
    }

    void setAuthorization(NotificationAuthorization a) { m_authorization = a; }
    void setAnswerToRequest(NotificationAuthorization a) { m_answer = a; }
    void setAccepts(bool accepts) { m_accepts = accepts; }
    void setOpensSettings(bool opens) { m_opensSettings = opens; }

    const QList<NotificationRequest> &delivered() const { return m_delivered; }
    int authorizationReads() const { return m_authorizationReads; }
    int requests() const { return m_requests; }
    int settingsOpened() const { return m_settingsOpened; }

private:
    NotificationAuthorization m_authorization = NotificationAuthorization::Authorized;
    NotificationAuthorization m_answer = NotificationAuthorization::Authorized;
    bool m_accepts = true;
    bool m_opensSettings = true;
    QList<NotificationRequest> m_delivered;
    int m_authorizationReads = 0;
    int m_requests = 0;
    int m_settingsOpened = 0;
};

} // namespace Platform::Testing
