// The floating-point guards of the exports and of the calls into the host.
#include "shell/FloatingPointGuard.h"

namespace {

// The guard of the export running now; null outside every export.
ModuleFloatingPoint *InnermostGuard = nullptr;

}  // namespace

ModuleFloatingPoint::ModuleFloatingPoint() : hostState{}, outer(InnermostGuard) {
    EnterConverterFloatingPoint(hostState);
    InnermostGuard = this;
}

ModuleFloatingPoint::~ModuleFloatingPoint() {
    InnermostGuard = outer;
    RestoreFloatingPoint(hostState);
}

HostFloatingPoint::HostFloatingPoint() {
    if (InnermostGuard != nullptr) RestoreFloatingPoint(InnermostGuard->hostState);
}

HostFloatingPoint::~HostFloatingPoint() {
    if (InnermostGuard != nullptr) EnterConverterFloatingPoint(InnermostGuard->hostState);
}
