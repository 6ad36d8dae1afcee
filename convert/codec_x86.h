// Whether the x86 vector passes are built: only for x86-64 targets of compilers with per-function
// target attributes and run-time CPU tests.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define TESSALY_CODEC_X86 1
#else
#define TESSALY_CODEC_X86 0
#endif
