/*
 * Lays out the benchmark office deterministically from a size and a seed. The constructor runs
 * PlanSizes, which fixes every project's drawing and revision counts and the file-tree projects
 * from one plan stream. Generate then walks the projects in order: project numbers come from one
 * shared stream, while each project's texts, authors and drawings come from streams derived from
 * the seed and the project index. MakeProject must run before MakeDrawings, because MakeDrawings
 * reads the author codes it fills in. The word and weight tables below supply every text, and
 * `visit` receives each project once it is complete.
 */
#include "officegen.h"

#include "rng.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// One stream per purpose, so adding randomness to one part never shifts another.
enum TStream : std::uint64_t { StreamPlan = 1, StreamProjects = 2 };

const char* const Towns[] = {"Amsterdam", "Rotterdam", "Utrecht", "Den Haag", "Eindhoven", "Groningen",
                             "Tilburg", "Almere", "Breda", "Nijmegen", "Apeldoorn", "Haarlem", "Arnhem",
                             "Zaandam", "Amersfoort", "Zwolle", "Leiden", "Maastricht", "Dordrecht",
                             "Delft", "Deventer", "Alkmaar", "Venlo", "Leeuwarden", "Hilversum", "Assen",
                             "Gouda", "Zeist", "Hoorn", "Middelburg", "Emmen", "Veenendaal", "Kampen"};
// "Nieuwbouw" fills three of the ten entries, so it takes three of the slots Pick chooses among.
const char* const Works[] = {"Nieuwbouw", "Renovatie", "Uitbreiding", "Herbestemming", "Verbouwing",
                             "Transformatie", "Restauratie", "Nieuwbouw", "Nieuwbouw", "Verduurzaming"};
const char* const Objects[] = {"basisschool", "kantoorgebouw", "sporthal", "woningen", "appartementen",
                               "zorgcentrum", "bibliotheek", "gemeentehuis", "kerk", "fabriekshal",
                               "brandweerkazerne", "kinderdagverblijf", "theater", "zwembad",
                               "bedrijfsverzamelgebouw", "woonzorgcomplex", "stadhuis", "museum",
                               "rijtjeswoningen", "villa", "boerderij", "parkeergarage", "winkelcentrum"};
const char* const Names[] = {"De Regenboog", "Het Anker", "De Linde", "Zuiderpark", "De Wissel", "Oosterhof",
                             "Het Baken", "De Eendracht", "Westpoort", "De Kroon", "Molenzicht",
                             "Het Kompas", "De Hoeksteen", "Parkzicht", "Veldzicht", "De Horst"};
const char* const Clients[] = {"Gemeente", "Woningstichting", "Stichting", "Zorggroep", "Vastgoed BV",
                               "Particulier", "Schoolbestuur", "Provincie"};
const char* const Initials[] = {"JvD", "PB", "MK", "AdJ", "RH", "SV", "TW", "LB", "EvdB", "KM", "HJ", "WS"};
const char* const ProjectNotes[] = {"Fase 2", "Optie op uitbreiding", "Inclusief terrein", "Zie map correspondentie",
                                    "Bestek volgt", "Europese aanbesteding"};

// Tnr is Prefix followed by a number counted from Start and zero-padded to Digits. For "BK" the
// first drawing becomes "BK-001". Weight drives the author choice in MakeProject. Share is scaled
// per project by a factor between 0.5 and 1.5 in MakeDrawings.
struct TAuthorKind {
  const char* Code;
  const char* Description;  // used in some folder names
  const char* Prefix;
  int Digits;
  int Start;
  double Weight;            // how likely a project has this author
  double Share;             // its share of the project's drawings
  std::vector<const char*> Subjects;
};

