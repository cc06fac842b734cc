// The engine limits its own fields as a voice's are limited.
#pragma once

#include "voices/bounded.h"

namespace opalwing::synthesis {

using voices::Bounded;
using voices::BoundedEnum;

}  // namespace opalwing::synthesis
