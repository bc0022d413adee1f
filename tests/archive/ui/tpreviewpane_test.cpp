// The preview page: with a viewer it shows the file asked for (a real PDF) and nothing for
// an empty path; freed on closing, it is gone.
#include "qtprint.h"
#include "tpreviewpane.h"

#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#if __has_include(<QPdfDocument>)
#include <QPdfDocument>
#define VRIX_TEST_PDF_DOCUMENT 1
#endif

namespace {

QString WritePdf(const QString& path) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  QPainter painter(&writer);
  painter.drawText(100, 100, QStringLiteral("Plattegrond begane grond"));
  return path;
}

TEST(PreviewPane, ShowsTheFileAskedForUntilTheViewerIsFreed) {
  QTemporaryDir dir;
  TPreviewPane pane;
  EXPECT_EQ(pane.objectName(), QStringLiteral("PanelPreview"));
  if (!pane.CreateViewer()) {
    // A build without Qt's PDF widgets says so on the page.
    EXPECT_EQ(pane.findChild<QLabel*>(QStringLiteral("PanelPreviewCaption"))->text(),
              QStringLiteral("Acrobat Reader is niet geinstalleerd"));
    GTEST_SKIP() << "no PDF viewer in this build";
  }
  ASSERT_NE(pane.findChild<QWidget*>(QStringLiteral("AcroPDF0")), nullptr);
  const QString pdf = WritePdf(dir.filePath(QStringLiteral("101.pdf")));
  pane.ShowFile(pdf);
  EXPECT_EQ(pane.File(), pdf);
#ifdef VRIX_TEST_PDF_DOCUMENT
  const auto* document = pane.findChild<QPdfDocument*>();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->status(), QPdfDocument::Status::Ready);
  EXPECT_EQ(document->pageCount(), 1);
#endif
  pane.ShowFile(QString());
  EXPECT_EQ(pane.File(), QString());
#ifdef VRIX_TEST_PDF_DOCUMENT
  EXPECT_EQ(document->pageCount(), 0);
#endif
  EXPECT_TRUE(pane.FreeViewer());
  EXPECT_FALSE(pane.HasViewer());
  EXPECT_EQ(pane.findChild<QWidget*>(QStringLiteral("AcroPDF0")), nullptr);
  EXPECT_FALSE(pane.FreeViewer());  // nothing left to free
}

}  // namespace
