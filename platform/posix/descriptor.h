// A handle of the platform layer as the POSIX calls take it: a descriptor.
#pragma once

#include <cstdint>

#include "platform/owned_handle.h"

namespace opalwing::platform {

inline int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }
inline int Descriptor(const OwnedHandle& handle) { return Descriptor(handle.Get()); }

}  // namespace opalwing::platform
