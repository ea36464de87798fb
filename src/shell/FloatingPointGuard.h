// The module's own floating-point state while it runs, the host's while the
// host runs. A host may keep exceptions unmasked or another rounding mode
// (some libraries in its process leave it so); the converter must neither
// trap nor round otherwise there, and must hand the host back its state.
#pragma once

#include "platform/Platform.h"

// Opened first in every export: saves the host's state and loads the
// module's; restores the host's when the export returns, whatever the path.
// Guards nest (an export that the host calls from inside one of its
// callbacks opens its own); the innermost one serves the host calls.
struct ModuleFloatingPoint {
    ModuleFloatingPoint();
    ~ModuleFloatingPoint();
    ModuleFloatingPoint(const ModuleFloatingPoint &) = delete;
    ModuleFloatingPoint &operator=(const ModuleFloatingPoint &) = delete;

    FloatingPointState hostState;
    ModuleFloatingPoint *outer;
};

// Around one call into the host: the host's state while the call runs, the
// module's again after it, however it ends. The host's state is saved anew
// on the way back, so a change the host made meanwhile is what it gets back
// at the end of the export. Outside every export it does nothing.
struct HostFloatingPoint {
    HostFloatingPoint();
    ~HostFloatingPoint();
    HostFloatingPoint(const HostFloatingPoint &) = delete;
    HostFloatingPoint &operator=(const HostFloatingPoint &) = delete;
};

// Returns function(arguments...), called in the host's floating-point state:
// CallHost(HostInfo.GetMsg, HostInfo.ModuleNumber, 0).
template <typename Function, typename... Arguments>
auto CallHost(Function function, Arguments... arguments) {
    HostFloatingPoint hostState;
    return function(arguments...);
}
