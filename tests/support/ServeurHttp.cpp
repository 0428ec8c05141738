#include "tests/support/ServeurHttp.h"
