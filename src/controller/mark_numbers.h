#pragma once

// The running numbers of the numbered marks live with the drawing's elements, which read them.
#include "database/mark_numbers.h"
