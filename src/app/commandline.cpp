#include "commandline.h"

TCommandLine ParseCommandLine(const QStringList& args) {
  TCommandLine cl;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    if (a == QStringLiteral("--no-splash-hold")) {
      cl.NoSplashHold = true;
    } else if (a == QStringLiteral("--close-messages-after") ||
               a.startsWith(QStringLiteral("--close-messages-after="))) {
      QString value;
      if (a.contains(u'=')) value = a.section(u'=', 1);
      else if (i + 1 < args.size()) value = args.at(++i);
      bool ok = false;
      const int ms = value.toInt(&ok);
      if (ok && ms >= 0) cl.CloseMessagesAfterMs = ms;
      else cl.Unknown.append(a);
    } else if (a.startsWith(QStringLiteral("--"))) {
      cl.Unknown.append(a);
    } else if (cl.Positional.size() < 3) {
      cl.Positional.append(a);
    }
  }
  return cl;
}
