// Whether this test program is built with AddressSanitizer: g++ says so with
// __SANITIZE_ADDRESS__, clang only through __has_feature(address_sanitizer).
#pragma once

namespace gs::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace gs::testing
