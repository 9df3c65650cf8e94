#pragma once

#include <QtGlobal>

#include <typeinfo>

namespace Platform {

// The one implementation of a platform interface that the application uses:
// the Linux one, installed at start-up, or a test double installed by a test.
// Services that need the facility at a type level (no instance to inject it
// into) read it here.
template<typename Interface>
class Facility
{
public:
    static Interface &get()
    {
        if (!s_current)
            qFatal("no %s installed", typeid(Interface).name());
        return *s_current;
    }
    static Interface *find() { return s_current; }
    // The caller keeps ownership; nullptr uninstalls.
    static void install(Interface *implementation) { s_current = implementation; }

private:
    inline static Interface *s_current = nullptr;
};

template<typename Interface>
Interface &facility()
{
    return Facility<Interface>::get();
}

// Installs an implementation for one scope and puts the previous one back.
template<typename Interface>
class ScopedFacility
{
public:
    explicit ScopedFacility(Interface *implementation)
        : m_previous(Facility<Interface>::find())
    {
        Facility<Interface>::install(implementation);
    }
    ~ScopedFacility() { Facility<Interface>::install(m_previous); }
    ScopedFacility(const ScopedFacility &) = delete;
    ScopedFacility &operator=(const ScopedFacility &) = delete;

private:
    Interface *m_previous;
};

} // namespace Platform
