// The recording test host.
#include "platform/bridge/FakeHost.h"

namespace platform {

// Registering replaces any handler the registry already holds for the same method, and that
// handler is not restored on destruction.
FakeHost::FakeHost(HostRegistry& registry) : registry_(registry) {
    for (const HostMethod& m : hostMethods()) {
        HostCall proto{
            std::string(m.className), std::string(m.methodName), std::string(m.signature), {}};
        // The handler captures this, so the registry must not call it once the fake is gone.
        registry_.registerMethod(m.className, m.methodName, m.signature,
                                 [this, proto](const HostArgs& args) {
                                     // Each call fills its own copy, so the captured prototype
                                     // keeps its empty argument list.
                                     HostCall call = proto;
                                     call.args = args;
                                     std::lock_guard lock(mutex_);
                                     calls_.push_back(std::move(call));
                                 });
    }
}

// Removes the same keys the constructor registered, since their handlers point into this object.
FakeHost::~FakeHost() {
    for (const HostMethod& m : hostMethods()) {
        registry_.unregisterMethod(m.className, m.methodName, m.signature);
    }
}

std::vector<HostCall> FakeHost::calls() const {
    // The result is a copy made under the lock, so tests can walk it while further calls are
    // recorded.
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<HostCall> FakeHost::callsTo(std::string_view methodName) const {
    std::lock_guard lock(mutex_);
    std::vector<HostCall> out;
    for (const HostCall& c : calls_) {
        if (c.methodName == methodName) {
            out.push_back(c);
        }
    }
    return out;
}

void FakeHost::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace platform
