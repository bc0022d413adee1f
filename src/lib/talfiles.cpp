#include "talfiles.h"

#include "localpath.h"
#include "userinteraction.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {
// Matches name[ni..] against mask[mi..]; '*' and '?' are wildcards, letters ignore case.
bool MatchFrom(QStringView name, qsizetype ni, QStringView mask, qsizetype mi) {
  // Iterative matching with one backtrack point for the last '*' (linear in practice).
  qsizetype starMask = -1, starName = 0;
  while (ni < name.size()) {
    if (mi < mask.size() && mask[mi] == u'*') {
      starMask = mi++;
      starName = ni;
    } else if (mi < mask.size() &&
               (mask[mi] == u'?' || mask[mi].toCaseFolded() == name[ni].toCaseFolded())) {
      ++mi;
      ++ni;
    } else if (starMask >= 0) {
      mi = starMask + 1;
      ni = ++starName;
    } else {
      return false;
    }
  }
  while (mi < mask.size() && mask[mi] == u'*') ++mi;
  return mi == mask.size();
}

bool MatchesMaskView(QStringView fileName, const QString& mask) {
  if (mask == u"*.*" || mask == u"*") return true;
  if (MatchFrom(fileName, 0, mask, 0)) return true;
  // "name.*" also finds "name" without an extension, as on Windows.
  return mask.endsWith(QLatin1String(".*")) && MatchFrom(fileName, 0, QStringView(mask).chopped(2), 0);
}

int CompareIgnoringCase(QStringView a, QStringView b) {
  // Names are mostly ASCII: compared here without Qt's case folding, which is slow. From the
  // first other character on the rest is left to Qt.
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    char16_t ca = a[i].unicode(), cb = b[i].unicode();
    if (ca == cb) continue;
    if (ca >= 128 || cb >= 128) return a.mid(i).compare(b.mid(i), Qt::CaseInsensitive);
    if (ca >= u'A' && ca <= u'Z') ca += 32;
    if (cb >= u'A' && cb <= u'Z') cb += 32;
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Names in the order of the folder listings: ignoring case, and for names that differ only in
// case (possible on Linux) by their exact text, so the order never depends on the file system.
bool NameLess(QStringView a, QStringView b) {
  const int c = CompareIgnoringCase(a, b);
  return c != 0 ? c < 0 : a.compare(b) < 0;
}

namespace fs = std::filesystem;
using TNativeChar = fs::path::value_type;

fs::path FsPath(const QString& path) {
#ifdef Q_OS_WIN
  return fs::path(path.toStdWString());
#else
  return fs::path(QFile::encodeName(path).toStdString());
#endif
}

// Appends a name in the file system's encoding (UTF-16 on Windows, UTF-8 elsewhere).
void AppendName(QString& to, const TNativeChar* name, qsizetype length) {
#ifdef Q_OS_WIN
  to.append(QString::fromWCharArray(name, length));
#else
  bool ascii = true;
  for (qsizetype i = 0; ascii && i < length; ++i) ascii = static_cast<unsigned char>(name[i]) < 0x80;
  if (ascii) to.append(QLatin1StringView(name, length));
  else to.append(QFile::decodeName(QByteArray(name, length)));
#endif
}

// `canonical` is the folder's path without symbolic links: a folder reached twice through
// links is searched once, so a link loop ends. One listing per folder gives both its
// sub-folders and its files, with their types as the listing reports them, so no file is
// looked at on its own (only links are followed). A folder that cannot be read lists nothing.
// With TLinks::Skip an entry that is a link is left out, whatever it points to.
void Search(const QString& localFolder, const QString& canonical, const QString& mask, QStringList& list,
            bool recurse, TLinks links, QSet<QString>& visited) {
  if (visited.contains(canonical)) return;
  visited.insert(canonical);
  QString prefix = localFolder;
  if (!prefix.endsWith(u'/')) prefix += u'/';
  const qsizetype skip = prefix.size();
  struct TSubFolder {
    QString Name;
    bool Link;
  };
  std::vector<TSubFolder> dirs;
  QStringList files;  // full paths
  std::error_code error;
  for (fs::directory_iterator it(FsPath(localFolder), error), end; !error && it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    const auto& native = entry.path().native();
#ifdef Q_OS_WIN
    const auto cut = native.find_last_of(L"\\/");
#else
    const auto cut = native.find_last_of('/');
#endif
    const TNativeChar* name = native.data() + (cut == native.npos ? 0 : cut + 1);
    const qsizetype length = native.data() + native.size() - name;
    if (length == 0 || name[0] == '.') continue;
    std::error_code typeError;
    // The entry's own type, from the listing where the file system gives it.
    const bool isLink = entry.is_symlink(typeError);
    if (isLink && links == TLinks::Skip) continue;
    // Both follow links; anything else (a broken link, a device, a socket) is left out.
    const bool isDir = entry.is_directory(typeError);
    const bool isFile = !isDir && entry.is_regular_file(typeError);
    if (!isDir && !isFile) continue;
    QString path = prefix;
    AppendName(path, name, length);
#ifdef Q_OS_WIN
    if (QFileInfo(path).isHidden()) continue;
#endif
    if (isDir) {
      // A link to a folder is followed; its real path guards against loops.
      if (recurse) dirs.push_back({path.mid(skip), isLink});
    } else if (MatchesMaskView(QStringView(path).mid(skip), mask)) {
      files.append(std::move(path));
    }
  }
  if (recurse) {
    std::sort(dirs.begin(), dirs.end(), [](const TSubFolder& a, const TSubFolder& b) { return NameLess(a.Name, b.Name); });
    for (const TSubFolder& sub : dirs) {
      const QString path = prefix + sub.Name;
      const QString real = sub.Link ? QFileInfo(path).canonicalFilePath() : canonical + u'/' + sub.Name;
      if (!real.isEmpty()) Search(path, real, mask, list, true, links, visited);
    }
  }
  std::sort(files.begin(), files.end(),
            [skip](const QString& a, const QString& b) { return NameLess(QStringView(a).mid(skip), QStringView(b).mid(skip)); });
  list.append(files);
}
}  // namespace

