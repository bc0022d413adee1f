#pragma once
// Errors of the register database layer. All are EVrixError, so a caller that shows errors
// can show them as they stand; the layer itself never shows a box.
//  - EDatabaseError: the database refused a statement; the message is the database's own,
//    Sql() the statement text (values are bound, never part of it). A data set that posts
//    or deletes a row replaces the message with a Dutch one (tdberrortext.h) and keeps the
//    database's own in ServerText().
//  - EConnectionLost: the server dropped the connection (restart, killed session).
//  - ERecordChanged: an update or delete found the row changed or removed by another
//    workstation since it was read; nothing was written.
//  - EFilterError: a filter text that does not parse or names an unknown field.
#include "talerrors.h"

#include <QString>

class EDatabaseError : public EVrixError {
public:
  EDatabaseError(const QString& message, const QString& sql = QString(),
                 const QString& nativeCode = QString(), const QString& serverText = QString())
      : EVrixError(message), FSql(sql), FNativeCode(nativeCode), FServerText(serverText) {}
  const QString& Sql() const { return FSql; }
  const QString& NativeCode() const { return FNativeCode; }
  // The database's own text (the message, unless a Dutch one replaced it).
  QString ServerText() const { return FServerText.isEmpty() ? Message() : FServerText; }

private:
  QString FSql;
  QString FNativeCode;
  QString FServerText;
};

class EConnectionLost : public EDatabaseError {
public:
  using EDatabaseError::EDatabaseError;
};

// A write that would have hit more than one row was undone; the message is already Dutch.
class EAmbiguousRow : public EDatabaseError {
public:
  using EDatabaseError::EDatabaseError;
};

class ERecordChanged : public EVrixError {
public:
  using EVrixError::EVrixError;
};

class EFilterError : public EVrixError {
public:
  using EVrixError::EVrixError;
};
