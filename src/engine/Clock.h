// The one time source of the engine: the system's monotonic clock, or a virtual clock that
// only moves when told (headless runs and tests).
#pragma once

#include <chrono>

namespace engine {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start.
    virtual double now() const = 0;
    virtual bool isVirtual() const = 0;
};

class SystemClock final : public Clock {
  public:
    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - start_).count();
    }
    bool isVirtual() const override { return false; }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
  public:
    double now() const override { return now_; }
    bool isVirtual() const override { return true; }
    void advance(double seconds) {
        if (seconds > 0) {
            now_ += seconds;
        }
    }
    // Moves forward to `t` (never back); lets a run of frames end on an exact time.
    void advanceTo(double t) {
        if (t > now_) {
            now_ = t;
        }
    }

  private:
    double now_ = 0;
};

}  // namespace engine
