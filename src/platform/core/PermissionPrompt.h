#pragma once

#include <functional>
#include <utility>
#include <vector>

// A permission the user grants or refuses once, through a prompt, its answer kept by the owner.
// The prompt shows while a request waits; requests made meanwhile wait for the same answer.
template <typename Status> class PermissionPrompt {
public:
    using Handler = std::function<void(Status)>;
    // When waiting requests hear the answer: within answer(), or later on the main thread.
    enum class Delivery { AtOnce, Later };

    struct Owner {
        // The answer kept, or the undecided status.
        std::function<Status()> status;
        std::function<void(bool allowed)> keep;
        // Told each time the prompt shows or goes.
        std::function<void()> visibilityChanged;
        // Runs work later on the main thread.
        std::function<void(std::function<void()>)> later;
    };

    PermissionPrompt(Status undecided, Delivery delivery, Owner owner)
        : undecided_(undecided)
        , delivery_(delivery)
        , owner_(std::move(owner))
    { }

    // A decided status reaches `handler` later, on the main thread; else it waits for the answer.
    void request(Handler handler)
    {
        const Status status = owner_.status();
        if (status != undecided_) {
            owner_.later([handler = std::move(handler), status] { handler(status); });
            return;
        }
        waiting_.push_back(std::move(handler));
        if (waiting_.size() == 1)
            owner_.visibilityChanged();
    }

    [[nodiscard]] bool isVisible() const { return !waiting_.empty(); }

    // Keeps the answer and hands the status then kept to every waiting request; nothing while the
    // prompt does not show.
    void answer(bool allowed)
    {
        if (waiting_.empty())
            return;
        owner_.keep(allowed);
        auto deliver = [handlers = std::exchange(waiting_, {}), status = owner_.status()] {
            for (const Handler& handler : handlers)
                handler(status);
        };
        owner_.visibilityChanged();
        if (delivery_ == Delivery::AtOnce)
            deliver();
        else
            owner_.later(std::move(deliver));
    }

private:
    Status undecided_;
    Delivery delivery_;
    Owner owner_;
    std::vector<Handler> waiting_;
};
