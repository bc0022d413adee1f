/*
 * Takes path texts apart and puts them together as plain strings, without touching the disk,
 * accepting both "\" and "/" as delimiters. NameStart finds where the name begins, and the Extract
 * functions cut at that point.
 */
#include "archivepaths.h"

bool IsPathDelimiter(QChar c) { return c == u'\\' || c == u'/'; }

QChar DelimiterOf(const QString& path) {
  if (path.contains(u'/') && !path.contains(u'\\')) return u'/';
  return u'\\';
}

QString IncludeTrailingDelimiter(const QString& path) {
  if (!path.isEmpty() && IsPathDelimiter(path.back())) return path;
  // An empty path gets "\" here; JoinPath avoids that by returning the name alone for an empty
  // folder.
  return path + DelimiterOf(path);
}

QString ExcludeTrailingDelimiter(const QString& path) {
  QString result = path;
  // A lone root ("\" or "/") keeps its delimiter: without it the path would name another folder.
  while (result.size() > 1 && IsPathDelimiter(result.back())) result.chop(1);
  return result;
}

QString JoinPath(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  return IncludeTrailingDelimiter(folder) + name;
}

namespace {
// Index just after the folder part: after the last delimiter, or after a drive colon.
qsizetype NameStart(const QString& path) {
  for (qsizetype i = path.size() - 1; i >= 0; --i)
    if (IsPathDelimiter(path[i]) || (i == 1 && path[i] == u':')) return i + 1;
  return 0;
}
}  // namespace

QString ExtractFilePath(const QString& path) { return path.left(NameStart(path)); }

QString ExtractFileDir(const QString& path) {
  QString dir = path.left(NameStart(path));
  // The delimiter after a drive or a lone root is kept, so "k:\a.pdf" gives "k:\" and "\a.pdf"
  // gives "\".
  if (dir.size() > 1 && IsPathDelimiter(dir.back()) && !dir.endsWith(QLatin1String(":\\")) &&
      !dir.endsWith(QLatin1String(":/")))
    dir.chop(1);
  return dir;
}

QString ExtractFileName(const QString& path) { return path.mid(NameStart(path)); }

QString ExtractFileExt(const QString& path) {
  const QString name = ExtractFileName(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  // Only the last dot of the name counts: "plan.tar.gz" gives ".gz", and ".bak" gives ".bak" with
  // an empty base name.
  return dot < 0 ? QString() : name.mid(dot);
}

QString ExtractFileBaseName(const QString& path) {
  const QString name = ExtractFileName(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

QStringList PathComponents(const QString& path) {
  QStringList parts;
  QString part;
  for (QChar c : path) {
    if (IsPathDelimiter(c)) {
      // Runs of delimiters yield no empty parts, so "\\srv\share\" gives "srv" and "share" and the
      // leading share marker is lost.
      if (!part.isEmpty()) parts.append(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.isEmpty()) parts.append(part);
  return parts;
}