// Built once as a function-local static. Entry 0 must remain the architect, because MakeProject
// always seeds its choice with index 0.
const std::vector<TAuthorKind>& AuthorKinds() {
  static const std::vector<TAuthorKind> kinds = {
      {"ARCH", "Architect", "", 3, 101, 10, 4,
       {"Plattegrond", "Gevel", "Doorsnede", "Detail", "Situatie", "Dakaanzicht", "Kozijnstaat",
        "Plafondplan", "Wandaanzichten", "Brandcompartimentering", "Vluchtroutes", "Trappen"}},
      {"BK", "Bouwkundig", "BK-", 3, 1, 6, 2,
       {"Detail", "Plattegrond", "Doorsnede", "Kozijnstaat", "Gevel", "Trappen"}},
      {"CON", "Constructeur", "C", 3, 1, 8, 2,
       {"Fundering", "Balklaag", "Wapening", "Liggers", "Detail", "Doorsnede", "Kolommen"}},
      {"INST", "Installatie-adviseur", "I-", 3, 1, 6, 1.5,
       {"Installatieschema", "Ventilatie", "Verwarming", "Sanitair", "Riolering", "Plattegrond"}},
      {"E", "Elektrotechniek", "E", 2, 1, 4, 1, {"Elektra", "Verlichting", "Installatieschema", "Plattegrond"}},
      {"W", "Werktuigbouw", "W", 2, 1, 4, 1, {"Ventilatie", "Verwarming", "Sanitair", "Installatieschema"}},
      {"LAND", "Landschapsarchitect", "L", 2, 1, 3, 0.7, {"Terreininrichting", "Situatie", "Beplanting", "Detail"}},
      {"INT", "Interieur", "INT-", 2, 1, 2, 0.7, {"Wandaanzichten", "Plattegrond", "Detail", "Plafondplan"}},
      {"BOUW", "Aannemer werktekeningen", "WT-", 4, 1, 3, 1.5,
       {"Werktekening", "Detail", "Kozijnstaat", "Prefab elementen", "Stelposten"}},
      {"ADV", "Bouwfysica", "BF", 2, 1, 2, 0.5, {"Bouwfysica", "Akoestiek", "Detail"}},
  };
  return kinds;
}

const char* const Floors[] = {"begane grond", "eerste verdieping", "tweede verdieping", "derde verdieping",
                              "kelder", "dak", "souterrain", "zolder", "vierde verdieping", "entresol"};
const char* const Sides[] = {"noord", "oost", "zuid", "west", "voorgevel", "achtergevel", "zijgevel"};
const char* const Sections[] = {"A-A", "B-B", "C-C", "D-D", "E-E", "1-1", "2-2"};
const char* const DetailNames[] = {"kozijn", "dakrand", "fundering", "vloerrand", "balkon", "gevelaansluiting",
                             "dakopbouw", "trap", "lift", "entree", "borstwering", "luifel"};
// Four of the thirteen entries are empty, so many subjects get no block. The others start with a
// space because they are appended directly.
const char* const Blocks[] = {"", "", "", "", " blok A", " blok B", " blok C", " woning type 1", " woning type 2",
                              " vleugel oost", " vleugel west", " hoofdgebouw", " bijgebouw"};

// Phases "01".."10" and how often drawings are made in each.
const double PhaseWeights[] = {1, 2, 6, 12, 16, 22, 4, 18, 6, 2};
// Each name table is paired by position with the weight table below it, and rng.Weighted returns
// an index into the weights. Both tables of a pair must therefore keep the same length and order.
const char* const Scales[] = {"1:100", "1:50", "1:20", "1:5", "1:10", "1:200", "1:500", "1:1000", "1:1", ""};
const double ScaleWeights[] = {40, 25, 10, 5, 5, 5, 3, 2, 1, 4};
const char* const Formats[] = {"A1", "A0", "A2", "A3", "A4", "A0LP", "A1LP", ""};
const double FormatWeights[] = {35, 10, 15, 25, 5, 3, 2, 5};
const char* const Marks[] = {"", "P", "X", "-"};
const double MarkWeights[] = {85, 8, 5, 2};
// CurrentStates is used for a drawing's last revision and EarlierStates for the ones before it.
const char* const CurrentStates[] = {"D", "C", "P", "R", "V", "X"};
const double CurrentStateWeights[] = {50, 15, 10, 10, 5, 10};
const char* const EarlierStates[] = {"X", "R", "C", "D", "P"};
const double EarlierStateWeights[] = {40, 30, 20, 8, 2};
const char* const Received[] = {"per mail", "via portal", "per post", "bij overleg", "van adviseur"};

