#pragma once
// Window positions per monitor set-up, stored in an INI file in the section
// objectName() + MonitorSignature(), so every monitor set-up keeps its own position.
#include <QRect>
#include <QString>

class QWidget;

// One entry per screen, in the order the windowing layer lists them, separated by ":":
// "0=96DPI(True,0,0,1920,1080)".
QString MonitorSignature();
// One entry of the signature.
QString MonitorEntry(int number, int dpi, bool primary, const QRect& geometry);

// Restores the normal rectangle (Left, Top, Width, Height; current values as defaults) and,
// for WindowState 3, maximises. Nothing happens when the file or the section is missing. A
// rectangle that meets no screen, or whose width or height is not positive or exceeds that
// screen's, is ignored: the window keeps its place (WindowState still applies).
void RestoreWindowPlacement(QWidget* window, const QString& iniFile);
// Writes Datetime, Top, Left, Height, Width of the normal rectangle and WindowState
// (1 normal, 2 minimised, 3 maximised). Never creates the file: a missing file is left missing
// (and counts as done). Returns false when the file exists but could not be written.
bool SaveWindowPlacement(QWidget* window, const QString& iniFile);
