/*
 * Searches or checks a folder's files on the global thread pool and brings the results back
 * through the job object. One worker walks the folder and appends paths to a shared queue while
 * the others take them off; hits gather in a pending list that a timer empties into signals. What
 * a run shares sits in one State held by shared pointers, so workers can outlast a cancel, and a
 * late answer is told from the current run by comparing that pointer. The queue and the pending
 * hits have a mutex each, and the counters are atomic.
 */
#include "gui/site/SiteSearchJob.h"

#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>

// One run's shared data. filesMutex guards files, walked and next; mutex guards pending alone, so
// handing over hits does not hold up workers that want their next file.
struct SiteSearchJob::State {
    Request request;
    SiteSearch::Matcher matcher;
    // Files come from the walk while the search runs; the workers wait for them.
    QMutex filesMutex;
    QWaitCondition filesCame;
    QStringList files;
    bool walked = false;
    int next = 0;
    std::atomic<int> working{0};
    std::atomic<bool> canceled{false};
    std::atomic<int> skipped{0};
    std::atomic<int> read{0};
    std::atomic<int> counted{0};
    QMutex mutex;
    QVector<FileHits> pending;

    explicit State(const Request &r) : request(r), matcher(r.query) {}
};

namespace {

// Hits are handed to the list this often while a search runs.
constexpr int kFlushMs = 40;

// The loop of each worker: take the next path, get its text, search or check it, queue the hits.
// It returns on a cancel, or once the walk is over and the queue is used up.
void searchFiles(const std::shared_ptr<SiteSearchJob::State> &state)
{
    for (;;) {
        if (state->canceled)
            return;
        QString path;
        int order = 0;
        {
            QMutexLocker lock(&state->filesMutex);
            // An empty queue means the end only when walked is set; until then more files may
            // come. The loop tests again after each wake, since another worker may have taken the
            // file first.
            while (state->next >= state->files.size() && !state->walked && !state->canceled)
                state->filesCame.wait(&state->filesMutex);
            if (state->next >= state->files.size())
                return;
            // The queue index doubles as the file's order: workers finish in any sequence, and
            // this keeps the walk's order known.
            order = state->next;
            path = state->files.at(state->next++);
        }
        ++state->read; // counted as it is taken: a skipped file is read too
        SiteSearchJob::FileHits hits;
        hits.path = path;
        hits.order = order;
        QString text;
        const auto &openTexts = std::as_const(state->request.openTexts);
        // With no open texts the identity of the path is not worked out at all.
        const auto open = openTexts.isEmpty() ? openTexts.cend() : openTexts.constFind(SiteSearch::fileIdentity(path));
        if (open != openTexts.cend()) {
            text = *open;
            hits.document = true;
        } else {
            SiteSearch::Skip why = SiteSearch::Skip::None;
            bool noHit = false;
            // A check reads every file; a search passes over those whose bytes cannot hold a hit.
            const SiteSearch::Matcher *prefilter = state->request.inspect ? nullptr : &state->matcher;
            auto file = SiteSearch::read(path, &why, prefilter, &noHit);
            // noHit marks a file the prefilter ruled out, which was searched in effect, so only
            // the others count as skipped.
            if (!file) {
                if (!noHit)
                    ++state->skipped;
                continue;
            }
            text = std::move(file->text);
            hits.stamp = file->stamp;
        }
        // inspect is called from several pool threads at once, so whatever it captures must bear
        // that.
        if (state->request.inspect) {
            int counted = 0;
            hits.hits = state->request.inspect(path, text, &counted);
            state->counted += counted;
        } else {
            hits.hits = state->matcher.find(text);
        }
        if (hits.hits.isEmpty())
            continue;
        QMutexLocker lock(&state->mutex);
        state->pending.append(std::move(hits));
    }
}

} // namespace

SiteSearchJob::SiteSearchJob(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<QVector<SiteSearchJob::FileHits>>();
    m_flush.setInterval(kFlushMs);
    connect(&m_flush, &QTimer::timeout, this, &SiteSearchJob::flush);
}

SiteSearchJob::~SiteSearchJob()
{
    cancel();
}

void SiteSearchJob::start(const Request &request)
{
    cancel();
    m_counted = 0;
    auto state = std::make_shared<State>(request);
    m_state = state;
    m_running = true;
    m_flush.start();
    const int workers = qMax(1, QThreadPool::globalInstance()->maxThreadCount());
    state->working = workers;
    QPointer<SiteSearchJob> self(this);
    // The counter reaches zero for one worker only, the last, and that one posts done() to the
    // job's thread. The pointer comparison drops the message if the run was canceled or replaced
    // meanwhile.
    auto finish = [state, self] {
        if (--state->working == 0)
            QMetaObject::invokeMethod(
                self.data(),
                [self, state] {
                    if (self && self->m_state == state)
                        self->done();
                },
                Qt::QueuedConnection);
    };
    // One worker walks the folder and hands out files as it finds them; the
    // others search them meanwhile, and it joins them when the walk is done.
    QThreadPool::globalInstance()->start([state, finish] {
        SiteSearch::WalkOptions o;
        o.patterns = state->request.patterns;
        o.subfolders = state->request.subfolders;
        const SiteSearch::Walk walk = SiteSearch::walk(state->request.folder, o, [&state](const QString &file) {
            QMutexLocker lock(&state->filesMutex);
            state->files.append(file);
            state->filesCame.wakeOne();
        });
        state->skipped += walk.skipped;
        {
            QMutexLocker lock(&state->filesMutex);
            state->walked = true;
            state->filesCame.wakeAll();
        }
        searchFiles(state);
        finish();
    });
    for (int i = 1; i < workers; ++i)
        QThreadPool::globalInstance()->start([state, finish] {
            searchFiles(state);
            finish();
        });
}

void SiteSearchJob::cancel()
{
    if (!m_state)
        return;
    {
        // Set under filesMutex, so a worker cannot test the flag, miss the wake and then sleep on.
        QMutexLocker lock(&m_state->filesMutex);
        m_state->canceled = true;
        m_state->filesCame.wakeAll();
    }
    if (m_running) {
        m_running = false;
        m_flush.stop();
        const auto state = m_state;
        // Dropped before the signal, so a slot already finds the job idle. Hits still pending are
        // not handed over.
        m_state.reset();
        Q_EMIT finished(state->skipped, true);
    }
}

void SiteSearchJob::flush()
{
    if (!m_state)
        return;
    QVector<FileHits> batch;
    {
        // Swapped out under the lock and emitted after it, so workers do not wait for the slots.
        QMutexLocker lock(&m_state->mutex);
        batch.swap(m_state->pending);
    }
    if (!batch.isEmpty())
        Q_EMIT found(batch);
    int walked = 0;
    {
        QMutexLocker lock(&m_state->filesMutex);
        walked = int(m_state->files.size());
    }
    Q_EMIT progress(m_state->read, walked);
}

void SiteSearchJob::done()
{
    // The last hits go out before finished, and m_counted is set before it too, since a slot may
    // ask for counted() there.
    flush();
    m_flush.stop();
    m_running = false;
    const auto state = m_state;
    m_state.reset();
    m_counted = state->counted;
    Q_EMIT finished(state->skipped, state->canceled);
}
