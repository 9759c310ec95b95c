#include <vector>
#include "tests/support/Helper.h"