QString L(const char* text) { return QString::fromLatin1(text); }

// Chooses a subject type from the author kind, then adds a detail that depends on the type: a
// floor, a side, a section, a detail name with a number, or a grid axis such as "as 7-C". Types
// outside these lists get no detail.
QString Subject(TRng& rng, const TAuthorKind& kind) {
  const QString type = L(kind.Subjects[rng.Below(static_cast<int>(kind.Subjects.size()))]);
  QString detail;
  if (type == u"Plattegrond" || type == u"Balklaag" || type == u"Plafondplan" || type == u"Elektra" ||
      type == u"Verlichting" || type == u"Ventilatie" || type == u"Wapening")
    detail = L(rng.Pick(Floors));
  else if (type == u"Gevel" || type == u"Wandaanzichten")
    detail = L(rng.Pick(Sides));
  else if (type == u"Doorsnede")
    detail = L(rng.Pick(Sections));
  else if (type == u"Detail" || type == u"Werktekening")
    detail = L(rng.Pick(DetailNames)) + u' ' + QString::number(rng.Between(1, 40));
  else if (type == u"Fundering" || type == u"Liggers" || type == u"Kolommen")
    detail = QStringLiteral("as ") + QString::number(rng.Between(1, 12)) + u'-' + QChar(u'A' + rng.Below(8));
  QString subject = detail.isEmpty() ? type : type + u' ' + detail;
  // A block suffix is always drawn, and it is empty in four of the thirteen cases.
  return subject + L(rng.Pick(Blocks));
}

// The width is a minimum, not a limit. Padded(7, 3) gives "007", while Padded(1234, 3) stays
// "1234".
QString Padded(int value, int digits) { return QStringLiteral("%1").arg(value, digits, 10, QChar(u'0')); }

}  // namespace

// Clears the 13th hex digit of `high` and sets it to 4, which is the first digit of the third
// group. The top two bits of `low` are forced to binary 10, so the fourth group starts with 8, 9,
// A or B. The digits split 8-4-4 from `high` and 4-12 from `low`.
QString GuidText(std::uint64_t high, std::uint64_t low) {
  high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;    // variant 1
  const QString h = QStringLiteral("%1").arg(high, 16, 16, QChar(u'0')).toUpper();
  const QString l = QStringLiteral("%1").arg(low, 16, 16, QChar(u'0')).toUpper();
  return u'{' + h.left(8) + u'-' + h.mid(8, 4) + u'-' + h.mid(12, 4) + u'-' + l.left(4) + u'-' + l.mid(4) + u'}';
}

// Fields are listed in declaration order: name, projects, drawings, revisions, largest,
// publication files, tree projects. For an unknown name `size` is left untouched and false is
// returned.
bool TOfficeSize::FromName(const QString& name, TOfficeSize& size) {
  if (name == u"large") size = {name, 2000, 300000, 1000000, 3000, 20000, 21};
  // The large office grown by projects of 30,000 drawings (five of them).
  else if (name == u"xl") size = {name, 2000, 330000, 1100000, 30000, 20000, 21};
  else if (name == u"medium") size = {name, 400, 60000, 200000, 3000, 20000, 11};
  else if (name == u"small") size = {name, 60, 9000, 30000, 3000, 20000, 4};
  else return false;
  return true;
}

// Only the counts enter the key, not Name, so a custom size with the same numbers as "large"
// shares its cache folder.
QString TOfficeSize::Key() const {
  return QStringLiteral("p%1-d%2-r%3-l%4-f%5-t%6")
      .arg(Projects).arg(Drawings).arg(Revisions).arg(LargestDrawings).arg(PublFiles).arg(TreeProjects);
}

