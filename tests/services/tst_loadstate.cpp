#include "RunTask.h"

#include "providers/LoadState.h"
#include "services/net/ApiException.h"
#include "services/async/Clock.h"

#include <QFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroFuture>

// The loading model on its own: answers are released by hand, each to the
// request it belongs to, so no case depends on when a server answers.
class TestLoadState : public QObject
{
    Q_OBJECT

    using Query = int;
    using Model = Loadable<QString, Query>;

    // A request whose answer (or failure) the test gives when it likes.
    struct Pending
    {
        QPromise<QString> promise;
        QFuture<QString> future = promise.future();

        Pending() { promise.start(); }
        void answer(const QString &text)
        {
            promise.addResult(text);
            promise.finish();
        }
        void fail()
        {
            promise.setException(std::make_exception_ptr(
                ApiException("Failed to Load API", FailureReason{FailureReason::Kind::Timeout, "No answer within 1 s"})));
            promise.finish();
        }
    };

    static QCoro::Task<QString> request(QFuture<QString> future) { co_return co_await future; }

private Q_SLOTS:
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 30))); }
    void cleanup() { Clock::setFixed(std::nullopt); }

    void newestLoadWinsWhateverTheOrderOfAnswers_data()
    {
        QTest::addColumn<bool>("newerFirst");
        QTest::newRow("newer answers first") << true;
        QTest::newRow("older answers first") << false;
    }

    void newestLoadWinsWhateverTheOrderOfAnswers()
    {
        QFETCH(bool, newerFirst);
        Model model;
        QSignalSpy stored(&model, &LoadState::stored);
        Pending older, newer;
        QCoro::Task<bool> first = model.load(1, "day 1", request(older.future));
        QCoro::Task<bool> second = model.load(2, "day 2", request(newer.future));
        QVERIFY(model.busy());
        QCOMPARE(model.pendingQuery(), "day 2");

        if (newerFirst) {
            newer.answer("two");
            QVERIFY(runTask(std::move(second)));
            older.answer("one");
            QVERIFY(!runTask(std::move(first)));
        } else {
            older.answer("one");
            QVERIFY(!runTask(std::move(first)));
            QVERIFY(model.busy()); // the newest still runs
            QVERIFY(!model.hasValue());
            newer.answer("two");
            QVERIFY(runTask(std::move(second)));
        }
        QCOMPARE(model.value(), "two");
        QCOMPARE(*model.valueQuery(), 2);
        QCOMPARE(model.query(), "day 2");
        QCOMPARE(model.loadedAt(), Clock::now());
        QVERIFY(!model.busy());
        QCOMPARE(stored.count(), 1);
    }

    // A failure keeps the value and the query it belongs to, says what failed
    // and why, ends the busy state and reaches the caller; the next success
    // clears it.
    void failureKeepsTheValueWithItsQuery()
    {
        Model model;
        Pending good;
        QCoro::Task<bool> loading = model.load(1, "day 1", request(good.future));
        good.answer("one");
        runTask(std::move(loading));

        Pending bad;
        loading = model.load(2, "day 2", request(bad.future));
        bad.fail();
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(std::move(loading)));
        QVERIFY(!model.busy());
        QCOMPARE(model.value(), "one");
        QCOMPARE(*model.valueQuery(), 1);
        QCOMPARE(model.query(), "day 1");
        QVERIFY(model.isStale());
        QCOMPARE(model.failure()->query, "day 2");
        QCOMPARE(model.failure()->reason.kind, FailureReason::Kind::Timeout);

        Pending again;
        loading = model.load(2, "day 2", request(again.future));
        again.answer("two");
        runTask(std::move(loading));
        QVERIFY(!model.failure());
        QVERIFY(!model.isStale());
        QCOMPARE(model.value(), "two");
    }

    // An older load that fails after the newest one answered changes nothing.
    void olderFailureIsDropped()
    {
        Model model;
        Pending older, newer;
        QCoro::Task<bool> first = model.load(1, "day 1", request(older.future));
        QCoro::Task<bool> second = model.load(2, "day 2", request(newer.future));
        newer.answer("two");
        runTask(std::move(second));
        older.fail();
        QVERIFY(!runTask(std::move(first)));
        QVERIFY(!model.failure());
        QCOMPARE(model.value(), "two");
    }

    // Discarded (its server is no longer the one in use), a holder lets go of
    // its value and of what it derived from it, and a load still running
    // then ends without touching it, whether it answers or fails.
    void discardDropsTheValueAndTheRunningLoad_data()
    {
        QTest::addColumn<bool>("runningLoadFails");
        QTest::newRow("late answer") << false;
        QTest::newRow("late failure") << true;
    }

    void discardDropsTheValueAndTheRunningLoad()
    {
        QFETCH(bool, runningLoadFails);
        Model model;
        QString derived;
        model.onStored([&](bool) { derived = model.value(); });
        Pending first;
        QCoro::Task<bool> loading = model.load(1, "day 1", request(first.future));
        first.answer("one");
        runTask(std::move(loading));
        QCOMPARE(derived, "one");

        Pending late;
        loading = model.load(2, "day 2", request(late.future));
        QSignalSpy stored(&model, &LoadState::stored);
        model.discard();
        QVERIFY(!model.busy() && !model.hasValue() && !model.valueQuery());
        QCOMPARE(model.value(), QString());
        QCOMPARE(derived, QString());
        QCOMPARE(stored.count(), 1);

        if (runningLoadFails)
            late.fail();
        else
            late.answer("two");
        QVERIFY(!runTask(std::move(loading)));
        QVERIFY(!model.hasValue() && !model.failure() && !model.busy());
        QCOMPARE(derived, QString());
        QCOMPARE(stored.count(), 1);
    }

    // The holder can go while its request runs: the answer then touches nothing.
    void holderGoneWhileLoading()
    {
        auto model = std::make_unique<Model>();
        Pending pending;
        QCoro::Task<bool> loading = model->load(1, "day 1", request(pending.future));
        model.reset();
        pending.answer("late");
        QVERIFY_THROWS_EXCEPTION(RequestAborted, runTask(std::move(loading)));
    }
};

QTEST_GUILESS_MAIN(TestLoadState)
#include "tst_loadstate.moc"
