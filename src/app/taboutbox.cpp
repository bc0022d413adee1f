#include "taboutbox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The splash picture: a drawing sheet with a title block, drawn here so the program needs
// no image files.
QPixmap SplashPicture() {
  const int w = 480, h = 240;
  QPixmap pm(w, h);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, QColor(22, 52, 92));
  g.setColorAt(1, QColor(40, 96, 150));
  p.fillRect(pm.rect(), g);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  for (int x = 0; x < w; x += 16) p.drawLine(x, 0, x, h);
  for (int y = 0; y < h; y += 16) p.drawLine(0, y, w, y);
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
  return pm;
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
