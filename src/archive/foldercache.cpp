#include "foldercache.h"

#include "archivedirs.h"
#include "archivepaths.h"
#include "localpath.h"
#include "talfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

QString LocalFolder(const QString& folder) {
  QString local = folder.isEmpty() ? QString() : LocalPath(folder);
  while (local.size() > 1 && local.endsWith(u'/')) local.chop(1);
  return local;
}

QString BaseOf(const QString& lowerName) {
  const qsizetype dot = lowerName.lastIndexOf(u'.');
  return dot < 0 ? lowerName : lowerName.left(dot);
}

// The name in lower case, as QString::toLower gives it; a name of plain ASCII (nearly every
// name on a project drive) without a look into the Unicode tables.
QString LowerName(const QString& name) {
  const qsizetype size = name.size();
  const char16_t* in = reinterpret_cast<const char16_t*>(name.constData());
  bool upper = false;
  for (qsizetype i = 0; i < size; ++i) {
    if (in[i] >= 0x80) return name.toLower();
    upper = upper || (in[i] >= u'A' && in[i] <= u'Z');
  }
  if (!upper) return name;
  QString lower(size, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(lower.data());
  for (qsizetype i = 0; i < size; ++i) out[i] = in[i] >= u'A' && in[i] <= u'Z' ? char16_t(in[i] + 32) : in[i];
  return lower;
}

// Linked folders are not searched; the depth stays bounded all the same.
constexpr int MaxDepth = 64;

// The modification time of `localFolder` in ns since the epoch when it is a folder (links
// followed): one stat, and no conversion to local time (which reads the time zone each time).
bool FolderModified(const QString& localFolder, qint64& ns) {
#ifdef Q_OS_WIN
  const QFileInfo info(localFolder);
  if (!info.isDir()) return false;
  ns = info.lastModified().toMSecsSinceEpoch() * 1000000;
  return true;
#else
  struct stat st;
  if (::stat(QFile::encodeName(localFolder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  ns = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
#endif
}

}  // namespace

TFolderCache::TListing* TFolderCache::Listing(const QString& localFolder) {
  if (localFolder.isEmpty()) return nullptr;
  const quint64 scope = FScopeDepth > 0 ? FScope : 0;
  auto it = FFolders.find(localFolder);
  // Checked once in this scope: the scope's view of the folder stands.
  if (scope != 0 && it != FFolders.end() && it->CheckedInScope == scope) return &*it;
  qint64 modifiedNs = 0;
  if (!FolderModified(localFolder, modifiedNs)) {
    if (it != FFolders.end()) FFolders.erase(it);
    return nullptr;
  }
  if (it != FFolders.end() && it->ModifiedNs == modifiedNs &&
      it->ListedAtMs - modifiedNs / 1000000 > FSlackMs) {
    it->CheckedInScope = scope;
    return &*it;
  }

  TListing listing;
  listing.Serial = ++FSerials;
  listing.ModifiedNs = modifiedNs;
  listing.ListedAtMs = QDateTime::currentMSecsSinceEpoch();
  listing.CheckedInScope = scope;
  // One pass over the entries with the types the directory itself reports (no stat per file
  // where the file system gives them); only a link is looked at on its own.
  std::error_code error;
  std::filesystem::directory_iterator entry(QFile::encodeName(localFolder).toStdString(), error);
  for (const std::filesystem::directory_iterator end; !error && entry != end; entry.increment(error)) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(entry->path().filename().string()));
    if (name.isEmpty() || name.startsWith(u'.')) continue;
    std::error_code typeError;
    const bool link = entry->is_symlink(typeError);
    if (entry->is_directory(typeError)) {
      listing.Dirs.append(name);
      if (link) listing.LinkedDirs.append(name);
    } else if (entry->is_regular_file(typeError)) {
#ifdef Q_OS_WIN
      if (QFileInfo(localFolder + u'/' + name).isHidden()) continue;
#endif
      (link ? listing.LinkedNames : listing.Names).append(name);
    }
  }
  // Ignoring case, as the folder listings of the archive; names that differ only in case (on
  // Linux) by their exact text, so the order never depends on the file system.
  std::sort(listing.Dirs.begin(), listing.Dirs.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  ++FListings;
  it = FFolders.insert(localFolder, std::move(listing));
  return &*it;
}

TFolderCache::TListing* TFolderCache::ListingOf(const QString& folder, QString& local) {
  local.clear();
  if (folder.isEmpty()) return nullptr;
  // A drive letter maps to a folder of this system that a setting may change.
  QString key = folder;
  if (folder.size() >= 2 && folder.at(1) == u':' && folder.at(0).isLetter())
    key += QChar(0x1f) + DriveRoot(folder.at(0));
  const auto known = FLocal.constFind(key);
  if (known != FLocal.cend()) {
    local = *known;
    if (TListing* listing = Listing(local)) return listing;
    FLocal.remove(key);  // gone or renamed: work the path out again
  }
  local = LocalFolder(folder);
  TListing* listing = Listing(local);
  if (listing) FLocal.insert(key, local);
  return listing;
}

bool TFolderCache::UseIndex(TListing& listing) {
  if (listing.Indexed) return true;
  if (listing.LookUps++ == 0) return false;
  listing.Files.reserve(listing.Names.size());
  for (const QString& name : std::as_const(listing.Names)) listing.Files.append({LowerName(name), name});
  std::sort(listing.Files.begin(), listing.Files.end(),
            [](const TEntry& a, const TEntry& b) { return a.Lower < b.Lower; });
  listing.Indexed = true;
  return true;
}

void TFolderCache::IndexBases(TListing& listing) {
  if (listing.BasesIndexed) return;
  listing.FirstOfBase.reserve(listing.Files.size());
  for (int i = static_cast<int>(listing.Files.size()) - 1; i >= 0; --i)
    listing.FirstOfBase.insert(BaseOf(listing.Files.at(i).Lower), i);
  listing.BasesIndexed = true;
}

QStringList TFolderCache::FilesWithBaseName(const QString& folder, const QString& baseName) {
  QStringList out;
  QString local;
  TListing* listing = ListingOf(folder, local);
  if (!listing || baseName.isEmpty()) return out;
  const QString base = baseName.toLower();
  if (!UseIndex(*listing)) {
    for (const QString& name : std::as_const(listing->Names))
      if (name.size() >= base.size() && name.startsWith(baseName, Qt::CaseInsensitive) &&
          BaseOf(name.toLower()) == base)
        out.append(local + u'/' + name);
  } else {
    IndexBases(*listing);
    const auto first = listing->FirstOfBase.constFind(base);
    // Files of one base name need not be neighbours in name order ("101.pdf", "101.v2.pdf",
    // "101.dwg"): check every file from the first one that starts with the base.
    if (first != listing->FirstOfBase.cend()) {
      for (qsizetype i = *first; i < listing->Files.size(); ++i) {
        const TEntry& e = listing->Files.at(i);
        if (!e.Lower.startsWith(base)) break;
        if (BaseOf(e.Lower) == base) out.append(local + u'/' + e.Name);
      }
    }
  }
  std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return out;
}

void TFolderCache::CollectStem(const QString& localFolder, const QString& lowerPrefix, bool recurse,
                               QStringList& out, int depth, TListing* listing) {
  if (!listing) listing = Listing(localFolder);
  if (!listing) return;
  // Copied: listing the sub-folders may rehash the map.
  const QStringList dirs = listing->Dirs;
  QStringList own;
  if (!UseIndex(*listing)) {
    for (const QString& name : std::as_const(listing->Names))
      if (name.startsWith(lowerPrefix, Qt::CaseInsensitive)) own.append(localFolder + u'/' + name);
  } else {
    const auto begin = std::lower_bound(listing->Files.cbegin(), listing->Files.cend(), lowerPrefix,
                                        [](const TEntry& e, const QString& p) { return e.Lower < p; });
    for (auto it = begin; it != listing->Files.cend() && it->Lower.startsWith(lowerPrefix); ++it)
      own.append(localFolder + u'/' + it->Name);
  }
  if (recurse && depth < MaxDepth) {
    const QStringList linked = listing->LinkedDirs;
    for (const QString& dir : dirs)
      if (!linked.contains(dir)) CollectStem(localFolder + u'/' + dir, lowerPrefix, true, out, depth + 1);
  }
  std::sort(own.begin(), own.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  out.append(own);
}

QStringList TFolderCache::FilesOfStem(const QString& folder, const QString& stem, bool recurse) {
  QStringList out;
  if (stem.isEmpty()) return out;
  QString local;
  TListing* listing = ListingOf(folder, local);
  if (!listing) return out;
  CollectStem(local, stem.toLower() + u'.', recurse, out, 0, listing);
  return out;
}

QString TFolderCache::FindNamedDir(const QString& folder, const QString& name) {
  if (folder.isEmpty() || name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') ||
      name.contains(u'\\')) {
    if (FNoting) FNotedUnsure = true;  // an answer resting on this look-up is not kept
    return ::FindNamedDir(folder, name);
  }
  QString local;
  TListing* listing = ListingOf(folder, local);
  if (!listing) return QString();
  if (FNoting) FNoted.append({local, listing->Serial});
  auto known = listing->NamedDirs.constFind(name);
  if (known == listing->NamedDirs.cend()) {
    // The folder named `name`: on the project drive names are matched ignoring case (see
    // LocalPath: the entry of exactly that name, else the first in character order that
    // equals it ignoring case), and the path keeps the name as asked.
    QString found;
    QString same;
    bool sameIsDir = false;
    const auto candidate = [&](const QString& e, bool isDir) {
      if (e.compare(name, Qt::CaseInsensitive) != 0) return;
      const bool better = same.isEmpty() || (e == name && same != name) || (same != name && e < same);
      if (better) {
        same = e;
        sameIsDir = isDir;
      }
    };
    for (const QString& dir : std::as_const(listing->Dirs)) candidate(dir, true);
    for (const QString& file : std::as_const(listing->Names)) candidate(file, false);
    for (const QString& file : std::as_const(listing->LinkedNames)) candidate(file, false);
    if (sameIsDir) found = name;
    // The first entry in name order, folders and files alike, for each mask in turn.
    const auto firstMatching = [listing](const QString& mask) {
      QString first;
      const auto consider = [&first, &mask](const QString& entry) {
        if (!MatchesMask(entry, mask)) return;
        const int c = first.isEmpty() ? -1 : entry.compare(first, Qt::CaseInsensitive);
        if (first.isEmpty() || c < 0 || (c == 0 && entry < first)) first = entry;
      };
      for (const QString& dir : std::as_const(listing->Dirs)) consider(dir);
      for (const QString& file : std::as_const(listing->Names)) consider(file);
      for (const QString& file : std::as_const(listing->LinkedNames)) consider(file);
      return first;
    };
    if (found.isEmpty()) found = firstMatching(name + QStringLiteral(" *"));
    if (found.isEmpty()) found = firstMatching(name);
    known = listing->NamedDirs.insert(name, found);
  }
  return known->isEmpty() ? QString() : IncludeTrailingDelimiter(folder) + *known;
}

bool TFolderCache::KnownAnswer(const QString& key, QString& answer) {
  const auto it = FAnswers.constFind(key);
  if (it == FAnswers.cend()) return false;
  // Every listing it rests on must be the one it was worked out from (each is checked on disk).
  const TAnswer known = *it;
  for (const auto& [local, serial] : known.Sources) {
    const TListing* listing = Listing(local);
    if (!listing || listing->Serial != serial) {
      FAnswers.remove(key);
      return false;
    }
  }
  answer = known.Answer;
  return true;
}

void TFolderCache::BeginAnswer() {
  FNoting = true;
  FNotedUnsure = false;
  FNoted.clear();
}

void TFolderCache::KeepAnswer(const QString& key, const QString& answer) {
  FNoting = false;
  // Kept only when found through listings alone: an answer made without looking needs no
  // keeping, and "nothing found" is searched again (it may come with a notice).
  if (!answer.isEmpty() && !FNoted.isEmpty() && !FNotedUnsure) FAnswers.insert(key, {answer, FNoted});
  FNoted.clear();
}

void TFolderCache::Touch(const QString& path, bool isFolder) {
  const QString local = LocalFolder(path);
  FFolders.remove(isFolder ? local : QFileInfo(local).absolutePath());
}

void TFolderCache::BeginScope() {
  if (FScopeDepth++ == 0) ++FScope;
}

void TFolderCache::EndScope() {
  if (FScopeDepth > 0) --FScopeDepth;
}

void TFolderCache::Clear() {
  FFolders.clear();
  FLocal.clear();
  FAnswers.clear();
}

TFolderCache& SessionFolderCache() {
  static TFolderCache cache;
  return cache;
}
