// Which sanitizer a test program is built with, for GCC and clang alike: GCC defines
// __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang 14 answers __has_feature.
// KORV_ASAN_BUILD / KORV_TSAN_BUILD are 1 in such a build and undefined otherwise.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KORV_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORV_ASAN_BUILD 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define KORV_TSAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KORV_TSAN_BUILD 1
#endif
#endif
