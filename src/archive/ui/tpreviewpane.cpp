/*
 * Builds the preview pane as a caption label in a vertical layout, which CreateViewer replaces
 * with a PDF view when the build has the PDF widgets. ShowFile remembers the path and loads or
 * closes the document that the pane owns. FreeViewer deletes the viewer before its document and
 * clears both pointers, and the destructor calls it.
 */
#include "tpreviewpane.h"

#include <QLabel>
#include <QVBoxLayout>

#ifdef VRIX_HAVE_PDFWIDGETS
#include <QPdfDocument>
#include <QPdfView>
#endif

TPreviewPane::TPreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PanelPreview"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(1, 1, 1, 1);
  FCaption = new QLabel(this);
  FCaption->setObjectName(QStringLiteral("PanelPreviewCaption"));
  FCaption->setAlignment(Qt::AlignCenter);
  box->addWidget(FCaption);
}

TPreviewPane::~TPreviewPane() { FreeViewer(); }

bool TPreviewPane::CreateViewer() {
#ifdef VRIX_HAVE_PDFWIDGETS
  if (!FViewer) {
    auto* viewer = new QPdfView(this);
    viewer->setObjectName(QStringLiteral("AcroPDF0"));
    // The document belongs to the pane, not to the viewer: a loaded document that the viewer
    // destroyed would report its closing to the half-destroyed viewer.
    auto* document = new QPdfDocument(this);
    viewer->setDocument(document);
    viewer->setPageMode(QPdfView::PageMode::MultiPage);
    viewer->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    layout()->addWidget(viewer);
    FCaption->hide();
    FViewer = viewer;
    FDocument = document;
  }
#endif
  // Without the PDF widgets FViewer stays null, so this text is set and the caption stays visible;
  // once a viewer exists the text is left alone.
  if (!FViewer) FCaption->setText(QStringLiteral("Acrobat Reader is niet geinstalleerd"));
  return FViewer != nullptr;
}

void TPreviewPane::ShowFile(const QString& path) {
  FFile = path;
#ifdef VRIX_HAVE_PDFWIDGETS
  // While no viewer has been made FDocument is null and the cast yields null, so the path is only
  // kept in FFile.
  if (auto* document = qobject_cast<QPdfDocument*>(FDocument)) {
    if (path.isEmpty()) document->close();
    else document->load(path);
  }
#endif
}

bool TPreviewPane::FreeViewer() {
  if (!FViewer) return false;
  bool freed = true;
  try {
    FViewer->hide();
    delete FViewer;  // first the viewer, then the document it shows
    delete FDocument;
  } catch (...) {
    freed = false;
  }
  // Cleared even when a delete threw, so a second call returns false instead of deleting the same
  // objects again.
  FViewer = nullptr;
  FDocument = nullptr;
  return freed;
}