bool MatchesMask(const QString& fileName, const QString& mask) { return MatchesMaskView(fileName, mask); }

QFileInfoList SortedEntries(const QString& localFolder, QDir::Filters filters) {
  QDir dir(localFolder);
  dir.setFilter(filters | QDir::NoDotAndDotDot);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  QFileInfoList out;
  const QFileInfoList all = dir.entryInfoList();
  for (const QFileInfo& info : all)
    if (!info.fileName().startsWith(u'.') && !info.isHidden()) out.append(info);
  return out;
}

void FindFiles(const QString& folder, const QString& mask, QStringList& list, bool recurse, TLinks links) {
  QString local = folder.isEmpty() ? QString() : LocalPath(folder);
  while (local.size() > 1 && local.endsWith(u'/')) local.chop(1);
  if (local.isEmpty() || !QFileInfo(local).isDir()) {
    ShowPlainMessage(QStringLiteral("Niets te vinden (%1) in directory %2").arg(mask, folder));
    return;
  }
  QSet<QString> visited;
  Search(local, QFileInfo(local).canonicalFilePath(), mask, list, recurse, links, visited);
}

int CountFiles(const QString& folder, const QString& mask) {
  QStringList list;
  FindFiles(folder, mask, list, true);
  return static_cast<int>(list.size());
}

bool ReachedWithoutLink(const QString& path, const QString& folder) {
  if (path.isEmpty() || folder.isEmpty()) return false;
  const QString localPath = QDir::cleanPath(LocalPath(path));
  QString localFolder = QDir::cleanPath(LocalPath(folder));
  if (!localFolder.endsWith(u'/')) localFolder += u'/';
  if (localPath.size() <= localFolder.size() || !localPath.startsWith(localFolder, Qt::CaseInsensitive)) return false;
  // Every entry from the first below the folder down to the path itself; a clean path holds no
  // "..", so without links on the way it cannot lead out of the folder.
  for (qsizetype at = localFolder.size(); at <= localPath.size(); ++at) {
    if (at < localPath.size() && localPath.at(at) != u'/') continue;
    const QFileInfo step(localPath.left(at));
    if (step.isSymbolicLink() || step.isJunction()) return false;
    if (!step.exists()) break;  // nothing deeper exists, so nothing deeper is a link
  }
  return true;
}

bool DeleteFileWarn(const QString& path) {
  const QString local = LocalPath(path);
  // A folder is not a file: QFile::remove refuses it, and so do we.
  if (!QFileInfo(local).isDir() && QFile::remove(local)) return true;
  ShowMessage(TMsgKind::Warning, QStringLiteral("Bestand ") + path +
                                     QStringLiteral("kon niet verwijderd worden,\r\nmisschien in gebruik ?"));
  return false;
}
