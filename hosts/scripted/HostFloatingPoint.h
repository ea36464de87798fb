// The host's floating-point state around the module's code. The plain host
// keeps the default state and checks nothing (PlainFloatingPoint.cpp); test
// builds of the host link a file of their own instead, which sets another
// state before the module is loaded and checks here that the module left it
// so: after every export it called, and when each callback starts.
#pragma once

// where names the call that just returned or the callback just entered.
void CheckHostFloatingPoint(const char *where);
