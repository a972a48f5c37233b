/*
 * Owns the one analytics service and implements the version that writes events to files. Each
 * event goes through Report, which stamps it with the wall clock and the session id and queues it
 * on the writer. The session id is made at construction and again after a long enough pause, and
 * is copied to the preference store as soon as that store is open. Disk errors arise on the
 * writer's thread and are logged here, at a later event or at destruction.
 */
#include "engine/platform/AnalyticsService.h"

#include <cstdio>
#include <functional>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsFileWriter.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {
namespace {
std::unique_ptr<AnalyticsService> g_service;
}

AnalyticsService& AnalyticsService::Instance() {
  if (!g_service) g_service = std::make_unique<FileAnalyticsService>(Application::PersistentDataPath());
  return *g_service;
}

// The service being replaced is destroyed here, so references from an earlier Instance() call must
// not be used afterwards.
void AnalyticsService::Use(std::unique_ptr<AnalyticsService> service) { g_service = std::move(service); }

void AnalyticsService::Shutdown() { g_service.reset(); }

FileAnalyticsService::FileAnalyticsService(const std::string& dataDirectory)
    : writer_(std::make_unique<AnalyticsFileWriter>(dataDirectory)) {
  sessionId_.reserve(16);
  NewSession();
}

FileAnalyticsService::~FileAnalyticsService() {
  // Flushing first lets an error from the last batch reach TakeError before the writer goes away.
  writer_->Flush();
  if (std::string error = writer_->TakeError(); !error.empty()) Log::Warning(error);
}

void FileAnalyticsService::Flush() { writer_->Flush(); }

void FileAnalyticsService::NewSession() {
  // A deterministic run gets the same ids every time; otherwise they come from the system.
  std::uint64_t bits = 0;
  if (WallClock::IsSimulated()) {
    // Each launch starts its simulated clock at the same instant: the id before this
    // one tells the launches apart.
    std::uint64_t previous = 0;
    // Must read the stored id before StoreSessionId overwrites it below.
    if (PreferenceStore::SharedIsOpen())
      previous = std::hash<std::string>{}(PreferenceStore::Shared().GetString(SessionIdKey, sessionId_));
    std::seed_seq seed{static_cast<std::uint64_t>(WallClock::Now().time_since_epoch().count()), ++sessionsMade_,
                       previous};
    std::mt19937_64 generator(seed);
    bits = generator();
  } else {
    std::random_device device;
    // One draw fills the upper 32 bits and another the lower.
    bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }
  // Sixteen hex digits, zero-padded, plus the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
  sessionId_.assign(text, 16);
  // Cleared before the call, because StoreSessionId does nothing while the id counts as stored.
  idStored_ = false;
  StoreSessionId();
}

void FileAnalyticsService::StoreSessionId() {
  if (idStored_ || !PreferenceStore::SharedIsOpen()) return;
  PreferenceStore::Shared().SetString(SessionIdKey, sessionId_);
  idStored_ = true;
}

void FileAnalyticsService::OnApplicationPause(bool paused) {
  // A repeated pause must not move pausedAt_ forward, or the time away would be measured too
  // short.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    pausedAt_ = WallClock::Now();
    return;
  }
  // A clock set back while away gives a negative span: the same session goes on.
  if (WallClock::Now() - pausedAt_ >= NewSessionAfter) NewSession();
}

void FileAnalyticsService::CustomEvent(std::string_view name, const AnalyticsDetails* details) {
  Report(name, false, details);
}

void FileAnalyticsService::StandardEvent(std::string_view name, const AnalyticsDetails& details) {
  Report(name, true, &details);
}

void FileAnalyticsService::Report(std::string_view name, bool standard, const AnalyticsDetails* details) {
  StoreSessionId();  // when the store opened after the service
  // A full buffer is warned about once in the service's lifetime, however many events are lost.
  if (!writer_->Append(WallClock::Now(), sessionId_, name, standard, details) && !droppedLogged_) {
    droppedLogged_ = true;
    Log::Warning("Analytics events are being dropped: the disk is not keeping up");
  }
  if (std::string error = writer_->TakeError(); !error.empty()) Log::Warning(error);
  if (debug_)
    Log::Info(std::string("Analytics ") + (standard ? "standard" : "custom") + " event " + std::string(name));
}

}  // namespace engine