// The checks run in order, and only the first broken rule is written to `why`, which is not
// touched on success. The third rule leaves room for one biggest project plus one drawing for each
// other project.
bool TOfficeSize::Valid(QString& why) const {
  if (Projects < 1 || Projects > 8000) why = QStringLiteral("between 1 and 8000 projects");
  else if (LargestDrawings < 1 || LargestDrawings > Drawings) why = QStringLiteral("the largest project must fit the drawings");
  else if (Drawings - LargestDrawings < Projects - 1) why = QStringLiteral("every project needs a drawing");
  else if (Drawings > 0 && Revisions < Drawings) why = QStringLiteral("at least as many revisions as drawings");
  else if (Revisions > Drawings * 20) why = QStringLiteral("at most 20 revisions per drawing on average");
  else if (TreeProjects < 1 || TreeProjects > Projects) why = QStringLiteral("1 to all projects with a file tree");
  else return true;
  return false;
}

TOfficeGenerator::TOfficeGenerator(const TOfficeSize& size, std::uint64_t seed) : FSize(size), FSeed(seed) { PlanSizes(); }

void TOfficeGenerator::PlanSizes() {
  TRng rng(TRng::Derive(FSeed, StreamPlan));
  const int p = FSize.Projects, d = FSize.Drawings, l = FSize.LargestDrawings;
  // The biggest projects: one in two hundred, spread over the years, all of the largest size.
  int big = std::max(1, p / 200);
  while (big > 1 && (static_cast<long long>(big) * l > d / 2 || d - big * l < p - big)) --big;
  std::vector<bool> isBig(p, false);
  for (int k = 0; k < big; ++k) {
    // The biggest projects sit at even fractions of the list. For five of them among 2000 projects
    // these are 333, 666, 1000, 1333 and 1666, so FLargestIndex ends at 1666. A single one sits at
    // three quarters, which is 1500 of 2000.
    const int i = big == 1 ? (p * 3) / 4 : static_cast<int>((static_cast<long long>(k) + 1) * p / (big + 1));
    isBig[std::min(i, p - 1)] = true;
    FLargestIndex = std::min(i, p - 1);  // the most recent of them
  }
  // Recounted from the flags, so the sums below match the projects actually marked even if two
  // positions coincide.
  big = static_cast<int>(std::count(isBig.begin(), isBig.end(), true));
  FDrawingCounts.assign(p, 0);
  // The others: a long-tailed spread (most projects small, some large), summing exactly.
  const int rest = d - big * l;
  // Keeps every other project below the biggest size. With l = 1 the cap stays 1.
  const int cap = std::max(1, l - 1);
  std::vector<double> weight(p, 0.0);
  double total = 0;
  for (int i = 0; i < p; ++i) {
    if (isBig[i]) continue;
    // Taking the exponent of a scaled rng.Normal draw gives mostly small weights with a long upper
    // tail.
    weight[i] = std::exp(1.1 * rng.Normal());
    total += weight[i];
  }
  long long sum = 0;
  for (int i = 0; i < p; ++i) {
    if (isBig[i]) {
      FDrawingCounts[i] = l;
      continue;
    }
    // Truncation and the clamp leave the total off from `rest`. The loop below corrects it one
    // drawing at a time, at random projects, staying within 1..cap.
    FDrawingCounts[i] = std::clamp(static_cast<int>(weight[i] / total * rest), 1, cap);
    sum += FDrawingCounts[i];
  }
  long long diff = rest - sum;
  while (diff != 0) {
    const int i = rng.Below(p);
    if (isBig[i]) continue;
    if (diff > 0 && FDrawingCounts[i] < cap) {
      ++FDrawingCounts[i];
      --diff;
    } else if (diff < 0 && FDrawingCounts[i] > 1) {
      --FDrawingCounts[i];
      ++diff;
    }
  }
  // Revisions in proportion to the drawings, summing exactly.
  FRevisionCounts.assign(p, 0);
  long long given = 0;
  for (int i = 0; i < p; ++i) {
    // Revisions are shared out by floor of the project's fraction of all drawings. For "medium", a
    // project of 30 drawings gets 200000 × 30 / 60000 = 100. The remainder, at most one per
    // project, goes one at a time to random projects.
    FRevisionCounts[i] = static_cast<int>(static_cast<long long>(FSize.Revisions) * FDrawingCounts[i] / std::max(1, d));
    given += FRevisionCounts[i];
  }
  for (long long left = FSize.Revisions - given; left > 0; --left) ++FRevisionCounts[rng.Below(p)];
  // Projects with a file tree: the largest and others spread over the list.
  FTreeProjects.push_back(FLargestIndex);
  const int others = FSize.TreeProjects - 1;
  for (int k = 0; k < others; ++k) {
    // The other tree projects sit at odd multiples of p / (2 × others). For "small" (60 projects,
    // 4 trees) these are 10, 30 and 50. An index already taken steps forward, wrapping at p. With
    // one tree project this loop does not run.
    int i = static_cast<int>((2LL * k + 1) * p / (2LL * others));
    while (std::find(FTreeProjects.begin(), FTreeProjects.end(), i) != FTreeProjects.end()) i = (i + 1) % p;
    FTreeProjects.push_back(i);
  }
  FNextPrnr = 1000;
}

