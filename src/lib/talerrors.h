#pragma once
// The small exception hierarchy of the program.
//  - EVrixError: a user-facing error; its message can be shown as it stands.
//  - EProgramError: a programming error (a broken invariant), never expected at run time.
//  - EAbort: the silent abort. A rule that refuses an operation shows its own message first,
//    then throws EAbort; the operation in progress catches it and leaves its data as it was.
//    It is deliberately not a std::exception: a handler that reports errors
//    (`catch (const std::exception&)`) must never take the abort for one.
#include <QString>
#include <exception>
#include <stdexcept>

class EVrixError : public std::runtime_error {
public:
  explicit EVrixError(const QString& message)
      : std::runtime_error(message.toStdString()), FMessage(message) {}
  const QString& Message() const { return FMessage; }

private:
  QString FMessage;
};

class EProgramError : public std::logic_error {
public:
  explicit EProgramError(const QString& message)
      : std::logic_error(message.toStdString()) {}
};

class EAbort final {};

// Throws the silent abort; rules call it after showing their own message.
[[noreturn]] inline void Abort() { throw EAbort(); }

// The text of an error for the user: an EVrixError's message as it stands, else what() of
// the exception in the local encoding.
QString ErrorText(const std::exception& e);
