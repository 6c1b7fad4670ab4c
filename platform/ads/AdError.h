#pragma once
#include <string>
#include <string_view>

namespace rb {

/// Why a load or a show did not succeed; hosts use its text form.
class AdError {
 public:
  /// The kinds of failure the SDK reports.
  enum class Code { InvalidRequest, NoFill, ShowFailed, AlreadyShowing, AlreadyUsed };

  /// An error of the given kind with a human-readable message.
  AdError(Code code, std::string message);

  /// The kind of failure.
  Code ErrorCode() const { return code_; }
  /// The message alone.
  const std::string& Message() const { return message_; }
  /// The text form: "<code name>: <message>".
  std::string ToString() const;
  /// Text name of a code, e.g. "no-fill".
  static std::string_view CodeName(Code code);

 private:
  Code code_;
  std::string message_;
};

}  // namespace rb
