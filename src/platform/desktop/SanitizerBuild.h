#pragma once
// Whether this build runs under AddressSanitizer's leak checker. Unloading the GL driver at
// exit (eglTerminate, glfwTerminate) leaves allocations the checker can then neither
// symbolise nor suppress, so sanitizer builds leave the driver loaded until the process ends.

namespace platform::desktop
{

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool SanitizerBuild = true;
#else
inline constexpr bool SanitizerBuild = false;
#endif
#else
inline constexpr bool SanitizerBuild = false;
#endif

} // namespace platform::desktop
