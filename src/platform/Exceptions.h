// The runtime's exception classes that the game code raises and catches.
#pragma once

#include <exception>
#include <string>

namespace qw {

// Base of every exception the program raises with a message of its own.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const char* what() const noexcept override { return FMessage.c_str(); }
  const std::string& Message() const { return FMessage; }

 private:
  std::string FMessage;
};

// A stream ran out of data, or a file's contents are not what its reader expects.
class EReadError : public Exception {
 public:
  EReadError() : Exception("Stream read error") {}
  explicit EReadError(std::string message) : Exception(std::move(message)) {}
};

class EWriteError : public Exception {
 public:
  EWriteError() : Exception("Stream write error") {}
  explicit EWriteError(std::string message) : Exception(std::move(message)) {}
};

// A file could not be opened or created.
class EFOpenError : public Exception {
 public:
  explicit EFOpenError(std::string message) : Exception(std::move(message)) {}
};

// A list was indexed outside its bounds.
class EListError : public Exception {
 public:
  explicit EListError(int64_t index)
      : Exception("List index out of bounds (" + std::to_string(index) + ")") {}
};

// A shell folder could not be had (the shell's own error class).
class EOleError : public Exception {
 public:
  using Exception::Exception;
};

// The silent exception: unwinds without an error box.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// The system ran out of memory; the error box shows this text.
inline constexpr const char* SOutOfMemory = "Insufficient memory.";

}  // namespace qw
