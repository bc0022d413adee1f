/*
 * Classifies a stored location text as a web address, an existing folder or file, or refused, and
 * turns a local folder back into the drive-letter form kept in the settings. Paths go through
 * LocalPath before the disk is asked, and SettingFolderOf reverses that mapping with DriveRoot.
 */
#include "archivelocation.h"

#include "localpath.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

TLocationTarget ResolveLocation(const QString& locatie) {
  const QString text = locatie.trimmed();
  TLocationTarget result;
  // Empty text and text beginning with "-" are refused before any parsing.
  if (text.isEmpty() || text.startsWith(u'-')) return result;
  const QUrl url(text, QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  // A URL without a host, such as "http:plan", is not taken as a web address; it falls through to
  // the path check, where it is refused.
  if ((scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && url.isValid() && !url.host().isEmpty()) {
    result.Kind = TLocationKind::Web;
    result.Target = url.toString(QUrl::FullyEncoded);
    return result;
  }
  // Anything else must be a path on the project drive (or a local one) that exists.
  const bool windowsPath = text.size() >= 3 && text.at(0).isLetter() && text.at(1) == u':' &&
                           (text.at(2) == u'\\' || text.at(2) == u'/');
  // Only absolute forms pass: a drive letter with ":\" or ":/", a leading "/", or a "\\" share;
  // "publ\4001" is refused.
  if (!windowsPath && !text.startsWith(u'/') && !text.startsWith(QStringLiteral("\\\\"))) return result;
  const QFileInfo info(LocalPath(text));
  if (info.isDir()) result.Kind = TLocationKind::Folder;
  else if (info.isFile()) result.Kind = TLocationKind::File;
  else return result;
  result.Target = info.absoluteFilePath();
  return result;
}

std::optional<QString> SettingFolderOf(const QString& localPath) {
  const QString path = QDir::cleanPath(QFileInfo(localPath).absoluteFilePath());
  QChar bestLetter;
  qsizetype bestLength = -1;
  for (char16_t c = u'A'; c <= u'Z'; ++c) {
    const QString root = QDir::cleanPath(DriveRoot(QChar(c)));
    // An unmapped letter, or one whose root is "/", is skipped, since "/" would match every path.
    if (root.isEmpty() || root == QStringLiteral("/")) continue;
    // Matching root + "/" keeps "/mnt/k" from matching "/mnt/k2". The longest matching root wins,
    // and of equal lengths the earlier letter. With K at "/mnt/k", "/mnt/k/publ/4001" gives
    // "K:\publ\4001\".
    if ((path == root || path.startsWith(root + u'/')) && root.size() > bestLength) {
      bestLetter = QChar(c);
      bestLength = root.size();
    }
  }
  if (bestLength < 0) return std::nullopt;
  QString rest = path.mid(bestLength);
  if (rest.startsWith(u'/')) rest.remove(0, 1);
  rest.replace(u'/', u'\\');
  return QString(bestLetter) + QStringLiteral(":\\") + rest + (rest.isEmpty() ? QString() : QStringLiteral("\\"));
}
