#pragma once
// Environment helpers of the library tests.
#include "testenv.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <memory>
#include <vector>

// Sets variables for the lifetime of the object. Every variable whose name equals one of the
// given names ignoring case is cleared first, so that a differently spelled variable of the
// machine (APPDATA next to AppData) cannot leak into a test. A null value leaves it unset.
class TCleanEnv {
public:
  TCleanEnv(std::initializer_list<std::pair<const char*, QString>> vars) {
    const QStringList keys = QProcessEnvironment::systemEnvironment().keys();
    for (const auto& [name, value] : vars) {
      for (const QString& key : keys)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 && key != QLatin1String(name))
          FEnv.push_back(std::make_unique<TScopedEnv>(key.toLocal8Bit().constData(), QString()));
      FEnv.push_back(std::make_unique<TScopedEnv>(name, value));
    }
  }
  // Restored in reverse order, so a variable named twice ends as it was before.
  ~TCleanEnv() {
    while (!FEnv.empty()) FEnv.pop_back();
  }
  TCleanEnv(const TCleanEnv&) = delete;
  TCleanEnv& operator=(const TCleanEnv&) = delete;

private:
  std::vector<std::unique_ptr<TScopedEnv>> FEnv;
};

// The Windows variables of the expansion, all cleared.
#define VRIX_NO_WINDOWS_VARS                                                                    \
  {"ProgramData", QString()}, {"username", QString()}, {"userprofile", QString()},               \
      {"homepath", QString()}, {"homedrive", QString()}, {"AppData", QString()},                 \
      {"LocalAppData", QString()}, {"VRIXDrive", QString()}
