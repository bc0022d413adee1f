/*
 * Installs one function-local static TLinuxShellServices; repeated calls install the same object.
 */
#include "platformservices.h"

#include "shellservices.h"

#ifdef Q_OS_WIN
#error "The Windows shell services are not written yet"
#else
#include "linuxshellservices.h"

void InstallPlatformServices() {
  static TLinuxShellServices services;
  SetShellServices(&services);
}
#endif
