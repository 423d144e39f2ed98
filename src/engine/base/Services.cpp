#include "engine/base/Services.h"

namespace engine {

namespace {
Services* currentServices = nullptr;
}

Services::~Services() {
    while (!slots_.empty()) {
        Owned doomed = std::move(slots_.back().object);
        slots_.pop_back();
    }
    if (currentServices == this) {
        currentServices = nullptr;
    }
}

Services& Services::current() {
    if (currentServices != nullptr) {
        return *currentServices;
    }
    // The process's own set lives until exit, after every game's.
    static Services processServices;
    return processServices;
}

void Services::setCurrent(Services* services) {
    currentServices = services;
}

}  // namespace engine
