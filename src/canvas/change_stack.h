// A bounded undo/redo history of changes; each entry is a list of changes undone and redone together.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

// One undoable step: the state before it and the actions that execute, undo and redo it.
template <typename T>
struct Change {
    T oldState;
    std::function<void()> executeAction;
    std::function<void(const T &)> undoAction;
    std::function<void()> redoAction;

    void execute() const
    {
        if (executeAction)
            executeAction();
    }
};

template <typename T>
class ChangeStack {
public:
    // The undo queue never holds more entries than this.
    static constexpr std::size_t kMaxUndoEntries = 5;

    // Executes the change and records it as the newest entry; the redo queue is emptied.
    void add(Change<T> change)
    {
        change.execute();
        undoQueue_.push_back({std::move(change)});
        moveForward();
    }

    // The entry moves to the other queue before its actions run, so that whoever they notify already
    // sees what can be undone and redone afterwards.
    void undo()
    {
        if (undoQueue_.empty())
            return;
        const std::vector<Change<T>> entry = std::move(undoQueue_.back());
        undoQueue_.pop_back();
        redoQueue_.push_front(entry);
        for (const Change<T> &change : entry) {
            if (change.undoAction)
                change.undoAction(change.oldState);
        }
    }

    void redo()
    {
        if (redoQueue_.empty())
            return;
        const std::vector<Change<T>> entry = std::move(redoQueue_.front());
        redoQueue_.pop_front();
        undoQueue_.push_back(entry);
        for (const Change<T> &change : entry) {
            if (change.redoAction)
                change.redoAction();
        }
    }

    // The state before the newest entry, or none when there is nothing to undo.
    const T *lastOldState() const { return undoQueue_.empty() ? nullptr : &undoQueue_.back().front().oldState; }

    // Executes the change and lets it stand for the newest entry, which it continues: undoing it still
    // returns to the state before that entry. The redo queue is emptied.
    void replaceLast(Change<T> change)
    {
        if (undoQueue_.empty()) {
            add(std::move(change));
            return;
        }
        change.oldState = std::move(undoQueue_.back().front().oldState);
        change.execute();
        undoQueue_.back() = {std::move(change)};
        redoQueue_.clear();
    }

    // Forgets the newest entry without undoing it (it changed nothing in the end).
    void dropLast()
    {
        if (!undoQueue_.empty())
            undoQueue_.pop_back();
        redoQueue_.clear();
    }

    bool canUndo() const { return !undoQueue_.empty(); }
    bool canRedo() const { return !redoQueue_.empty(); }
    std::size_t undoCount() const { return undoQueue_.size(); }
    std::size_t redoCount() const { return redoQueue_.size(); }

    void clearHistory()
    {
        undoQueue_.clear();
        redoQueue_.clear();
    }

private:
    void moveForward()
    {
        redoQueue_.clear();
        if (undoQueue_.size() > kMaxUndoEntries)
            undoQueue_.pop_front();
    }

    std::deque<std::vector<Change<T>>> undoQueue_;
    std::deque<std::vector<Change<T>>> redoQueue_;
};
