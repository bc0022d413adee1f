#include "foldercache.h"

#include "localpath.h"
#include "talfiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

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

const TFolderCache::TListing* TFolderCache::Listing(const QString& localFolder) {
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
  const QFileInfoList files = SortedEntries(localFolder, QDir::Files);
  listing.Files.reserve(files.size());
  for (const QFileInfo& f : files) listing.Files.append({f.fileName().toLower(), f.fileName()});
  std::sort(listing.Files.begin(), listing.Files.end(),
            [](const TEntry& a, const TEntry& b) { return a.Lower < b.Lower; });
  for (int i = static_cast<int>(listing.Files.size()) - 1; i >= 0; --i)
    listing.FirstOfBase.insert(BaseOf(listing.Files.at(i).Lower), i);
  for (const QFileInfo& d : SortedEntries(localFolder, QDir::Dirs)) listing.Dirs.append(d.fileName());
  ++FListings;
  it = FFolders.insert(localFolder, std::move(listing));
  return &*it;
}

QStringList TFolderCache::FilesWithBaseName(const QString& folder, const QString& baseName) {
  QStringList out;
  const QString local = LocalFolder(folder);
  const TListing* listing = Listing(local);
  if (!listing || baseName.isEmpty()) return out;
  const QString base = baseName.toLower();
  const auto first = listing->FirstOfBase.constFind(base);
  if (first == listing->FirstOfBase.cend()) return out;
  // Files of one base name need not be neighbours in name order ("101.pdf", "101.v2.pdf",
  // "101.dwg"): check every file from the first one that starts with the base.
  for (qsizetype i = *first; i < listing->Files.size(); ++i) {
    const TEntry& e = listing->Files.at(i);
    if (!e.Lower.startsWith(base)) break;
    if (BaseOf(e.Lower) == base) out.append(local + u'/' + e.Name);
  }
  std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return out;
}

void TFolderCache::CollectStem(const QString& localFolder, const QString& lowerPrefix, bool recurse,
                               QStringList& out, int depth) {
  const TListing* listing = Listing(localFolder);
  if (!listing) return;
  // Copied: listing the sub-folders may rehash the map.
  const QStringList dirs = listing->Dirs;
  QStringList own;
  const auto begin = std::lower_bound(listing->Files.cbegin(), listing->Files.cend(), lowerPrefix,
                                      [](const TEntry& e, const QString& p) { return e.Lower < p; });
  for (auto it = begin; it != listing->Files.cend() && it->Lower.startsWith(lowerPrefix); ++it)
    own.append(localFolder + u'/' + it->Name);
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