bool TOfficeGenerator::HasFileTree(int projectIndex) const {
  return std::find(FTreeProjects.begin(), FTreeProjects.end(), projectIndex) != FTreeProjects.end();
}

// Resets the counter so a second call gives the same numbers. maxStep shrinks as projects grow:
// 2000 projects give steps of up to 4, and 8000 give steps of 1. This keeps 1000 plus p steps of
// at most maxStep at or below 9999.
void TOfficeGenerator::Generate(const std::function<void(const TGenProject&)>& visit) {
  FNextPrnr = 1000;
  TRng rng(TRng::Derive(FSeed, StreamProjects));
  const int p = FSize.Projects;
  const int maxStep = std::clamp(8999 / std::max(1, p), 1, 4);
  for (int i = 0; i < p; ++i) {
    FNextPrnr += rng.Between(1, maxStep);
    TGenProject project;
    project.Index = i;
    project.Prnr = QString::number(FNextPrnr);
    // Each project draws from its own stream: its content does not depend on its neighbours.
    TRng own(TRng::Derive(FSeed, 1000 + static_cast<std::uint64_t>(i)));
    const QString town = L(own.Pick(Towns));
    project.Promschr = L(own.Pick(Works)) + u' ' + L(own.Pick(Objects)) +
                       (own.Chance(0.5) ? u' ' + L(own.Pick(Names)) : QString()) +
                       (own.Chance(0.3) ? QStringLiteral(" te ") + town : QString());
    project.Own = L(own.Pick(Initials));
    project.Prplaats = town;
    project.Prtoel = own.Chance(0.3) ? L(own.Pick(ProjectNotes)) : QString();
    project.Opdrgev = L(own.Pick(Clients)) + u' ' + (own.Chance(0.5) ? town : L(own.Pick(Names)));
    project.Projarch = L(own.Pick(Initials));
    project.Options = own.Chance(0.1) ? QStringLiteral("A") : (own.Chance(0.05) ? QStringLiteral("AB") : QString());
    // Older projects are mostly closed.
    const double age = 1.0 - static_cast<double>(i) / p;
    project.State = own.Chance(age * 0.8) ? QStringLiteral("X") : (own.Chance(0.3) ? QStringLiteral("A") : QString());
    project.FolderName = own.Chance(0.6) ? project.Prnr + u' ' + project.Promschr : project.Prnr;
    // Below(4) gives 0 to 3 locations. They always come in the order drawings, photos, extranet,
    // so two locations are always the first two.
    const int locations = own.Below(4);
    for (int k = 0; k < locations; ++k) {
      switch (k) {
      case 0: project.Locations.push_back({QStringLiteral("Tekeningen"), QStringLiteral("k:\\publ\\") + project.FolderName + QStringLiteral("\\tekeningen\\")}); break;
      case 1: project.Locations.push_back({QStringLiteral("Foto's"), QStringLiteral("k:\\projecten\\") + project.Prnr + QStringLiteral("\\foto\\")}); break;
      default: project.Locations.push_back({QStringLiteral("Extranet"), QStringLiteral("https://extranet.example.nl/project/") + project.Prnr}); break;
      }
    }
    MakeProject(i, project);
    MakeDrawings(project, FDrawingCounts[i], FRevisionCounts[i]);
    visit(project);
  }
}

