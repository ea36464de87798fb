// The floating-point control state of the calling thread: saved, set to the
// converter's own, and given back exactly. On x86 (both targets) the x87
// unit and the SSE unit each have their own control and flags, and a host
// may have set either; elsewhere the C library's fenv covers the one unit.
#include "platform/Platform.h"

#if ZV_FLOATING_POINT_X86

namespace {

// Every exception masked (bits 0-5), 64-bit precision (bits 8-9 = 11: the
// extended type the readers of reals compute in), round to nearest (bits
// 10-11 = 00); bit 6 reads as 1.
constexpr unsigned short ConverterX87Control = 0x037F;

// Every exception masked (bits 7-12), round to nearest (bits 13-14 = 00),
// subnormals neither flushed to zero (bit 15) nor read as zero (bit 6), no
// flag raised (bits 0-5).
constexpr unsigned ConverterMxcsr = 0x1F80;

}  // namespace

void EnterConverterFloatingPoint(FloatingPointState &saved) {
    // FNSTENV stores control word, flags and the rest, then masks every x87
    // exception itself, so a flag the host left raised cannot trap here.
    __asm__ __volatile__("fnstenv %0" : "=m"(saved.x87Environment) : : "memory");
    const unsigned short control = ConverterX87Control;
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(control) : "memory");
    __asm__ __volatile__("stmxcsr %0" : "=m"(saved.mxcsr) : : "memory");
    const unsigned mxcsr = ConverterMxcsr;
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

void RestoreFloatingPoint(const FloatingPointState &saved) {
    // The flags go back as the host had them: the converter's own, raised
    // while masked, never reach the host.
    __asm__ __volatile__("ldmxcsr %0" : : "m"(saved.mxcsr) : "memory");
    __asm__ __volatile__("fldenv %0" : : "m"(saved.x87Environment) : "memory");
}

#else

void EnterConverterFloatingPoint(FloatingPointState &saved) {
    // Saves the whole environment, clears the flags and masks every exception.
    feholdexcept(&saved.environment);
    fesetround(FE_TONEAREST);
}

void RestoreFloatingPoint(const FloatingPointState &saved) { fesetenv(&saved.environment); }

#endif
