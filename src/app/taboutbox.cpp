#include "taboutbox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// A diagonal gradient from dark to lighter blue (top left to bottom right) under faint white
// grid lines every 16 pixels, computed pixel by pixel: the painter's first gradient and its
// stroking of 45 antialiased lines cost several milliseconds of the start, this loop a fraction
// of one. The pixels are those of the painter's QLinearGradient(0, 0, w, h) and antialiased
// 1-pixel lines of white at alpha 40 on whole coordinates (which cover the two pixels beside
// them by half each), within one step of each colour channel.
QImage SplashBackground(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  const int from[3] = {22, 52, 92};
  const int to[3] = {40, 96, 150};
  const double length2 = double(w) * w + double(h) * h;
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // The position of the pixel's centre along the gradient's axis.
      const double t = std::clamp(((x + 0.5) * w + (y + 0.5) * h) / length2, 0.0, 1.0);
      int c[3];
      for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(from[k] + (to[k] - from[k]) * t + 0.5);
      line[x] = qRgb(c[0], c[1], c[2]);
    }
  }
  // White at half of alpha 40 over a pixel, rounded as the painter blends.
  const auto div255 = [](uint v) { return (v + (v >> 8) + 0x80) >> 8; };
  const auto lighten = [&](int x, int y) {
    if (x < 0 || y < 0) return;
    QRgb& px = reinterpret_cast<QRgb*>(image.scanLine(y))[x];
    px = qRgb(20 + div255(qRed(px) * 235u), 20 + div255(qGreen(px) * 235u), 20 + div255(qBlue(px) * 235u));
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; x += 16) {
      lighten(x - 1, y);
      lighten(x, y);
    }
  for (int y = 0; y < h; y += 16)
    for (int x = 0; x < w; ++x) {
      lighten(x, y - 1);
      lighten(x, y);
    }
  return image;
}

namespace {

// The splash picture: a drawing sheet with a title block, drawn here so the program needs
// no image files.
QPixmap SplashPicture() {
  const int w = 480, h = 240;
  QImage pm = SplashBackground(w, h);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A sheet with a few lines of a floor plan and its title block.
  const QRect sheet(40, 30, 250, 180);
  p.setPen(QPen(QColor(230, 240, 255), 2));
  p.setBrush(QColor(255, 255, 255, 30));
  p.drawRect(sheet);
  p.drawRect(sheet.right() - 90, sheet.bottom() - 40, 90, 40);
  p.drawLine(60, 60, 200, 60);
  p.drawLine(200, 60, 200, 150);
  p.drawLine(60, 60, 60, 150);
  p.drawLine(60, 150, 200, 150);
  p.drawLine(120, 60, 120, 110);
  p.drawLine(120, 110, 160, 110);
  p.drawArc(QRect(160, 90, 40, 40), 90 * 16, 90 * 16);
  // The revision cloud of a change.
  p.setPen(QPen(QColor(255, 200, 80), 2));
  for (int i = 0; i < 5; ++i) p.drawArc(QRect(210 + i * 12, 40, 14, 14), 0, 180 * 16);
  p.setPen(QColor(255, 255, 255));
  QFont f = p.font();
  f.setPointSize(26);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(300, 70, 170, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VRIX"));
  f.setPointSize(14);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(300, 115, 170, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("versie"));
  p.end();
  return QPixmap::fromImage(std::move(pm));
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("VRIXversie"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FTop = new QLabel(QStringLiteral("VRIXversie  -  tekeningenregister"), this);
  FTop->setObjectName(QStringLiteral("PanelTop"));
  FTop->setAlignment(Qt::AlignCenter);
  FTop->setFixedHeight(28);
  FTop->setStyleSheet(QStringLiteral("background:#0f2a4d;color:white;font-weight:bold;"));
  layout->addWidget(FTop);

  FPicture = new QLabel(this);
  FPicture->setObjectName(QStringLiteral("ProgramIcon"));
  FPicture->setPixmap(SplashPicture());
  FPicture->setFixedSize(FPicture->pixmap().size());
  layout->addWidget(FPicture);

  FBottom = new QLabel(QStringLiteral("Loading..."), this);
  FBottom->setObjectName(QStringLiteral("PanelBottom"));
  FBottom->setFixedHeight(24);
  FBottom->setContentsMargins(6, 0, 6, 0);
  FBottom->setStyleSheet(QStringLiteral("background:#dfe6ef;color:#102040;"));
  FBottom->setMaximumWidth(FPicture->width());
  layout->addWidget(FBottom);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  FOk = new QPushButton(QStringLiteral("OK"), this);
  FOk->setObjectName(QStringLiteral("OKButton"));
  buttons->addWidget(FOk);
  buttons->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(buttons);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::MakeSplash(const QString& programPath, const QString& version,
                           const QString& driverName) {
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  FOk->hide();
  FBottom->setText(QStringLiteral("%1 (ver.%2-%3)").arg(programPath, version, driverName));
  setFixedSize(FPicture->width(), FPicture->height() + FTop->height() + FBottom->height());
  show();
  repaint();
  QApplication::processEvents();
}

void TAboutBox::loadinfo(const QString& programPath, const QString& version) {
  FBottom->setText(QStringLiteral("%1 - (%2) -  %3").arg(programPath, version, QString()));
  FBottom->repaint();
}

void TAboutBox::MakeAbout() {
  setWindowFlags(Qt::Dialog);
  FOk->show();
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  adjustSize();
}

QString TAboutBox::BottomText() const { return FBottom->text(); }
