#include "cli/core/ParallelSizes.h"
#include "cli/core/Processors.h"

#include "RunInChild.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>

#include <dirent.h>
#include <sched.h>

using namespace gdf::cli;

Q_DECLARE_METATYPE(std::optional<size_t>)

namespace {

// The threads of this process, the calling one included.
size_t TaskCount() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) {
        return 0;
    }
    size_t count = 0;
    while (const dirent* entry = readdir(tasks)) {
        count += entry->d_name[0] != '.';
    }
    closedir(tasks);
    return count;
}

// The first count processors of the process's affinity; fewer when it has fewer.
cpu_set_t FirstProcessors(int count) {
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &chosen);
        }
    }
    return chosen;
}

bool MakeFile(const QString& path, const QByteArray& bytes) {
    return QDir().mkpath(QFileInfo(path).path()) && WriteFile(path, bytes);
}

} // namespace

class CliProcessorsTest : public QObject {
    Q_OBJECT

private slots:
    void cpuMax_data();
    void cpuMax();
    void cgroupQuota_data();
    void cgroupQuota();
    void batchThreadsFollowTheAffinity_data();
    void batchThreadsFollowTheAffinity();
};

void CliProcessorsTest::cpuMax_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<size_t>>("processors");

    QTest::newRow("no limit") << "max 100000\n" << std::optional<size_t>();
    QTest::newRow("two whole") << "200000 100000\n" << std::optional<size_t>(2);
    QTest::newRow("a part rounds up") << "150000 100000\n" << std::optional<size_t>(2);
    QTest::newRow("less than one") << "10000 100000\n" << std::optional<size_t>(1);
    QTest::newRow("no period") << "200000" << std::optional<size_t>();
    QTest::newRow("zero period") << "200000 0" << std::optional<size_t>();
    QTest::newRow("empty") << "" << std::optional<size_t>();
}

void CliProcessorsTest::cpuMax() {
    QFETCH(QString, text);
    QFETCH(std::optional<size_t>, processors);
    QCOMPARE(CpuMaxProcessors(text.toStdString()), processors);
}

void CliProcessorsTest::cgroupQuota_data() {
    QTest::addColumn<QString>("procCgroup");
    QTest::addColumn<QStringList>("files"); // path under the root, then its text
    QTest::addColumn<std::optional<size_t>>("processors");

    QTest::newRow("v2, the lowest of the cgroup and those above")
        << "0::/a/b\n"
        << QStringList{"cgroup.controllers", "cpu",         "a/cpu.max",
                       "300000 100000",      "a/b/cpu.max", "max 100000"}
        << std::optional<size_t>(3);
    QTest::newRow("v2, the cgroup's own is lower")
        << "0::/a/b\n"
        << QStringList{"cgroup.controllers", "cpu",         "a/cpu.max",
                       "300000 100000",      "a/b/cpu.max", "100000 100000"}
        << std::optional<size_t>(1);
    QTest::newRow("v2 beside v1, no quota")
        << "1:cpu:/\n0::/\n"
        << QStringList{"unified/cgroup.controllers", "",        "cpu/cpu.cfs_quota_us", "-1\n",
                       "cpu/cpu.cfs_period_us",      "100000\n"}
        << std::optional<size_t>();
    QTest::newRow("v1, cpu with cpuacct")
        << "4:memory:/m\n3:cpu,cpuacct:/job\n"
        << QStringList{"cpu,cpuacct/job/cpu.cfs_quota_us", "250000\n",
                       "cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}
        << std::optional<size_t>(3);
    QTest::newRow("v1, a cgroup the container does not show; its own root limits")
        << "2:cpu:/docker/1234\n"
        << QStringList{"cpu/cpu.cfs_quota_us", "100000\n", "cpu/cpu.cfs_period_us", "50000\n"}
        << std::optional<size_t>(2);
    QTest::newRow("nothing mounted") << "0::/a\n" << QStringList{} << std::optional<size_t>();
}

void CliProcessorsTest::cgroupQuota() {
    QFETCH(QString, procCgroup);
    QFETCH(QStringList, files);
    QFETCH(std::optional<size_t>, processors);
    QTemporaryDir root;
    for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
        QVERIFY(MakeFile(root.filePath(files[i]), files[i + 1].toUtf8()));
    }
    QCOMPARE(CgroupProcessors(root.path().toStdString(), procCgroup.toStdString()), processors);
}

void CliProcessorsTest::batchThreadsFollowTheAffinity_data() {
    QTest::addColumn<int>("processors");
    QTest::addColumn<int>("threads"); // the batch's workers and the thread that uses results
    QTest::newRow("one processor: no thread started") << 1 << 1;
    QTest::newRow("two processors: two workers") << 2 << 3;
}

// A batch of many items, in a child whose affinity allows fewer processors than the machine
// has, as taskset and container runtimes allow them.
void CliProcessorsTest::batchThreadsFollowTheAffinity() {
    QFETCH(int, processors);
    QFETCH(int, threads);
    const cpu_set_t available = FirstProcessors(processors);
    if (CPU_COUNT(&available) < processors) {
        QSKIP("the tests may run on fewer processors than this case needs");
    }
    const std::string seen = RunInChild([processors] {
        const cpu_set_t chosen = FirstProcessors(processors);
        if (sched_setaffinity(0, sizeof chosen, &chosen) != 0) {
            return std::string("cannot narrow the affinity");
        }
        std::atomic<size_t> most = 0;
        ForEachInOrder<int>(
            64,
            [&](size_t i) {
                size_t now = TaskCount();
                for (size_t was = most; now > was && !most.compare_exchange_weak(was, now);) {
                }
                return int(i);
            },
            [](size_t, int) {});
        return std::to_string(most.load());
    });
    QCOMPARE(QString::fromStdString(seen), QString::number(threads));
}

QTEST_APPLESS_MAIN(CliProcessorsTest)
#include "test_cli_processors.moc"
