// The undo history of one state value (the scene snapshot text): every new state becomes a change.
#pragma once

#include "canvas/change_stack.h"

#include <functional>
#include <memory>

template <typename T>
class NodesStack : public ChangeStack<T> {
public:
    using Apply = std::function<void(const T &)>;

    NodesStack() : data_(std::make_shared<Data>()) {}
    NodesStack(T initial, Apply applyUndo, Apply applyRedo) : data_(std::make_shared<Data>())
    {
        data_->state = std::move(initial);
        data_->applyUndo = std::move(applyUndo);
        data_->applyRedo = std::move(applyRedo);
    }

    NodesStack(const NodesStack &) = delete;
    NodesStack &operator=(const NodesStack &) = delete;
    NodesStack(NodesStack &&) = default;
    NodesStack &operator=(NodesStack &&) = default;

    // The state that describes the scene as it is now.
    const T &state() const { return data_->state; }

    // Records newState as a change from the current state; the current state becomes newState at once.
    void modify(const T &newState) { this->add(changeTo(newState)); }

    // The newest step goes on to newState instead of a new step being added; a step that ends where it
    // began is forgotten. Answers whether the step still stands.
    bool amend(const T &newState)
    {
        const T *before = this->lastOldState();
        if (!before) {
            modify(newState);
            return true;
        }
        if (*before == newState) {
            data_->state = newState;
            this->dropLast();
            return false;
        }
        this->replaceLast(changeTo(newState));
        return true;
    }

private:
    struct Data {
        T state{};
        Apply applyUndo;
        Apply applyRedo;
    };

    Change<T> changeTo(const T &newState) const
    {
        // The actions share the stack's data rather than pointing at the stack object, so the stack
        // may be moved (the controller replaces it in place).
        std::weak_ptr<Data> data = data_;
        Change<T> change;
        change.oldState = data_->state;
        change.executeAction = [data, newState] {
            if (auto d = data.lock())
                d->state = newState;
        };
        change.undoAction = [data](const T &state) {
            if (auto d = data.lock()) {
                d->state = state;
                if (d->applyUndo)
                    d->applyUndo(state);
            }
        };
        change.redoAction = [data, newState] {
            if (auto d = data.lock()) {
                d->state = newState;
                if (d->applyRedo)
                    d->applyRedo(newState);
            }
        };
        return change;
    }
    std::shared_ptr<Data> data_;
};
