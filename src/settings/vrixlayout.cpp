/*
 * Saves the main window's panel and column widths into the user's program INI in one load, write
 * and save pass; column keys beyond the current count are left as they were.
 */
#include "vrixlayout.h"

#include "localpath.h"
#include "tallocations.h"
#include "tinifile.h"

bool WriteLayout(const TVrixLayout& layout) {
  TIniFile ini(LocalPath(GetTalUserAppIni()));
  ini.WriteInteger(QStringLiteral("Layout"), QStringLiteral("LeftPanelWidth"), layout.LeftPanelWidth);
  ini.WriteInteger(QStringLiteral("Layout"), QStringLiteral("RightPanelWidth"), layout.RightPanelWidth);
  for (qsizetype i = 0; i < layout.ProjectColumnWidths.size(); ++i)
    ini.WriteInteger(QStringLiteral("Projects"), QStringLiteral("Columnwidth%1").arg(i),
                     layout.ProjectColumnWidths[i]);
  return ini.UpdateFile();
}
