#pragma once
#include <string_view>

/// RB_ASSERT(condition, message) checks an invariant the code relies on. When it does not hold,
/// the file, line, expression and message are logged as an error and the program aborts, at the
/// point of the fault instead of somewhere downstream.
///
/// Assertions are compiled in when RB_ASSERTS_ENABLED is 1. The build sets it per build type
/// (the top CMakeLists.txt): on in Debug and RelWithDebInfo, the builds developers and tests run,
/// and off in Release. It does not follow NDEBUG, because RelWithDebInfo defines NDEBUG too.
/// When off, the condition is not evaluated, so it must have no side effects.
#ifndef RB_ASSERTS_ENABLED
#define RB_ASSERTS_ENABLED 1
#endif

namespace rb {

/// Logs the failed assertion and aborts.
[[noreturn]] void AssertFailed(const char* file, int line, const char* expression,
                               std::string_view message);

}  // namespace rb

#if RB_ASSERTS_ENABLED
#define RB_ASSERT(condition, message)                                              \
  do {                                                                             \
    if (!(condition)) ::rb::AssertFailed(__FILE__, __LINE__, #condition, message); \
  } while (false)
#else
// Still compiled (unevaluated), so a variable used only by an assertion is not reported unused.
#define RB_ASSERT(condition, message) \
  do {                                \
    (void)sizeof(!(condition));       \
    (void)sizeof(message);            \
  } while (false)
#endif
