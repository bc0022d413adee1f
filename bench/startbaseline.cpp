// vrix_startbase: the baseline of the start-up benchmark. A bare window program that does what
// the register part of the program's start does, with the raw tools: a plain QSqlDatabase, the
// four queries (all projects, the project's drawings, the first drawing's revisions, the
// project's locations) and plain item views (QTableView on a QStandardItemModel) in a
// QMainWindow of the given size. Once the window is shown and the waiting events ran it writes
// one line, as the program's --quit-when-ready does, and ends:
//
//   vrixbase: ready projects=<n> drawings=<n> revisions=<n> locations=<n> size=<w>x<h>
//
//   vrix_startbase --office DIR [--register FILE] [--mysql host:port:db:user:password] --backend NAME
//                  --project PRNR [--size WxH]
#include "benchenv.h"

#include <QApplication>
#include <QMainWindow>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

namespace {

// Runs `sql` with `values` bound and shows every row in `view`; returns the first row's
// values (empty when there is none).
QVariantList Show(QSqlDatabase& db, QTableView* view, const QString& sql, const QVariantList& values) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw std::runtime_error("prepare failed: " + sql.toStdString());
  for (int i = 0; i < values.size(); ++i) q.bindValue(i, values.at(i));
  if (!q.exec()) throw std::runtime_error("query failed: " + sql.toStdString());
  const QSqlRecord record = q.record();
  const int columns = record.count();
  auto* model = new QStandardItemModel(0, columns, view);
  QStringList titles;
  for (int c = 0; c < columns; ++c) titles.append(record.fieldName(c));
  model->setHorizontalHeaderLabels(titles);
  QVariantList first;
  while (q.next()) {
    QList<QStandardItem*> items;
    items.reserve(columns);
    for (int c = 0; c < columns; ++c) items.append(new QStandardItem(q.value(c).toString()));
    if (first.isEmpty())
      for (int c = 0; c < columns; ++c) first.append(q.value(c));
    model->appendRow(items);
  }
  view->setModel(model);
  return first;
}

int Run(int argc, char** argv) {
  QApplication app(argc, argv);
  // The program's own style.
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
  QStringList args = app.arguments();
  QString backendName, prnr;
  QSize size(1400, 900);
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == u"--backend") backendName = args[i + 1];
    else if (args[i] == u"--project") prnr = args[i + 1];
    else if (args[i] == u"--size") {
      const QStringList wh = args[i + 1].split(u'x');
      if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
    } else continue;
    args.remove(i, 2);
    --i;
  }
  const TBenchOptions options = TBenchOptions::Parse(args);
  const TBenchBackend* backend = options.Error.isEmpty() ? options.Backend(backendName) : nullptr;
  if (!backend || prnr.isEmpty()) {
    std::fprintf(stderr, "vrix_startbase: %s\n",
                 qPrintable(options.Error.isEmpty() ? QStringLiteral("--backend and --project are needed") : options.Error));
    return 2;
  }
  QSqlDatabase db = OpenRawConnection(*backend, QStringLiteral("start"));

  // The window: projects at the left, the drawings in the middle, their revisions and the
  // locations below.
  QMainWindow window;
  auto* split = new QSplitter(Qt::Horizontal, &window);
  auto* projects = new QTableView(split);
  auto* right = new QSplitter(Qt::Vertical, split);
  auto* drawings = new QTableView(right);
  auto* below = new QSplitter(Qt::Horizontal, right);
  auto* revisions = new QTableView(below);
  auto* locations = new QTableView(below);
  window.setCentralWidget(split);
  window.resize(size);

  Show(db, projects, QStringLiteral("SELECT * FROM tekprnr ORDER BY prnr"), {});
  const QVariantList first =
      Show(db, drawings, QStringLiteral("SELECT * FROM teknrs WHERE prnr = ? ORDER BY prnr, aut, fase, tnr"), {prnr});
  const QSqlRecord tek = db.record(QStringLiteral("teknrs"));
  const QVariant aut = first.value(tek.indexOf(QStringLiteral("aut")));
  const QVariant tnr = first.value(tek.indexOf(QStringLiteral("tnr")));
  Show(db, revisions,
       QStringLiteral("SELECT * FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ? ORDER BY prnr, aut, tnr, wijz"),
       {prnr, aut, tnr});
  Show(db, locations, QStringLiteral("SELECT * FROM tekloc WHERE prnr = ?"), {prnr});
  window.show();

  // As the program's --quit-when-ready: the waiting events, the first paint included, ran.
  QTimer::singleShot(0, &window, [&] {
    QCoreApplication::processEvents();
    std::fprintf(stdout, "vrixbase: ready projects=%d drawings=%d revisions=%d locations=%d size=%dx%d\n",
                 projects->model()->rowCount(), drawings->model()->rowCount(), revisions->model()->rowCount(),
                 locations->model()->rowCount(), window.width(), window.height());
    std::fflush(stdout);
    window.close();
  });
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vrix_startbase: %s\n", e.what());
    return 1;
  }
}
