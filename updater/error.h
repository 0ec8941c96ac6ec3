#pragma once
// The updater's error type: a message, plus a kind that callers can match however the message
// was wrapped on the way up.

#include <stdexcept>
#include <string>

namespace tavrel::updater {

/// What went wrong, where a caller needs to tell cases apart.
enum class ErrorKind {
  failure,             ///< any other failure
  downloadInProgress,  ///< another download, verification or installation is running
  deadlineExceeded,    ///< the caller's deadline passed
};

/// An updater failure with its kind.
class UpdateError : public std::runtime_error {
 public:
  /// A failure of `kind` with `message`.
  explicit UpdateError(const std::string& message, ErrorKind kind = ErrorKind::failure)
      : std::runtime_error(message), kind_(kind) {}
  /// The kind, kept through wrapping.
  ErrorKind kind() const { return kind_; }
  /// The same kind with `prefix` put in front of the message.
  UpdateError wrapped(const std::string& prefix) const {
    return UpdateError(prefix + what(), kind_);
  }

 private:
  ErrorKind kind_;
};

/// The message of the download-in-progress error.
inline constexpr const char* downloadInProgressMessage = "updater: download already in progress";

}  // namespace tavrel::updater
