#include "dimension/dimension.h"
