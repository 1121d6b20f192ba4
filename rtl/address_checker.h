#pragma once
// ZF_ADDRESS_CHECKED is 1 in builds with the address checker. GCC says so with __SANITIZE_ADDRESS__; clang 16
// defines no such macro and tells it through __has_feature only.

#if defined(__SANITIZE_ADDRESS__)
#define ZF_ADDRESS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZF_ADDRESS_CHECKED 1
#endif
#endif
