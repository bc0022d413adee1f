#pragma once
// What the user reads when the register database refuses a write: one Dutch text per kind of
// refusal, the same on every backend, naming the drawing, revision or project and what to do.
// The server's own text (English, different per server) is for the log window only.
// Also the length check that keeps a text the shared server cannot hold out of every backend.
#include "tdberrors.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The kinds of refusal the register tells apart.
enum class TDbErrorKind { Other, DuplicateKey, TooLong, NotNull, ForeignKey, Locked, ConnectionLost };

// The kind of a refusal, from the driver's error code and text (MySQL/MariaDB, SQLite,
// SQL Server).
TDbErrorKind ClassifyDbError(const EDatabaseError& error);

// "tekening 101 (project 4001, auteur BK, fase 04)", "wijziging B van tekening 101 (project
// 4001, auteur BK)", "project 4001", else "de regel in <table>"; `values` in `names` order.
QString RegisterRowText(const QString& table, const QStringList& names, const QVariant* values);

// The Dutch message for a refused write of the row described by `rowText`: `deleting` for a
// delete, else a save.
QString DbErrorText(TDbErrorKind kind, const QString& rowText, bool deleting);

// The longest long text (a field without declared width) on every backend: a MySQL/MariaDB
// TEXT column, in bytes of UTF-8.
constexpr int MaxLongTextBytes = 65535;
// Empty when `text` fits a text field of width `size` (characters; 0 for a long text), else
// the Dutch refusal naming the field and its maximum.
QString TextTooLongMessage(const QString& fieldName, int size, const QString& text);
