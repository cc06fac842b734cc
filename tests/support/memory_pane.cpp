#include "tests/support/memory_pane.h"
