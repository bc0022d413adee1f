#pragma once
// Suspend and resume of the machine. On Linux the login manager announces both with the
// signal PrepareForSleep(bool) of org.freedesktop.login1.Manager on the system bus: true
// before the machine sleeps, false after it wakes. They are handed on as the power event
// codes the main window knows: 4 (suspend) and 7 (resume).
#include <QObject>
#include <functional>

class TPowerEvents : public QObject {
  Q_OBJECT
public:
  static constexpr int PowerSuspend = 4;
  static constexpr int PowerStandby = 5;
  static constexpr int PowerResumeSuspend = 7;

  explicit TPowerEvents(std::function<void(int)> handler, QObject* parent = nullptr);
  ~TPowerEvents() override;

  // Connects to the system bus; false (and a reason in LastError) when there is none.
  bool Register();
  void Unregister();
  bool Registered() const { return FRegistered; }
  QString LastError() const { return FLastError; }

public Q_SLOTS:
  // The login manager's signal.
  void PrepareForSleep(bool start);

private:
  std::function<void(int)> FHandler;
  bool FRegistered = false;
  QString FLastError;
};
