#include "ExportJob.h"

#include "RuntimeError.h"

#include <new>

namespace vortexa {

ExportJob::ExportJob(BatchOptions options, std::string bytes, QObject* parent)
    : ExportJob(
          std::move(options),
          [bytes = std::move(bytes)](const BatchOptions& o, const std::function<void(int)>& p) {
              renderParameterText(o, bytes, p);
          },
          parent) {}

ExportJob::ExportJob(BatchOptions options, Render render, QObject* parent) : QObject(parent) {
    options.cancel = &cancel_;
    thread_ = std::thread([this, options = std::move(options), render = std::move(render)] {
        try {
            render(options, [this](int percent) { post(percent, {}, {}); });
            post(100, Outcome::Done, {});
        } catch (const RenderCancelled&) {
            post(-1, Outcome::Cancelled, {});
        } catch (const std::bad_alloc&) {
            post(-1, Outcome::Failed, "out of memory");
        } catch (const std::exception& e) {
            post(-1, Outcome::Failed, e.what());
        }
    });
}

ExportJob::~ExportJob() {
    cancel();
    if (thread_.joinable())
        thread_.join();
}

void ExportJob::cancel() {
    cancel_.store(true);
}

// The news travel under the mutex, which the sanitizer sees; the event that
// wakes the window's thread carries nothing.
void ExportJob::post(int percent, std::optional<Outcome> outcome, const std::string& message) {
    {
        const std::lock_guard lock(mutex_);
        if (percent >= 0)
            percent_ = percent;
        outcome_ = outcome;
        message_ = message;
    }
    QMetaObject::invokeMethod(this, "takeNews", Qt::QueuedConnection);
}

void ExportJob::takeNews() {
    int percent;
    std::optional<Outcome> outcome;
    std::string message;
    {
        const std::lock_guard lock(mutex_);
        percent = percent_;
        outcome = outcome_;
        message = message_;
    }
    if (percent != reported_ && !outcome) {
        reported_ = percent;
        emit progressed(percent);
    }
    if (!outcome || !thread_.joinable())
        return;
    thread_.join(); // the worker has posted its last news
    emit finished(*outcome,
                  message.empty() ? QString() : QString::fromStdString(core::displayText(message)));
}

} // namespace vortexa
