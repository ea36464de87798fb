// Linked into a second build of the scripted host: the host then runs the
// x87 unit at 53-bit precision, as hosts built with the usual Windows
// compilers do, where the C runtime of a mingw program sets 64 bits. The
// module's results must not depend on it, and the module must leave the
// host's setting as it found it.
#include <float.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned HostPrecision = _PC_53;
constexpr unsigned HostRounding = _RC_NEAR;

struct HostFpuSetting {
    // Runs before main, after the C runtime's own setting.
    HostFpuSetting() { _controlfp(HostPrecision | HostRounding, _MCW_PC | _MCW_RC); }

    // Runs after main, when the module has been called and unloaded.
    ~HostFpuSetting() {
        const unsigned now = _controlfp(0, 0);
        if ((now & _MCW_PC) == HostPrecision && (now & _MCW_RC) == HostRounding) return;
        std::fprintf(stderr,
                     "the module changed the host's x87 control word: want precision 0x%X rounding 0x%X, "
                     "got 0x%X 0x%X\n",
                     HostPrecision, HostRounding, now & _MCW_PC, now & _MCW_RC);
        std::fflush(stderr);
        std::_Exit(1);
    }
};

HostFpuSetting Setting;

}  // namespace