void TOfficeGenerator::MakeProject(int index, TGenProject& project) {
  TRng rng(TRng::Derive(FSeed, 500000 + static_cast<std::uint64_t>(index)));
  const int drawings = FDrawingCounts[index];
  const auto& kinds = AuthorKinds();
  // Larger projects get more authors. For 3000 drawings, 1 + 8 + 0..2 gives 9 to 11, which is
  // clamped to the 10 kinds. A 50-drawing project gets 1 to 3.
  const int wanted = std::clamp(1 + drawings / 350 + rng.Below(3), 1, static_cast<int>(kinds.size()));
  std::vector<int> chosen{0};  // every project has its architect
  while (static_cast<int>(chosen.size()) < wanted) {
    double total = 0;
    for (size_t k = 0; k < kinds.size(); ++k)
      if (std::find(chosen.begin(), chosen.end(), static_cast<int>(k)) == chosen.end()) total += kinds[k].Weight;
    // A weighted draw among the kinds not yet chosen, so each kind is added at most once.
    double pick = rng.Unit() * total;
    for (size_t k = 0; k < kinds.size(); ++k) {
      if (std::find(chosen.begin(), chosen.end(), static_cast<int>(k)) != chosen.end()) continue;
      pick -= kinds[k].Weight;
      if (pick < 0) {
        chosen.push_back(static_cast<int>(k));
        break;
      }
    }
  }
  // Sorting by code with qstrcmp's byte order puts Authors in code order, for example ADV, ARCH,
  // BK, BOUW, CON. The draws for folder names then follow that order.
  std::sort(chosen.begin(), chosen.end(), [&](int a, int b) { return qstrcmp(kinds[a].Code, kinds[b].Code) < 0; });
  for (int k : chosen) {
    project.Authors.append(L(kinds[k].Code));
    project.AuthorFolderNames.append(rng.Chance(0.3) ? L(kinds[k].Code) + u' ' + L(kinds[k].Description) : L(kinds[k].Code));
  }
}

