// A step of the PDF page whose result may be abandoned: once cancelled, whatever it gives is dropped by the
// code that waits for it.
#pragma once

#include <atomic>
#include <memory>

class PdfCancelableOperation {
public:
    // A new, running operation; a default-made one counts as cancelled.
    static PdfCancelableOperation start()
    {
        PdfCancelableOperation operation;
        operation.canceled_ = std::make_shared<std::atomic_bool>(false);
        return operation;
    }

    void cancel()
    {
        if (canceled_)
            *canceled_ = true;
    }
    bool isCanceled() const { return !canceled_ || *canceled_; }

private:
    std::shared_ptr<std::atomic_bool> canceled_;
};
