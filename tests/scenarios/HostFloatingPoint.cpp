// Linked into test builds of the scripted host in place of its plain
// floating-point file: the host runs in a floating-point state that a real
// process may have (a library loaded into it left exceptions unmasked, or
// another rounding mode), set before main and so before the module is
// loaded. The module must give the same results as under the default state,
// must not trap, and must leave the state as the host set it, which is
// checked after every export and at the start of every callback.
//
// ZV_HOST_FP_MODE selects the state: 0 every exception unmasked, 1 rounding
// downward, 2 upward, 3 toward zero. Natively it is set with feenableexcept
// and fesetround; on Windows, which has neither, with the x87 and SSE
// control instructions.
#include <cfenv>
#include <cstdio>
#include <cstdlib>

#include "HostFloatingPoint.h"

#ifndef ZV_HOST_FP_MODE
#error "ZV_HOST_FP_MODE selects the host's floating-point state"
#endif

namespace {

#if defined(__i386__) || defined(__x86_64__)
constexpr bool HasX87AndSse = true;

unsigned short ReadX87Control() {
    unsigned short control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    return control;
}

unsigned ReadMxcsr() {
    unsigned mxcsr = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr));
    return mxcsr;
}
#else
constexpr bool HasX87AndSse = false;
unsigned short ReadX87Control() { return 0; }
unsigned ReadMxcsr() { return 0; }
#endif

// The control part of MXCSR: the exception flags (bits 0-5) may be raised
// by the host's own arithmetic.
constexpr unsigned MxcsrControlBits = ~0x3Fu;

#ifdef _WIN32
// x87: 64-bit precision, exceptions in bits 0-5, rounding in bits 10-11.
// SSE: exceptions in bits 7-12, rounding in bits 13-14.
struct ControlWords {
    unsigned short x87;
    unsigned mxcsr;
};
constexpr ControlWords HostWords[] = {
    {0x0340, 0x0000},  // every exception unmasked, denormal and inexact included
    {0x077F, 0x3F80},  // downward
    {0x0B7F, 0x5F80},  // upward
    {0x0F7F, 0x7F80},  // toward zero
};

void SetHostState() {
    const ControlWords words = HostWords[ZV_HOST_FP_MODE];
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(words.x87));
    __asm__ __volatile__("ldmxcsr %0" : : "m"(words.mxcsr));
}
#else
constexpr int HostRounding[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

void SetHostState() {
    std::feclearexcept(FE_ALL_EXCEPT);
    if (ZV_HOST_FP_MODE == 0) feenableexcept(FE_ALL_EXCEPT);
    std::fesetround(HostRounding[ZV_HOST_FP_MODE]);
}
#endif

// The state as the host set it, read back once.
struct HostState {
    unsigned short x87;
    unsigned mxcsr;
    int rounding;
    int enabled;
};

HostState ReadState() {
#ifdef _WIN32
    const int enabled = 0;
#else
    const int enabled = fegetexcept();
#endif
    return {ReadX87Control(), ReadMxcsr() & MxcsrControlBits, std::fegetround(), enabled};
}

HostState Wanted;

struct HostStateSetting {
    // Runs before main, and so before the module is loaded.
    HostStateSetting() {
        SetHostState();
        Wanted = ReadState();
    }
};

HostStateSetting Setting;

}  // namespace

void CheckHostFloatingPoint(const char *where) {
    const HostState now = ReadState();
    const bool same = HasX87AndSse ? now.x87 == Wanted.x87 && now.mxcsr == Wanted.mxcsr
                                   : now.rounding == Wanted.rounding && now.enabled == Wanted.enabled;
    if (same) return;
    std::fprintf(stderr,
                 "%s: the module changed the host's floating-point state: want x87 0x%04X MXCSR 0x%04X "
                 "rounding %d enabled 0x%X, got x87 0x%04X MXCSR 0x%04X rounding %d enabled 0x%X\n",
                 where, Wanted.x87, Wanted.mxcsr, Wanted.rounding, Wanted.enabled, now.x87, now.mxcsr, now.rounding,
                 now.enabled);
    std::fflush(stderr);
    std::_Exit(1);
}
