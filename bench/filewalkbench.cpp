// Listing the publication tree of the largest project: ListFilesRecursive against a plain
// std::filesystem walk that gives the same list (depth first, sub-folders before the files of
// a folder, names sorted ignoring case, names beginning with "." left out).
#include "archivedirs.h"
#include "benchsuite.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <strings.h>

namespace {

namespace fs = std::filesystem;

// strcasecmp ignores the case of ASCII letters, so "b" sorts before "C".
bool NameLess(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }

// Only files are listed, each with its folder prefixed, and folders are not listed themselves. A
// name beginning with "." is skipped, folder or file, so hidden sub-trees are never entered.
// Entries that are neither a folder nor a regular file are dropped.
void PlainWalk(const fs::path& folder, std::vector<std::string>& out) {
  std::vector<std::string> dirs, files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (e.is_directory()) dirs.push_back(std::move(name));
    else if (e.is_regular_file()) files.push_back(std::move(name));
  }
  std::sort(dirs.begin(), dirs.end(), NameLess);
  std::sort(files.begin(), files.end(), NameLess);
  // Sub-folders go first, depth first, then the files of this folder. This order must match
  // ListFilesRecursive exactly for the comparison to pass.
  for (const std::string& d : dirs) PlainWalk(folder / d, out);
  // The '/' separator is fixed, because the comparison is done on whole path strings.
  const std::string prefix = folder.string() + '/';
  for (const std::string& f : files) out.push_back(prefix + f);
}

}  // namespace

void RegisterFileWalkBenchmarks(const TBenchOptions& options) {
  RegisterPair(
      "ListFilesRecursive, publication tree", QStringLiteral("disk"),
      [&options](benchmark::State& state) {
        Guarded(state, [&] {
          QStringList files;
          for (auto _ : state) {
            files = ListFilesRecursive(options.Office.PublProjectDir, QStringLiteral("*.*"), true);
            benchmark::DoNotOptimize(files.size());
          }
          // The same list as the plain walk.
          std::vector<std::string> plain;
          PlainWalk(fs::path(options.Office.PublProjectDir.toStdString()), plain);
          if (static_cast<size_t>(files.size()) != plain.size()) throw std::runtime_error("the two walks differ in length");
          for (size_t i = 0; i < plain.size(); ++i)
            if (files[static_cast<qsizetype>(i)].toStdString() != plain[i])
              throw std::runtime_error("the two walks differ at " + plain[i]);
          state.counters["files"] = static_cast<double>(files.size());
        });
      },
      [&options](benchmark::State& state) {
        Guarded(state, [&] {
          const fs::path root(options.Office.PublProjectDir.toStdString());
          size_t count = 0;
          for (auto _ : state) {
            // The vector is built anew each iteration, so the baseline pays for allocation as our
            // walk does.
            std::vector<std::string> files;
            PlainWalk(root, files);
            count = files.size();
            benchmark::DoNotOptimize(files.data());
          }
          state.counters["files"] = static_cast<double>(count);
        });
      },
      benchmark::kMillisecond);
}
