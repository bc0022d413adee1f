#pragma once
// The synthetic office of the benchmarks: projects, authors, phases, drawings and their
// revisions, laid out deterministically from a size and a seed. The same size and seed give
// the same office on every run, so the register loaded into SQLite and the one loaded into
// MariaDB hold the same rows, and a cached office is the office a new run would make.
//
// The generator hands the office over one project at a time (with all its drawings and
// revisions), so a register of a million revisions never has to sit in memory at once.
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// How big the office is.
struct TOfficeSize {
  QString Name;             // "large", "medium", "small" or "custom"
  int Projects = 0;
  int Drawings = 0;         // over all projects
  int Revisions = 0;        // over all drawings
  int LargestDrawings = 0;  // the drawings of the biggest projects
  int PublFiles = 0;        // files in the publication tree of the largest project
  int TreeProjects = 0;     // projects that get a file tree on the drive (the largest included)

  // "large": 2,000 projects, 300,000 drawings, 1,000,000 revisions, biggest projects of
  // 3,000 drawings, 20,000 files in the largest project's publication tree. "xl": the same
  // office with 330,000 drawings and 1,100,000 revisions, its biggest projects of 30,000
  // drawings. "medium" and "small" are smaller offices (quicker to make) with the same
  // biggest project as "large".
  static bool FromName(const QString& name, TOfficeSize& size);
  // "p2000-d300000-r1000000-l3000-f20000-t21": names the size in cache folders.
  QString Key() const;
  bool Valid(QString& why) const;
};

struct TGenRevision {
  QString Wijz;
  QDate Wijzdat;
  QString Wijzinit;
  QString Ontv;     // empty = NULL
  QString S;
  QString Docid;    // braced
  QString Pdate;    // text; empty = NULL
};

struct TGenDrawing {
  QString Aut, Fase, Tnr;
  QString P, S, Onderw, Schaal, Formaat;  // empty = NULL
  QDate Tekdat;
  QString Tekwak;
  QDate Tekakt;
  QString Docid;
  QDate Pdate;
  std::vector<TGenRevision> Revisions;  // in letter order; the last is the current one
};

struct TGenLocation {
  QString Onderdeel, Locatie;
};

struct TGenProject {
  int Index = 0;
  QString Prnr, Own, Promschr, Prplaats, Prtoel, Opdrgev, Projarch, Options;
  QString State;  // projstat.s
  std::vector<TGenDrawing> Drawings;  // in key order (aut, fase, tnr)
  std::vector<TGenLocation> Locations;
  // Folder names on the project drive: "4001" or "4001 <description>"; per author likewise.
  QString FolderName;
  QStringList Authors;
  QStringList AuthorFolderNames;  // same order as Authors
};

class TOfficeGenerator {
public:
  TOfficeGenerator(const TOfficeSize& size, std::uint64_t seed);

  // Calls `visit` for every project in project-number order.
  void Generate(const std::function<void(const TGenProject&)>& visit);

  // Known before generation: which projects are the biggest, which get a file tree.
  const std::vector<int>& DrawingCounts() const { return FDrawingCounts; }
  int LargestIndex() const { return FLargestIndex; }
  bool HasFileTree(int projectIndex) const;

private:
  void PlanSizes();
  void MakeProject(int index, TGenProject& project);
  void MakeDrawings(TGenProject& project, int drawings, int revisions);

  TOfficeSize FSize;
  std::uint64_t FSeed;
  std::vector<int> FDrawingCounts;
  std::vector<int> FRevisionCounts;
  std::vector<int> FTreeProjects;
  int FLargestIndex = 0;
  int FNextPrnr = 0;
};

// A braced upper-case GUID text made from two random words (version 4 layout).
QString GuidText(std::uint64_t high, std::uint64_t low);
