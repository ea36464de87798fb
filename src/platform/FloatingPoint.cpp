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

// Flags the x87 status word holds (bits 0-5).
constexpr unsigned short X87Flags = 0x3F;

// What FNCLEX clears in the status word: the flags, the stack fault, the
// error summary (bits 0-7) and busy (bit 15).
constexpr unsigned short X87ClearedBits = 0x80FF;

}  // namespace

void EnterConverterFloatingPoint(FloatingPointState &saved) {
    // The no-wait forms read the state without raising what the host left
    // pending. Storing and loading the whole x87 environment is slow, and
    // this runs on every call across the module's edge; it is needed only to
    // give back x87 flags that the host had raised, so only then is it
    // stored (FNSTENV then masks every x87 exception itself).
    __asm__ __volatile__("fnstcw %0" : "=m"(saved.x87Control) : : "memory");
    __asm__ __volatile__("fnstsw %0" : "=a"(saved.x87Status) : : "memory");
    saved.x87EnvironmentSaved = (saved.x87Status & X87Flags) != 0;
    if (saved.x87EnvironmentSaved) __asm__ __volatile__("fnstenv %0" : "=m"(saved.x87Environment) : : "memory");
    // Loading a control register is slow, so each is loaded only where it
    // differs from the converter's; FNSTENV has changed the x87 control word.
    const unsigned short control = ConverterX87Control;
    if ((saved.x87Status & X87ClearedBits) != 0) __asm__ __volatile__("fnclex" : : : "memory");
    if (saved.x87EnvironmentSaved || saved.x87Control != control)
        __asm__ __volatile__("fldcw %0" : : "m"(control) : "memory");
    __asm__ __volatile__("stmxcsr %0" : "=m"(saved.mxcsr) : : "memory");
    const unsigned mxcsr = ConverterMxcsr;
    if (saved.mxcsr != mxcsr) __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

void RestoreFloatingPoint(const FloatingPointState &saved) {
    // The flags go back as the host had them: the converter's own, raised
    // while masked, never reach the host. Where the host had no x87 flag
    // raised, cleared flags and its control word are its whole x87 state
    // (the register stack is empty across a call).
    // MXCSR is loaded as it was saved: the converter's arithmetic nearly
    // always raises a flag there, and one load is quicker than a read and
    // a load.
    __asm__ __volatile__("ldmxcsr %0" : : "m"(saved.mxcsr) : "memory");
    if (saved.x87EnvironmentSaved) {
        __asm__ __volatile__("fldenv %0" : : "m"(saved.x87Environment) : "memory");
        return;
    }
    // A register already holding the host's value is not loaded again.
    unsigned short control = 0;
    unsigned short status = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control) : : "memory");
    __asm__ __volatile__("fnstsw %0" : "=a"(status) : : "memory");
    if ((status & X87ClearedBits) != 0) __asm__ __volatile__("fnclex" : : : "memory");
    if (control != saved.x87Control) __asm__ __volatile__("fldcw %0" : : "m"(saved.x87Control) : "memory");
}

#else

void EnterConverterFloatingPoint(FloatingPointState &saved) {
    // Saves the whole environment, clears the flags and masks every exception.
    feholdexcept(&saved.environment);
    fesetround(FE_TONEAREST);
}

void RestoreFloatingPoint(const FloatingPointState &saved) { fesetenv(&saved.environment); }

#endif
