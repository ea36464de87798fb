// The plain scripted host: the default floating-point state, no checks.
#include "HostFloatingPoint.h"

void CheckHostFloatingPoint(const char* /*where*/) {}
