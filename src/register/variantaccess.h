#pragma once
// Inline reads of the values the data sets buffer, for the loops that look at every row
// (filters, Locate). QVariant's own isNull() and metaType() are calls into QtCore; these
// read the same facts from the variant's data directly.
#include <QMetaType>
#include <QString>
#include <QVariant>

// True for an invalid or null variant (the buffers hold NULL as QVariant()).
inline bool IsNullVariant(const QVariant& v) {
  const QVariant::Private& d = v.data_ptr();
  if (d.is_null || d.typeInterface() == nullptr) return true;
  // Only a pointer type can hold a null value besides these (Qt 6).
  return (d.typeInterface()->flags & QMetaType::IsPointer) && v.isNull();
}

// The one null test of the register's values.
inline bool IsNullValue(const QVariant& v) { return IsNullVariant(v); }

// The text a variant holds when it holds a QString (not null), else nullptr.
inline const QString* TextIn(const QVariant& v) {
  const QVariant::Private& d = v.data_ptr();
  if (d.is_null || d.typeInterface() == nullptr || d.typeId() != QMetaType::QString) return nullptr;
  return static_cast<const QString*>(d.storage());
}
