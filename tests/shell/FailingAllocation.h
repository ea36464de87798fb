// A switch for the test program's replaced global operator new
// (FailingAllocation.cpp): armed around one call, it fails allocations from
// a chosen one on, as memory running out would. Disarmed, every allocation
// goes through as usual. GoogleTest allocates too: arm only around the call
// under test, and disarm before checking anything.
#pragma once

// Fails the allocation numbered failFrom (0 is the first one after arming)
// and every later one: a throwing new throws std::bad_alloc, a nothrow new
// gives null. A failFrom beyond the call's allocations only counts them.
void ArmAllocationFailure(long failFrom);

// Disarms the switch. Returns how many allocations were asked for while it
// was armed, the failed ones included.
long DisarmAllocationFailure();
