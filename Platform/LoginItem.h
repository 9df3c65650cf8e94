#pragma once

#include <QString>

#include <optional>

namespace Platform {

// The application's own entry among the programs the desktop starts at login.
class LoginItem
{
public:
    enum class Status { Enabled, NotRegistered, RequiresApproval, NotFound };

    virtual ~LoginItem() = default;

    virtual Status status() const = 0;
    // Nothing on success, else the reason in the user's language.
    virtual std::optional<QString> enable() = 0;
    virtual std::optional<QString> disable() = 0;
};

} // namespace Platform
