/*
 * Logs where and why an assertion failed, then aborts the process, so control never returns to the
 * caller.
 */
#include "engine/core/Assert.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace rb {

void AssertFailed(const char* file, int line, const char* expression, std::string_view message) {
  Log::Error("assert", "{}:{}: assertion failed: {}: {}", file, line, expression, message);
  std::abort();
}

}  // namespace rb
