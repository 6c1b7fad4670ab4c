/*
 * Turns an ad failure's code and message into the text hosts see.
 */
#include "ads/AdError.h"

#include <utility>

namespace rb {

AdError::AdError(Code code, std::string message) : code_(code), message_(std::move(message)) {}

std::string AdError::ToString() const {
  std::string text(CodeName(code_));
  text += ": ";
  text += message_;
  return text;
}

std::string_view AdError::CodeName(Code code) {
  switch (code) {
    case Code::InvalidRequest:
      return "invalid-request";
    case Code::NoFill:
      return "no-fill";
    case Code::ShowFailed:
      return "show-failed";
    case Code::AlreadyShowing:
      return "already-showing";
    case Code::AlreadyUsed:
      return "already-used";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer, so
  // ToString still has a prefix.
  return "unknown";
}

}  // namespace rb
