#include "foldercache.h"

#include "localpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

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

// Links are followed, so a loop of linked folders is cut off at this depth.
constexpr int MaxDepth = 64;

}  // namespace

TFolderCache::TListing* TFolderCache::Listing(const QString& localFolder) {
  if (localFolder.isEmpty()) return nullptr;
  const QFileInfo info(localFolder);
  if (!info.isDir()) {
    FFolders.remove(localFolder);
    return nullptr;
  }
  const QDateTime modified = info.lastModified();
  auto it = FFolders.find(localFolder);
  if (it != FFolders.end() && it->Modified == modified &&
      it->Modified.msecsTo(it->ListedAt) > FSlackMs)
    return &*it;

  TListing listing;
  listing.Modified = modified;
  listing.ListedAt = QDateTime::currentDateTime();
  // One pass over the entries with the types the directory itself reports (no stat per file
  // where the file system gives them); links are followed, as by ListFilesRecursive.
  std::error_code error;
  std::filesystem::directory_iterator entry(QFile::encodeName(localFolder).toStdString(), error);
  for (const std::filesystem::directory_iterator end; !error && entry != end; entry.increment(error)) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(entry->path().filename().string()));
    if (name.isEmpty() || name.startsWith(u'.')) continue;
    std::error_code typeError;
    if (entry->is_directory(typeError)) {
      listing.Dirs.append(name);
    } else if (entry->is_regular_file(typeError)) {
#ifdef Q_OS_WIN
      if (QFileInfo(localFolder + u'/' + name).isHidden()) continue;
#endif
      listing.Names.append(name);
    }
  }
  std::sort(listing.Dirs.begin(), listing.Dirs.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  ++FListings;
  it = FFolders.insert(localFolder, std::move(listing));
  return &*it;
}

bool TFolderCache::UseIndex(TListing& listing) {
  if (listing.Indexed) return true;
  if (listing.LookUps++ == 0) return false;
  listing.Files.reserve(listing.Names.size());
  for (const QString& name : std::as_const(listing.Names)) listing.Files.append({name.toLower(), name});
  std::sort(listing.Files.begin(), listing.Files.end(),
            [](const TEntry& a, const TEntry& b) { return a.Lower < b.Lower; });
  for (int i = static_cast<int>(listing.Files.size()) - 1; i >= 0; --i)
    listing.FirstOfBase.insert(BaseOf(listing.Files.at(i).Lower), i);
  listing.Indexed = true;
  return true;
}

QStringList TFolderCache::FilesWithBaseName(const QString& folder, const QString& baseName) {
  QStringList out;
  const QString local = LocalFolder(folder);
  TListing* listing = Listing(local);
  if (!listing || baseName.isEmpty()) return out;
  const QString base = baseName.toLower();
  if (!UseIndex(*listing)) {
    for (const QString& name : std::as_const(listing->Names))
      if (name.size() >= base.size() && name.startsWith(baseName, Qt::CaseInsensitive) &&
          BaseOf(name.toLower()) == base)
        out.append(local + u'/' + name);
  } else {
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
                               QStringList& out, int depth) {
  TListing* listing = Listing(localFolder);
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
  if (recurse && depth < MaxDepth)
    for (const QString& dir : dirs) CollectStem(localFolder + u'/' + dir, lowerPrefix, true, out, depth + 1);
  std::sort(own.begin(), own.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  out.append(own);
}

QStringList TFolderCache::FilesOfStem(const QString& folder, const QString& stem, bool recurse) {
  QStringList out;
  if (stem.isEmpty()) return out;
  CollectStem(LocalFolder(folder), stem.toLower() + u'.', recurse, out, 0);
  return out;
}

void TFolderCache::Touch(const QString& path, bool isFolder) {
  const QString local = LocalFolder(path);
  FFolders.remove(isFolder ? local : QFileInfo(local).absolutePath());
}

void TFolderCache::Clear() { FFolders.clear(); }

TFolderCache& SessionFolderCache() {
  static TFolderCache cache;
  return cache;
}
