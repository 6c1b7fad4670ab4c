/*
 * Checks how the default folders follow from the environment: an absolute XDG variable gets
 * "ringbound" appended, and an unset or relative one gives way to a fixed path below HOME. Each
 * case sets its variables through ScopedEnv objects, which put the old values back when they go
 * out of scope, so the result does not depend on the user's own settings or on the case before.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/DataDirectory.h"

namespace rb {
namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer that getenv returned. An empty `old_` records that the variable was unset, which
    // differs from set to "".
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
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// Each folder comes from its XDG variable when that is absolute, else from below HOME.
TEST(DataDirectory, EachFolderUsesAnAbsoluteXdgVariableElseHome) {
  struct Folder {
    const char* variable;
    std::filesystem::path (*find)();
    const char* underHome;
  };
  const Folder folders[] = {
      {"XDG_DATA_HOME", &DefaultDataDirectory, "/home/player/.local/share/ringbound"},
      {"XDG_CACHE_HOME", &DefaultCacheDirectory, "/home/player/.cache/ringbound"},
      {"XDG_STATE_HOME", &DefaultStateDirectory, "/home/player/.local/state/ringbound"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Folder& folder : folders) {
    for (const std::optional<std::string>& value :
         {std::optional<std::string>("/xdg/place"), std::optional<std::string>(),
          std::optional<std::string>(""), std::optional<std::string>("relative/place")}) {
      ScopedEnv xdg(folder.variable, value);
      // An unset optional compares unequal to the literal, so the unset, empty and relative values
      // all expect the folder below HOME.
      const std::filesystem::path expected =
          value == "/xdg/place" ? "/xdg/place/ringbound" : folder.underHome;
      EXPECT_EQ(folder.find(), expected) << folder.variable << "=" << value.value_or("(unset)");
    }
  }
}

TEST(DataDirectory, ConfigUsesAnAbsoluteXdgConfigHomeElseHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : std::vector<Case>{
           {"/data/config", "/data/config/ringbound"},
           {std::nullopt, "/home/player/.config/ringbound"},
           {"relative/config", "/home/player/.config/ringbound"},
       }) {
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(DefaultConfigDirectory(), std::filesystem::path(c.expected))
        << c.xdg.value_or("unset");
  }
}

}  // namespace
}  // namespace rb
