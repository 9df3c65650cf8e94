#pragma once

#include "App/IntentAnswer.h"
#include "Platform/IntentTransport.h"

#include <QObject>

class IntentBridge;

// Runs the requests that reach the running instance from outside on the
// intents: each request's value is read as its choice (a sleep-timer raw
// word, an ambiance identifier) and nothing else. Main thread only.
class IntentService : public QObject
{
    Q_OBJECT
public:
    IntentService(IntentBridge &bridge, Platform::IntentTransport &transport, QObject *parent = nullptr);

    // Offers the intents through the transport; false when it cannot.
    bool serve();

    // One request: a method of the transport and its value.
    QCoro::Task<Platform::IntentTransport::Reply> handle(QString method, QString argument);

private:
    QCoro::Task<IntentAnswer> run(QString method, QString argument);

    IntentBridge &m_bridge;
    Platform::IntentTransport &m_transport;
};
