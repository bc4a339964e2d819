#pragma once
// One picture export on a worker thread: the batch renderer's render of a
// view's parameter lines into a file, while the window stays usable. The
// job reports to the thread that made it, through that thread's event loop:
// the progress after every band, then once the outcome. Destroying the job
// cancels the render and waits for it, so no thread outlives its job.

#include "BatchRender.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vortexa {

class ExportJob : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Done,      // the file is written
        Cancelled, // nothing written: cancel() was heard in time
        Failed,    // nothing written; the message says why
    };

    // Starts rendering `bytes`, a parameter file's lines, as
    // renderParameterText does; options.cancel is the job's own.
    ExportJob(BatchOptions options, std::string bytes, QObject* parent = nullptr);
    // Runs `render` on the worker instead (a picture of another engine, such
    // as a deep view's job through renderPicture), with the job's cancel.
    using Render = std::function<void(const BatchOptions&, const std::function<void(int)>&)>;
    ExportJob(BatchOptions options, Render render, QObject* parent = nullptr);
    ~ExportJob() override;
    ExportJob(const ExportJob&) = delete;
    ExportJob& operator=(const ExportJob&) = delete;

    // Asks the render to stop at its next line; a render that has already
    // written its file stays done.
    void cancel();

signals:
    void progressed(int percent);
    // The worker has ended; the job may be deleted now (not from the slot:
    // deleteLater).
    void finished(vortexa::ExportJob::Outcome outcome, const QString& message);

private:
    // Runs on the job's thread: takes what the worker left and reports it.
    Q_INVOKABLE void takeNews();
    void post(int percent, std::optional<Outcome> outcome, const std::string& message);

    std::atomic<bool> cancel_{false};
    std::mutex mutex_; // guards the news below
    int percent_ = -1;
    int reported_ = -1;
    std::optional<Outcome> outcome_;
    std::string message_;
    std::thread thread_;
};

} // namespace vortexa
