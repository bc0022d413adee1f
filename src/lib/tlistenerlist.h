#pragma once
// TListenerList: a moment that several listeners hear, each for as long as its owner lives.
//
// A listener subscribes with its handler and either keeps the TSubscription it gets (the
// subscription ends when that goes, or on End()) or names a QObject context (it ends when the
// context is destroyed). Notify calls the listeners in the order they subscribed; the result
// must not depend on that order, so listeners do not rely on one another.
//
// A handler that throws stops the notification: the listeners after it are not called and the
// exception reaches whoever notified. A before-moment of a data set uses this to refuse an
// operation (EAbort): the first listener that refuses stops it.
//
// Listeners may subscribe and end subscriptions while a notification runs: a new listener
// hears from the next notification on; an ended one is not called again, not even later in
// the running notification. A list that goes away first leaves its subscriptions ended.
#include <QObject>
#include <QPointer>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vrix_listeners {

// What a subscription needs of its list, whatever the handler's arguments.
class TListBase {
public:
  virtual ~TListBase() = default;
  virtual void End(quint64 id) = 0;
};

}  // namespace vrix_listeners

// The ownership of one subscription: ends it when destroyed. Move-only.
class TSubscription {
public:
  TSubscription() = default;
  ~TSubscription() { End(); }
  TSubscription(TSubscription&& other) noexcept
      : FList(std::move(other.FList)), FId(std::exchange(other.FId, 0)) {}
  TSubscription& operator=(TSubscription&& other) noexcept {
    if (this != &other) {
      End();
      FList = std::move(other.FList);
      FId = std::exchange(other.FId, 0);
    }
    return *this;
  }
  TSubscription(const TSubscription&) = delete;
  TSubscription& operator=(const TSubscription&) = delete;

  // Ends the subscription now; the handler is not called again. Harmless when already ended.
  void End() {
    if (auto list = FList.lock()) list->End(FId);
    FList.reset();
    FId = 0;
  }
  bool Active() const { return FId != 0 && !FList.expired(); }

private:
  template <class...>
  friend class TListenerList;
  TSubscription(std::weak_ptr<vrix_listeners::TListBase> list, quint64 id) : FList(std::move(list)), FId(id) {}

  std::weak_ptr<vrix_listeners::TListBase> FList;
  quint64 FId = 0;
};

// Several subscriptions owned together (the handlers a rules object installs).
using TSubscriptions = std::vector<TSubscription>;

template <class... Args>
class TListenerList {
public:
  using THandler = std::function<void(Args...)>;

  TListenerList() = default;
  TListenerList(const TListenerList&) = delete;
  TListenerList& operator=(const TListenerList&) = delete;

  // The listener hears until the returned subscription ends.
  [[nodiscard]] TSubscription Subscribe(THandler handler) {
    return TSubscription(FState, FState->Add(std::move(handler), nullptr));
  }
  // The listener hears until `context` is destroyed.
  void Subscribe(const QObject* context, THandler handler) {
    Q_ASSERT(context);
    FState->Add(std::move(handler), context);
  }

  // Calls every listener, in the order they subscribed; a throw stops the rest.
  void Notify(Args... args) const {
    const std::shared_ptr<TState> state = FState;  // a listener may destroy the list's owner
    ++state->Depth;
    struct TDepth {
      TState& State;
      ~TDepth() {
        --State.Depth;
        State.Compact();
      }
    } depth{*state};
    // Those who subscribe meanwhile hear the next notification.
    const std::size_t count = state->Entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      TEntry& entry = *state->Entries[i];
      if (entry.Listening()) entry.Handler(args...);
    }
  }

  // The number of listeners that hear the next notification.
  int ListenerCount() const {
    return static_cast<int>(std::count_if(FState->Entries.begin(), FState->Entries.end(),
                                          [](const auto& e) { return e->Listening(); }));
  }

private:
  struct TEntry {
    quint64 Id = 0;
    THandler Handler;
    bool HasContext = false;
    QPointer<const QObject> Context;
    bool Ended = false;
    bool Listening() const { return !Ended && (!HasContext || !Context.isNull()); }
  };

  struct TState final : vrix_listeners::TListBase {
    // Entries stay where they are while a handler runs, also when others subscribe.
    std::vector<std::unique_ptr<TEntry>> Entries;
    quint64 NextId = 1;
    int Depth = 0;

    quint64 Add(THandler handler, const QObject* context) {
      Compact();
      auto entry = std::make_unique<TEntry>();
      entry->Id = NextId++;
      entry->Handler = std::move(handler);
      entry->HasContext = context != nullptr;
      entry->Context = context;
      Entries.push_back(std::move(entry));
      return Entries.back()->Id;
    }
    void End(quint64 id) override {
      for (auto& e : Entries)
        if (e->Id == id) e->Ended = true;
      Compact();
    }
    // Drops ended listeners, never while a handler runs (it may be one of them).
    void Compact() {
      if (Depth > 0) return;
      Entries.erase(std::remove_if(Entries.begin(), Entries.end(), [](const auto& e) { return !e->Listening(); }),
                    Entries.end());
    }
  };

  std::shared_ptr<TState> FState = std::make_shared<TState>();
};
