#pragma once

#include "App/IntentError.h"

#include <QString>

#include <optional>

// What an intent answers: its sentence once it has acted, or the error that
// stopped it.
struct IntentAnswer
{
    QString dialog;
    std::optional<IntentError> error;

    static IntentAnswer said(QString dialog) { return {std::move(dialog), std::nullopt}; }
    static IntentAnswer failed(IntentError error) { return {QString(), std::move(error)}; }

    bool ok() const { return !error; }
    QString text() const { return error ? error->message() : dialog; }

    friend bool operator==(const IntentAnswer &, const IntentAnswer &) = default;
};
