#pragma once

namespace Platform {

// Whether a compositing manager draws the session's windows, so that a
// window can be translucent and fade.
class Compositing
{
public:
    virtual ~Compositing() = default;
    virtual bool isActive() const = 0;
};

} // namespace Platform
