#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/store/DataDirectory.h"

namespace rb {
namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirectory, UsesAnAbsoluteXdgDataHomeElseHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : std::vector<Case>{
           {"/data/xdg", "/data/xdg/ringbound"},
           {std::nullopt, "/home/player/.local/share/ringbound"},
           {"", "/home/player/.local/share/ringbound"},
           {"relative/xdg", "/home/player/.local/share/ringbound"},
       }) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(c.expected)) << c.xdg.value_or("unset");
  }
}

TEST(DataDirectory, CacheUsesAnAbsoluteXdgCacheHomeElseHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : std::vector<Case>{
           {"/data/cache", "/data/cache/ringbound"},
           {std::nullopt, "/home/player/.cache/ringbound"},
           {"relative/cache", "/home/player/.cache/ringbound"},
       }) {
    ScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
    EXPECT_EQ(DefaultCacheDirectory(), std::filesystem::path(c.expected))
        << c.xdg.value_or("unset");
  }
}

}  // namespace
}  // namespace rb