void TOfficeGenerator::MakeDrawings(TGenProject& project, int drawings, int revisions) {
  TRng rng(TRng::Derive(FSeed, 2000000 + static_cast<std::uint64_t>(project.Index)));
  const auto& all = AuthorKinds();
  std::vector<const TAuthorKind*> kinds;
  std::vector<double> share;
  for (const QString& code : project.Authors)
    for (const TAuthorKind& k : all)
      if (code == L(k.Code)) {
        kinds.push_back(&k);
        // Kinds are matched in Authors order, so `kinds`, `share` and `sequence` all share one
        // index per author.
        share.push_back(k.Share * (0.5 + rng.Unit()));
      }
  const double shareTotal = std::accumulate(share.begin(), share.end(), 0.0);
  std::vector<int> sequence(kinds.size(), 0);
  // Project index is spread over the years 1985 to 2024, and the first project falls in 1985. Days
  // are limited to 1 to 28 so every month gives a valid date.
  const int year = 1985 + static_cast<int>(40LL * project.Index / std::max(1, FSize.Projects));
  const QDate start(year, 1 + rng.Below(12), 1 + rng.Below(28));

  project.Drawings.resize(drawings);
  for (TGenDrawing& dr : project.Drawings) {
    double pick = rng.Unit() * shareTotal;
    size_t a = 0;
    while (a + 1 < kinds.size() && (pick -= share[a]) >= 0) ++a;
    const TAuthorKind& kind = *kinds[a];
    dr.Aut = L(kind.Code);
    const int phase = rng.Weighted(PhaseWeights) + 1;
    dr.Fase = Padded(phase, 2);
    // Each author counts its own numbers across all phases, so a Tnr never repeats within an
    // author. The third ARCH drawing is "103".
    dr.Tnr = L(kind.Prefix) + Padded(kind.Start + sequence[a]++, kind.Digits);
    dr.P = L(Marks[rng.Weighted(MarkWeights)]);
    dr.Onderw = rng.Chance(0.02) ? QString() : Subject(rng, kind);
    dr.Schaal = L(Scales[rng.Weighted(ScaleWeights)]);
    dr.Formaat = L(Formats[rng.Weighted(FormatWeights)]);
    // Drawings of later phases start roughly 30 days per phase later than the project start.
    dr.Tekdat = start.addDays(30 * (phase - 1) + rng.Below(400));
    if (rng.Chance(0.05)) dr.Pdate = dr.Tekdat.addDays(rng.Below(60));
  }
  // Revisions: most drawings have some, a few none yet; the rest of the budget is spread.
  std::vector<int> count(drawings, 0);
  int withRevisions = 0;
  // A first pass gives about 96% of drawings one revision, as far as the budget reaches. Drawings
  // left at zero stay without revisions.
  for (int k = 0; k < drawings && withRevisions < revisions; ++k)
    if (!rng.Chance(0.04)) {
      count[k] = 1;
      ++withRevisions;
    }
  // The rest of the budget goes one revision at a time to drawings that already have one and hold
  // fewer than 26, which keeps the letters within A to Z. If no drawing has a revision, the budget
  // is dropped.
  for (int left = revisions - withRevisions; left > 0;) {
    const int k = rng.Below(drawings);
    if (count[k] == 0 || count[k] >= 26) {
      if (withRevisions == 0) break;
      continue;
    }
    ++count[k];
    --left;
  }
  for (int k = 0; k < drawings; ++k) {
    TGenDrawing& dr = project.Drawings[k];
    QDate date = dr.Tekdat;
    for (int r = 0; r < count[k]; ++r) {
      TGenRevision rev;
      rev.Wijz = QString(QChar(u'A' + r));
      date = date.addDays(rng.Between(3, 90));
      rev.Wijzdat = date;
      rev.Wijzinit = L(rng.Pick(Initials));
      if (rng.Chance(0.15))
        rev.Ontv = rng.Chance(0.5) ? date.addDays(rng.Below(5)).toString(QStringLiteral("dd-MM")) : L(rng.Pick(Received));
      const bool last = r + 1 == count[k];
      rev.S = last ? L(CurrentStates[rng.Weighted(CurrentStateWeights)]) : L(EarlierStates[rng.Weighted(EarlierStateWeights)]);
      // `high` is drawn in its own statement because C++ leaves the evaluation order of function
      // arguments unspecified. This keeps the order of the two Next calls, and so the GUID, fixed.
      const std::uint64_t high = rng.Next();
      rev.Docid = GuidText(high, rng.Next());
      if (rng.Chance(0.1)) rev.Pdate = date.addDays(rng.Below(10)).toString(QStringLiteral("dd-MM-yyyy"));
      dr.Revisions.push_back(rev);
    }
    // The drawing's current letter, date, state and document id copy its last revision.
    if (!dr.Revisions.empty()) {
      const TGenRevision& cur = dr.Revisions.back();
      dr.Tekwak = cur.Wijz;
      dr.Tekakt = cur.Wijzdat;
      dr.S = cur.S;
      dr.Docid = cur.Docid;
    } else {
      dr.S = rng.Chance(0.5) ? QStringLiteral("P") : QString();
      if (rng.Chance(0.1)) {
        const std::uint64_t high = rng.Next();
        dr.Docid = GuidText(high, rng.Next());
      }
    }
  }
  // Sorting runs after all random draws, so it cannot shift the streams. Tnr compares as text, so
  // numbers of equal width sort by value.
  std::sort(project.Drawings.begin(), project.Drawings.end(), [](const TGenDrawing& x, const TGenDrawing& y) {
    if (x.Aut != y.Aut) return x.Aut < y.Aut;
    if (x.Fase != y.Fase) return x.Fase < y.Fase;
    return x.Tnr < y.Tnr;
  });
}
