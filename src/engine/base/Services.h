// The managers one game keeps for as long as it runs (string table, sound, layout loader,
// rating prompt, screen navigator), each made on first use. A director owns the set of its
// game and makes it current while it exists, so two games in one process (as in tests) keep
// their own managers; with no director the process has one set of its own.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Services {
  public:
    Services() = default;
    // Destroys the managers newest first, so one made from another goes before it.
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The set of the game that runs now: the current director's, else the process's own.
    static Services& current();
    // Makes `services` current (null: back to the process's own set).
    static void setCurrent(Services* services);

    template <class T>
    T* find() const {
        for (const Slot& slot : slots_) {
            if (slot.type == std::type_index(typeid(T))) {
                return static_cast<T*>(slot.object.get());
            }
        }
        return nullptr;
    }

    // The manager of type T, made by `make()` (a std::unique_ptr<T>) when there is none yet.
    template <class T, class Make>
    T& getOrMake(Make&& make) {
        if (T* found = find<T>()) {
            return *found;
        }
        std::unique_ptr<T> made = std::forward<Make>(make)();
        T* raw = made.get();
        slots_.push_back(Slot{std::type_index(typeid(T)), Owned(made.release(), &destroy<T>)});
        return *raw;
    }
    template <class T>
    T& get() {
        return getOrMake<T>([] { return std::make_unique<T>(); });
    }

    // Destroys the manager of type T, if any; the next get makes a new one.
    template <class T>
    void reset() {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if (it->type == std::type_index(typeid(T))) {
                Owned doomed = std::move(it->object);
                slots_.erase(it);
                return;  // `doomed` goes here, after the slot list is consistent again
            }
        }
    }

  private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct Slot {
        std::type_index type;
        Owned object;
    };
    template <class T>
    static void destroy(void* p) {
        delete static_cast<T*>(p);
    }

    std::vector<Slot> slots_;
};

}  // namespace engine
