#pragma once
// Path texts of the archive. Archive paths keep the form of the root they were built from:
// a root read from the settings ("k:\publ\") gives Windows paths such as
// "k:\publ\4001 Nieuwbouw school\tekeningen\BK", the form users see in messages and that the
// settings use. Pass a path through LocalPath before touching the disk.
//
// Both "\" and "/" count as delimiters when a path is taken apart; a path gets the delimiter
// it already uses ("\" unless it only uses "/").
#include <QChar>
#include <QString>
#include <QStringList>

bool IsPathDelimiter(QChar c);
// The delimiter to append to `path`.
QChar DelimiterOf(const QString& path);

QString IncludeTrailingDelimiter(const QString& path);
QString ExcludeTrailingDelimiter(const QString& path);
// `folder` + delimiter + `name`, without doubling a delimiter that `folder` already ends with.
// An empty folder gives `name` alone.
QString JoinPath(const QString& folder, const QString& name);

// The folder part including its trailing delimiter ("k:\a\b.pdf" -> "k:\a\"); empty when the
// path holds no delimiter and no drive.
QString ExtractFilePath(const QString& path);
// The folder part without its trailing delimiter ("k:\a\b.pdf" -> "k:\a").
QString ExtractFileDir(const QString& path);
// The name after the last delimiter or drive colon.
QString ExtractFileName(const QString& path);
// The extension of the name, dot included, case kept ("Plan.PDF" -> ".PDF"); empty when the
// name holds no dot.
QString ExtractFileExt(const QString& path);
// The name without folder and extension.
QString ExtractFileBaseName(const QString& path);

// The non-empty components of a path, split at every delimiter.
QStringList PathComponents(const QString& path);
