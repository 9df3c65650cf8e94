#pragma once

#include <cstdlib>
#include <memory>

namespace Platform {

// An xcb reply, freed the way xcb allocates it.
struct XcbFree
{
    void operator()(void *reply) const { std::free(reply); }
};
template<typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

} // namespace Platform
